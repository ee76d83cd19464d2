// The properties of one selected joint: its type, the two components it ties, its problem, one
// field per degree of freedom that moves the joint live, and the commands that act on it.
import { useEffect, useRef, useState } from 'react';
import { evalExpr, evalLen, fmtLenEdit, unitLabel } from '../../model/units';
import { dofCount } from '../joints';
import { animateJoint, editJoint, setJointValues, startDrive, toggleSuppressJoint, useAsm } from '../store';
import { DOFS, JOINT_LABEL, type Joint } from '../types';
import { JOINT_ICON } from './icons';
import { asmKit } from './kit';

const angleText = (deg: number) => String(Math.round(deg * 1000) / 1000);

/**
 * One value of a joint: every keystroke that reads as a finite number (an angle in degrees, or a
 * length in the document unit) is applied at once; leaving the field or Escape shows the value again.
 * While it has the focus, the value moving elsewhere does not overwrite what is typed.
 */
function DofField({
  label,
  rot,
  value,
  onValue,
}: {
  label: string;
  rot: boolean;
  value: number;
  onValue: (v: number) => void;
}) {
  const shown = rot ? angleText(value) : fmtLenEdit(value);
  const [text, setText] = useState(shown);
  const [bad, setBad] = useState(false);
  const focused = useRef(false);
  useEffect(() => {
    if (!focused.current) setText(shown);
  }, [shown]);
  return (
    <label className={`pp-field asm-dof${bad ? ' bad' : ''}`}>
      <span>{label}</span>
      <input
        aria-label={label}
        value={text}
        onFocus={() => (focused.current = true)}
        onBlur={() => {
          focused.current = false;
          setText(shown);
          setBad(false);
        }}
        onKeyDown={(e) => {
          e.stopPropagation();
          if (e.key === 'Escape' || e.key === 'Enter') e.currentTarget.blur();
        }}
        onChange={(e) => {
          setText(e.target.value);
          const v = rot ? evalExpr(e.target.value) : evalLen(e.target.value);
          const ok = v !== null && Number.isFinite(v);
          setBad(!ok);
          if (ok && Math.abs(v - value) > 1e-12) onValue(v);
        }}
      />
      <span className="asm-unit">{rot ? '°' : unitLabel()}</span>
    </label>
  );
}

export function JointProps({ joint }: { joint: Joint }) {
  const doc = useAsm((s) => s.doc);
  const problem = useAsm((s) => s.status[joint.id]);
  const { Icon } = asmKit();
  const occName = (id: string) => doc?.occurrences.find((o) => o.id === id)?.name ?? '?';
  const moves = dofCount(joint) > 0;
  return (
    <section className="pp-card asm-props" aria-label="Joint">
      <header className="pp-head">
        <span className="asm-head-icon">
          <Icon name={JOINT_ICON[joint.type]} size={16} />
        </span>
        <h3>{joint.name}</h3>
        <span className="pp-aside">{`${JOINT_LABEL[joint.type]}${joint.asBuilt ? ' · as-built' : ''}`}</span>
      </header>
      <p className="pp-hint asm-ties">{`${occName(joint.a.occ)} → ${occName(joint.b.occ)}`}</p>
      {problem && <p className="pp-hint asm-problem">{problem}</p>}
      {DOFS[joint.type].map((dof, i) => (
        <DofField
          key={dof.name}
          label={dof.name}
          rot={dof.rot}
          value={joint.values[i] ?? 0}
          onValue={(v) => {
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
