// Drive Joints: setting joint values, live from the dialog and the view, or as undo steps from the
// drawing's assembly panel, where typing "6" then "60" into one joint within 2.5 s stays one step.
import { useStore } from '../../model/store';
import { commitAsm, setLive } from '../history';
import { drawOverlay } from '../hooks';
import { clampValue, dofCount, jointValues } from '../joints';
import { lockJoint, refresh } from '../refresh';
import { setHistory, setTool, useAsm } from '../state';
import type { AsmDoc, Joint } from '../types';
import { cancelTool } from './end';
import { ASM_TEXT } from './messages';

/** How long a drive of the same joint joins the undo step of the one before, in ms. */
export const DRIVE_MERGE_MS = 2500;

/** The last drive from the drawing panel: its joint, its time and the undo entry it made. */
let lastDrive: { id: string; time: number; entry: AsmDoc } | null = null;

/** The joints Drive Joints offers: not suppressed, with something to move. */
export const movableJoints = (doc: AsmDoc): Joint[] => doc.joints.filter((j) => !j.suppressed && dofCount(j) > 0);

/** Starts Drive Joints, showing the given joint, else the first selected movable one, else the first. */
export function startDrive(jointId?: string): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  const movable = movableJoints(s.doc);
  if (!movable.length) {
    useStore.getState().toast(ASM_TEXT.noMovable, 'error');
    return;
  }
  const ids = new Set(movable.map((j) => j.id));
  const selected = s.sel.find((x) => x.kind === 'joint' && ids.has(x.id))?.id;
  const shown = (jointId && ids.has(jointId) ? jointId : undefined) ?? selected ?? movable[0].id;
  cancelTool();
  setTool({ kind: 'drive', joint: shown, before: useAsm.getState().doc! });
  drawOverlay();
}

/** The document with a joint's values set, held within its limits; null when there is no such joint. */
function withValues(id: string, values: readonly number[]): AsmDoc | null {
  const doc = useAsm.getState().doc;
  const joint = doc?.joints.find((j) => j.id === id);
  if (!doc || !joint) return null;
  const clamped = jointValues(joint, values).map((v, i) => clampValue(joint, i, v));
  lockJoint(id);
  return { ...doc, joints: doc.joints.map((j) => (j.id === id ? { ...j, values: clamped } : j)) };
}

/** Sets a joint's values live, without an undo step. */
export function setJointValues(id: string, values: readonly number[]): void {
  const next = withValues(id, values);
  if (next) setLive(next);
}

/** Sets a joint's values as an undo step, joining the previous drive of the same joint when recent. */
export function driveJoint(id: string, values: readonly number[]): void {
  const next = withValues(id, values);
  if (!next) return;
  const now = Date.now();
  const past = useAsm.getState().past;
  if (lastDrive && lastDrive.id === id && now - lastDrive.time < DRIVE_MERGE_MS && past.at(-1) === lastDrive.entry) {
    setHistory(next, past, []);
    useStore.getState().markUnsaved();
    refresh();
    lastDrive = { ...lastDrive, time: now };
    return;
  }
  commitAsm(next);
  lastDrive = { id, time: now, entry: useAsm.getState().past.at(-1)! };
}

/** Shows another movable joint in Drive Joints. */
export function showDriveJoint(id: string): void {
  const s = useAsm.getState();
  if (s.tool?.kind !== 'drive' || !s.doc || !movableJoints(s.doc).some((j) => j.id === id)) return;
  setTool({ ...s.tool, joint: id });
  drawOverlay();
}
