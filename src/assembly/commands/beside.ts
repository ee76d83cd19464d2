// A change committed while a command changes the document live (a rename or a delete from the
// browser during Joint, Move or Drive): it is kept whatever the command's end. The command's own
// live changes (placements, joint values, an edited joint out of the list) stay out of the undo
// history, and what the command gives back on Cancel takes the change in.
import type { AsmTool } from '../state';
import type { AsmDoc } from '../types';

const same = (a: readonly number[] | undefined, b: readonly number[] | undefined) =>
  a === b || (!!a && !!b && a.length === b.length && a.every((x, i) => x === b[i]));

/** A command that changes the document while it runs, and the document it started from. */
export function liveCommand(tool: AsmTool | null): (AsmTool & { before: AsmDoc }) | null {
  return tool?.before && (tool.kind === 'joint' || tool.kind === 'move' || tool.kind === 'drive')
    ? (tool as AsmTool & { before: AsmDoc })
    : null;
}

/**
 * `next` (made from `live`, the document as the command left it so far) without the command's
 * live changes: a placement or joint value that the command changed and the change did not is the
 * one from `base`, and a joint being edited comes back at its place while both its occurrences
 * are left.
 */
export function withoutLiveChanges(next: AsmDoc, live: AsmDoc, base: AsmDoc, editId?: string): AsmDoc {
  const baseOcc = new Map(base.occurrences.map((o) => [o.id, o]));
  const liveOcc = new Map(live.occurrences.map((o) => [o.id, o]));
  const occurrences = next.occurrences.map((o) => {
    const b = baseOcc.get(o.id);
    const l = liveOcc.get(o.id);
    return b && l && same(o.T, l.T) && !same(l.T, b.T) ? { ...o, T: b.T } : o;
  });
  const baseJoint = new Map(base.joints.map((j) => [j.id, j]));
  const liveJoint = new Map(live.joints.map((j) => [j.id, j]));
  const joints = next.joints.map((j) => {
    const b = baseJoint.get(j.id);
    const l = liveJoint.get(j.id);
    return b && l && same(j.values, l.values) && !same(l.values, b.values) ? { ...j, values: b.values } : j;
  });
  const edited = editId ? baseJoint.get(editId) : undefined;
  const left = new Set(occurrences.map((o) => o.id));
  if (edited && !joints.some((j) => j.id === editId) && left.has(edited.a.occ) && left.has(edited.b.occ)) {
    const at = base.joints.indexOf(edited);
    joints.splice(Math.min(at, joints.length), 0, edited);
  }
  return { ...next, occurrences, joints };
}
