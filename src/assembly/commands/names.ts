// A new joint's draft and its default name: the type's label without hyphens and the smallest
// number from 1 that no joint of the document bears ("Revolute1", "PinSlot2").
import { newId } from '../../model/store';
import { jointValues } from '../joints';
import { JOINT_LABEL, type AsmDoc, type Joint, type JointOrigin, type JointType } from '../types';

export function defaultJointName(doc: AsmDoc, type: JointType): string {
  const stem = JOINT_LABEL[type].replace(/-/g, '');
  const taken = new Set(doc.joints.map((j) => j.name));
  let n = 1;
  while (taken.has(`${stem}${n}`)) n++;
  return `${stem}${n}`;
}

/** A frame not picked yet: no occurrence, at the origin, Z up. */
export const emptyOrigin = (occ = ''): JointOrigin => ({ occ, o: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0] });

export function newDraft(doc: AsmDoc, type: JointType, asBuilt: boolean): Joint {
  const draft: Joint = {
    id: newId('j'),
    name: defaultJointName(doc, type),
    type,
    a: emptyOrigin(),
    b: emptyOrigin(),
    offset: [0, 0, 0],
    angle: 0,
    values: jointValues({ type }, []),
  };
  if (asBuilt) draft.asBuilt = true;
  return draft;
}
