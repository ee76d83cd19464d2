// The motion preview of a joint: a free rotation of a document joint turns twice round; everything
// else swings once from its value to the high end, down to the low end and back (the limits, or
// ±90° / ±25 mm around the value). The running joint command's draft takes the values directly;
// a document joint gets them as a drive.
import { refresh, wrap180 } from '../refresh';
import { setAnimating, setTool, useAsm } from '../state';
import { DOFS, type Joint } from '../types';
import { setJointValues } from './drive';
import { requestFrame, stopAnimation } from './frame';
import { jointTool } from './joint';

/** The animated value at q (0 to 1) of a swing from s0 up to hi, down to lo and back to s0. */
export function swingAt(q: number, s0: number, lo: number, hi: number): number {
  if (q < 0.25) return s0 + (hi - s0) * (q / 0.25);
  if (q < 0.75) return hi + (lo - hi) * ((q - 0.25) / 0.5);
  return lo + (s0 - lo) * ((q - 0.75) / 0.25);
}

/** Animates a joint of the document, or the running joint command's draft (id null or the draft's). */
export function animateJoint(id: string | null, seconds = 3): void {
  stopAnimation();
  const t = jointTool();
  const isDraft = !!t && (id === null || id === t.draft.id);
  const joint = isDraft ? t!.draft : useAsm.getState().doc?.joints.find((j) => j.id === id);
  if (!joint) return;
  const dofs = DOFS[joint.type];
  if (!dofs.length) return;
  const k = Math.max(
    0,
    dofs.findIndex((d) => d.rot),
  );
  const rot = dofs[k].rot;
  const s0 = joint.values[k] ?? 0;
  const lim = joint.limits?.[k];
  const span = rot ? 90 : 25;
  const lo = lim?.min ?? s0 - span;
  const hi = lim?.max ?? s0 + span;
  const turns = !isDraft && rot && lim?.min === undefined && lim?.max === undefined;
  const total = (turns ? 2 : 1) * seconds * 1000;
  const jointId = joint.id;
  const start = Date.now();

  const current = (): Joint | undefined => {
    if (isDraft) {
      const now = jointTool();
      return now?.draft.id === jointId ? now.draft : undefined;
    }
    return useAsm.getState().doc?.joints.find((j) => j.id === jointId);
  };
  const put = (j: Joint, v: number) => {
    const values = [...j.values];
    values[k] = v;
    if (!isDraft) {
      setJointValues(jointId, values);
      return;
    }
    const tool = useAsm.getState().tool!;
    setTool({ ...tool, draft: { ...j, values } });
    refresh();
  };
  const tick = () => {
    const j = current();
    const q = (Date.now() - start) / total;
    if (!j || q >= 1) {
      if (j) put(j, s0);
      stopAnimation();
      return;
    }
    put(j, turns ? wrap180(s0 + 720 * q) : swingAt(q, s0, lo, hi));
    requestFrame(tick);
  };
  setAnimating(true);
  requestFrame(tick);
}
