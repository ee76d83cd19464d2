// The joint dialog of the Joint and As-built Joint commands and of a joint's editing: what to pick
// next, the picked components, the motion and, once the draft is placed, its alignment, values and
// limits. Every change goes to the draft at once and the view shows the result.
import {
  animateJoint,
  asJointTool,
  placedStep,
  repickJoint,
  stopAnimation,
  updateJointDraft,
  useAsm,
} from '../../store';
import { DOFS, JOINT_LABEL, JOINT_TYPES, type DofLimit, type Joint, type JointType, type V3 } from '../../types';
import { JOINT_ICON } from '../icons';
import { Icon } from '../../../widgets/Icon';
import { Num } from './Num';
import { AxisChoice, CancelOk, DialogHead, Group, Switch } from './parts';

export const JOINT_HINTS = {
  asBuilt: [
    'Click component 1',
    'Click component 2',
    "Click the joint's position (a snap point)",
    'Set the motion, then OK',
  ],
  joint: [
    'Component 1 (it moves): click a snap point - face centre, circle centre, cylinder axis, edge, vertex',
    'Component 2: click the snap point component 1 goes to',
    'Choose the motion; Flip, Offset and Angle adjust the position',
  ],
} as const;

const ROTATES: readonly JointType[] = ['revolute', 'cylindrical', 'pinSlot'];
const SLIDES: readonly JointType[] = ['slider', 'pinSlot'];
/** The bounds a limit switched on starts with: degrees for a rotation, mm for a slide. */
const NEW_LIMIT = { rot: { min: 0, max: 90 }, slide: { min: 0, max: 50 } } as const;

function PickRow(props: { label: string; on: boolean; text: string; onClick?: () => void }) {
  return (
    <button
      type="button"
      className={props.on ? 'asm-dlg-pick on' : 'asm-dlg-pick'}
      disabled={!props.onClick}
      onClick={props.onClick}
    >
      <span>{props.label}</span>
      <b>{props.text}</b>
    </button>
  );
}

function DofGroup({ draft, i }: { draft: Joint; i: number }) {
  const dof = DOFS[draft.type][i];
  const limit: DofLimit | null = draft.limits?.[i] ?? null;
  const setLimit = (next: DofLimit | null) => {
    const limits = DOFS[draft.type].map((_, k) => (k === i ? next : (draft.limits?.[k] ?? null)));
    updateJointDraft({ limits: limits.some(Boolean) ? limits : undefined });
  };
  const setValue = (v: number) => updateJointDraft({ values: draft.values.map((x, k) => (k === i ? v : x)) });
  return (
    <Group title={dof.name}>
      <Num label="Value" angle={dof.rot} value={draft.values[i] ?? 0} onChange={setValue} />
      <Switch
        label="Limits"
        on={!!limit}
        onChange={(on) => setLimit(on ? { ...(dof.rot ? NEW_LIMIT.rot : NEW_LIMIT.slide) } : null)}
      />
      {limit && (
        <>
          <Num label="Min" angle={dof.rot} value={limit.min ?? 0} onChange={(min) => setLimit({ ...limit, min })} />
          <Num label="Max" angle={dof.rot} value={limit.max ?? 0} onChange={(max) => setLimit({ ...limit, max })} />
        </>
      )}
    </Group>
  );
}

export function JointDialog() {
  const t = useAsm((s) => asJointTool(s.tool));
  const occs = useAsm((s) => s.doc?.occurrences);
  const problem = useAsm((s) => (t ? s.status[t.draft.id] : undefined));
  const animating = useAsm((s) => s.animating);
  if (!t) return null;
  const { draft } = t;
  const step = t.step ?? 0;
  const asBuilt = !!t.asBuilt;
  const placed = step >= placedStep(asBuilt);
  const name = (id: string | undefined) => occs?.find((o) => o.id === id)?.name ?? 'select';
  const hints = asBuilt ? JOINT_HINTS.asBuilt : JOINT_HINTS.joint;
  const title = t.editId ? `Edit ${draft.name}` : asBuilt ? 'As-built Joint' : 'Joint';
  const dofs = DOFS[draft.type];
  const offset = (k: number) => (v: number) =>
    updateJointDraft({ offset: draft.offset.map((x, n) => (n === k ? v : x)) as V3 });

  return (
    <section className="pp-card asm-dlg" aria-label={title}>
      <DialogHead
        icon={asBuilt ? 'asBuilt' : 'joint'}
        title={title}
        aside={placed ? (problem ? 'conflict' : 'preview') : undefined}
      />
      <p className="pp-hint">{hints[Math.min(step, hints.length - 1)]}</p>
      <PickRow
        label="Component 1"
        on={step === 0}
        text={name(t.occA)}
        onClick={!asBuilt && !t.editId && step > 0 ? repickJoint : undefined}
      />
      <PickRow label="Component 2" on={step === 1} text={name(t.occB)} />
      {asBuilt && <PickRow label="Position" on={step === 2} text={step > 2 ? 'picked' : 'select'} />}
      <Group title="Motion">
        <div className="asm-dlg-types" role="group" aria-label="Motion">
          {JOINT_TYPES.map((type) => (
            <button
              key={type}
              type="button"
              className={type === draft.type ? 'on' : undefined}
              aria-pressed={type === draft.type}
              data-type={type}
              onClick={() => updateJointDraft({ type })}
            >
              <Icon name={JOINT_ICON[type]} size={14} />
              {JOINT_LABEL[type]}
            </button>
          ))}
        </div>
      </Group>
      {ROTATES.includes(draft.type) && (
        <AxisChoice
          label={draft.type === 'cylindrical' ? 'Axis' : 'Rotate about'}
          value={draft.rotAxis ?? 'z'}
          onChange={(rotAxis) => updateJointDraft({ rotAxis })}
        />
      )}
      {SLIDES.includes(draft.type) && (
        <AxisChoice
          label="Slide along"
          value={draft.slideAxis ?? (draft.type === 'pinSlot' ? 'x' : 'z')}
          onChange={(slideAxis) => updateJointDraft({ slideAxis })}
        />
      )}
      {placed && (
        <>
          <div className="asm-dlg-tools">
            <button type="button" onClick={() => updateJointDraft({ flip: !draft.flip })}>
              Flip
            </button>
            {dofs.length > 0 && (
              <button type="button" onClick={() => (animating ? stopAnimation() : animateJoint(null))}>
                {animating ? 'Stop' : 'Animate'}
              </button>
            )}
          </div>
          <Num label="Angle" angle value={draft.angle} onChange={(angle) => updateJointDraft({ angle })} />
          <Group title="Offset">
            <Num label="X" value={draft.offset[0]} onChange={offset(0)} />
            <Num label="Y" value={draft.offset[1]} onChange={offset(1)} />
            <Num label="Z" value={draft.offset[2]} onChange={offset(2)} />
          </Group>
          {dofs.map((d, i) => (
            <DofGroup key={`${draft.type}-${d.name}`} draft={draft} i={i} />
          ))}
        </>
      )}
      {problem && <p className="asm-dlg-problem">{problem}</p>}
      <CancelOk okDisabled={!placed} />
    </section>
  );
}
