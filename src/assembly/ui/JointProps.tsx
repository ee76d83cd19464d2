// The properties of one selected joint: its type, the two components it ties, its problem, one
// field per degree of freedom that moves the joint live, and the commands that act on it.
import { dofCount } from '../joints';
import { animateJoint, editJoint, setJointValues, startDrive, toggleSuppressJoint, useAsm } from '../store';
import { DOFS, JOINT_LABEL, type Joint } from '../types';
import { Num } from './dialogs/Num';
import { JOINT_ICON } from './icons';
import { Icon } from '../../widgets/Icon';

export function JointProps({ joint }: { joint: Joint }) {
  const doc = useAsm((s) => s.doc);
  const problem = useAsm((s) => s.status[joint.id]);
  const occName = (id: string) => doc?.occurrences.find((o) => o.id === id)?.name ?? '?';
  const moves = dofCount(joint) > 0;
  return (
    <section className="pp-card asm-props" aria-label="Joint">
      <header className="pp-head">
        <h3 className="asm-title">
          <span className="asm-head-icon">
            <Icon name={JOINT_ICON[joint.type]} size={16} />
          </span>
          {joint.name}
        </h3>
        <span className="pp-aside">{`${JOINT_LABEL[joint.type]}${joint.asBuilt ? ' · as-built' : ''}`}</span>
      </header>
      <p className="pp-hint asm-ties">{`${occName(joint.a.occ)} → ${occName(joint.b.occ)}`}</p>
      {problem && <p className="pp-hint asm-problem">{problem}</p>}
      {DOFS[joint.type].map((dof, i) => (
        <Num
          key={dof.name}
          label={dof.name}
          angle={dof.rot}
          value={joint.values[i] ?? 0}
          onChange={(v) => {
            const values = DOFS[joint.type].map((_, k) => joint.values[k] ?? 0);
            values[i] = v;
            setJointValues(joint.id, values);
          }}
        />
      ))}
      <div className="pp-actions asm-buttons">
        <button type="button" onClick={() => editJoint(joint.id)}>
          Edit
        </button>
        {moves && (
          <>
            <button type="button" onClick={() => startDrive(joint.id)}>
              Drive
            </button>
            <button type="button" onClick={() => animateJoint(joint.id)}>
              Animate
            </button>
          </>
        )}
        <button type="button" onClick={() => toggleSuppressJoint(joint.id)}>
          {joint.suppressed ? 'Unsuppress' : 'Suppress'}
        </button>
      </div>
    </section>
  );
}
