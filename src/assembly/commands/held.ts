// The joint being edited, which stands outside the document while its draft takes its place: what
// is written (the file, a save) puts it back, the draft at the joint's place in the list, or the
// joint as it was while the draft is not placed.
import { useAsm } from '../state';
import type { AsmDoc } from '../types';

export function withEditedJoint(doc: AsmDoc): AsmDoc {
  const t = useAsm.getState().tool;
  if (t?.kind !== 'joint' || !t.editId || !t.before || doc.joints.some((j) => j.id === t.editId)) return doc;
  const old = t.before.joints.find((j) => j.id === t.editId);
  const joint = t.ready && t.draft ? t.draft : old;
  if (!joint) return doc;
  const joints = [...doc.joints];
  const at = t.before.joints.indexOf(old!);
  joints.splice(at >= 0 ? Math.min(at, joints.length) : joints.length, 0, joint);
  return { ...doc, joints };
}
