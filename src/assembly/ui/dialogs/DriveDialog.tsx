// The Drive Joints dialog: one movable joint at a time, each degree of freedom with a slider and a
// typed value, both live; Animate previews the joint's motion. OK keeps what changed as one undo
// step, Cancel puts everything back.
import { animateJoint, movableJoints, setJointValues, showDriveJoint, stopAnimation, useAsm } from '../../store';
import { DOFS, JOINT_LABEL, type Joint } from '../../types';
import { Num } from './Num';
import { CancelOk, DialogHead, Group } from './parts';

/** The slider's range and step of a joint's degree of freedom. */
export function sliderRange(joint: Joint, i: number): { min: number; max: number; step: number } {
  const rot = DOFS[joint.type][i]?.rot ?? false;
  const lim = joint.limits?.[i];
  return {
    min: lim?.min ?? (rot ? -180 : -100),
    max: lim?.max ?? (rot ? 180 : 100),
    step: rot ? 1 : 0.5,
  };
}

export function DriveDialog() {
  const shown = useAsm((s) => (s.tool?.kind === 'drive' ? s.tool.joint : undefined));
  const doc = useAsm((s) => s.doc);
  const animating = useAsm((s) => s.animating);
  if (shown === undefined || !doc) return null;
  const movable = movableJoints(doc);
  const joint = movable.find((j) => j.id === shown);
  const setValue = (j: Joint, i: number, v: number) =>
    setJointValues(
      j.id,
      j.values.map((x, k) => (k === i ? v : x)),
    );

  return (
    <section className="pp-card asm-dlg" aria-label="Drive Joints">
      <DialogHead title="Drive Joints" />
      <label className="pp-field">
        <span>Joint</span>
        <select value={joint?.id ?? ''} onChange={(e) => showDriveJoint(e.target.value)}>
          {movable.map((j) => (
            <option key={j.id} value={j.id}>
              {`${j.name} (${JOINT_LABEL[j.type]})`}
            </option>
          ))}
        </select>
      </label>
      {joint &&
        DOFS[joint.type].map((dof, i) => {
          const range = sliderRange(joint, i);
          return (
            <Group key={dof.name} title={dof.name}>
              <input
                type="range"
                className="asm-dlg-slider"
                aria-label={dof.name}
                min={range.min}
                max={range.max}
                step={range.step}
                value={joint.values[i] ?? 0}
                onChange={(e) => setValue(joint, i, Number(e.target.value))}
                onKeyDown={(e) => e.stopPropagation()}
              />
              <Num label="Value" angle={dof.rot} value={joint.values[i] ?? 0} onChange={(v) => setValue(joint, i, v)} />
            </Group>
          );
        })}
      {joint && (
        <div className="asm-dlg-tools">
          <button type="button" onClick={() => (animating ? stopAnimation() : animateJoint(joint.id, 4))}>
            {animating ? 'Stop' : 'Animate'}
          </button>
        </div>
      )}
      <CancelOk />
    </section>
  );
}
