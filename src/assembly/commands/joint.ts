// The Joint and As-built Joint commands and the editing of a joint. A joint is made by picking a
// snap point on component 1 (the one that moves) and one on component 2; an as-built joint by
// clicking both components and then its position, where the components already stand. Once its
// picks are complete the draft is "placed" and the assembly is solved with it on every change.
import { useStore } from '../../model/store';
import { drawOverlay } from '../hooks';
import { clampValue, jointValues } from '../joints';
import { dirToLocal, dirToWorld, identity, toLocal, toWorld } from '../mat4';
import { lockJoint, refresh } from '../refresh';
import { setTool, useAsm, type AsmTool } from '../state';
import type { AsmDoc, Joint, JointOrigin, JointType } from '../types';
import { cancelTool } from './end';
import { ASM_TEXT } from './messages';
import { defaultJointName, emptyOrigin, newDraft } from './names';

const toastError = (text: string) => useStore.getState().toast(text, 'error');

/** The step from which a joint command's draft is placed. */
export const placedStep = (asBuilt: boolean | undefined): number => (asBuilt ? 3 : 2);

export type JointTool = AsmTool & { draft: Joint; before: AsmDoc };

/** The command as a joint command, or null when it is none. */
export function asJointTool(t: AsmTool | null): JointTool | null {
  return t?.kind === 'joint' && t.draft && t.before ? (t as JointTool) : null;
}

/** The running joint command, or null. */
export const jointTool = (): JointTool | null => asJointTool(useAsm.getState().tool);

/** Starts the Joint command, or the As-built Joint command. */
export function startJoint(type: JointType = 'rigid', asBuilt = false): void {
  const doc = useAsm.getState().doc;
  if (!doc) return;
  if (doc.occurrences.length < 2) {
    toastError(ASM_TEXT.needTwo);
    return;
  }
  cancelTool();
  const now = useAsm.getState().doc!;
  setTool(
    { kind: 'joint', type, asBuilt, step: 0, draft: newDraft(now, type, asBuilt), ready: false, before: now },
    { sel: [] },
  );
  drawOverlay();
}

/** Opens a joint of the document in the joint command; its draft stands for it until OK or Cancel. */
export function editJoint(id: string): void {
  if (!useAsm.getState().doc?.joints.some((j) => j.id === id)) return;
  cancelTool();
  const doc = useAsm.getState().doc!;
  const joint = doc.joints.find((j) => j.id === id)!;
  const draft: Joint = structuredClone(joint);
  setTool(
    {
      kind: 'joint',
      type: joint.type,
      asBuilt: !!joint.asBuilt,
      step: placedStep(joint.asBuilt),
      draft,
      ready: true,
      occA: joint.a.occ,
      occB: joint.b.occ,
      editId: id,
      before: doc,
    },
    { sel: [{ kind: 'joint', id }], doc: { ...doc, joints: doc.joints.filter((j) => j.id !== id) } },
  );
  refresh();
}

function setJointTool(patch: Partial<AsmTool>, solve: boolean): void {
  const t = useAsm.getState().tool;
  if (!t) return;
  setTool({ ...t, ...patch });
  if (solve) refresh();
  else drawOverlay();
}

/** A picked snap point: component 1's, component 2's, or an as-built joint's position. */
export function pickJointOrigin(origin: JointOrigin): void {
  const t = jointTool();
  if (!t) return;
  if (t.asBuilt) {
    if (t.step === 2) placeAsBuilt(t, origin);
    return;
  }
  if (t.step === 0) {
    setJointTool({ step: 1, occA: origin.occ, draft: { ...t.draft, a: origin } }, false);
    return;
  }
  if (t.step !== 1) return;
  if (origin.occ === t.occA) {
    toastError(ASM_TEXT.otherOrigin);
    return;
  }
  const round = (o: JointOrigin) => o.snap?.kind === 'cylAxis' || o.snap?.kind === 'circle';
  const slideAxis = t.draft.slideAxis ?? (round(t.draft.a) || round(origin) ? 'z' : 'x');
  setJointTool({ step: 2, ready: true, occB: origin.occ, draft: { ...t.draft, b: origin, slideAxis } }, true);
  if (useAsm.getState().doc?.occurrences.find((o) => o.id === t.occA)?.grounded)
    useStore.getState().toast(ASM_TEXT.groundedFirst);
}

/** The as-built joint's position: the picked frame where it stands now, on each component. */
function placeAsBuilt(t: JointTool, origin: JointOrigin): void {
  const doc = useAsm.getState().doc;
  const placed = (id: string | undefined) => doc?.occurrences.find((o) => o.id === id)?.T;
  const TA = placed(t.occA);
  const TB = placed(t.occB);
  if (!TA || !TB) return;
  const T = placed(origin.occ) ?? identity();
  const o = toWorld(T, origin.o);
  const z = dirToWorld(T, origin.z);
  const x = dirToWorld(T, origin.x);
  const on = (occ: string, To: number[]): JointOrigin => {
    const local: JointOrigin = { occ, o: toLocal(To, o), z: dirToLocal(To, z), x: dirToLocal(To, x) };
    if (origin.snap && origin.occ === occ) local.snap = origin.snap;
    return local;
  };
  const draft: Joint = {
    ...t.draft,
    a: on(t.occA!, TA),
    b: on(t.occB!, TB),
    values: jointValues(t.draft, []),
  };
  setJointTool({ step: 3, ready: true, draft }, true);
}

/** A clicked component in the As-built Joint command. */
export function pickAsBuiltOcc(occ: string): void {
  const t = jointTool();
  if (!t?.asBuilt) return;
  if (t.step === 0) {
    setJointTool({ step: 1, occA: occ, draft: { ...t.draft, a: emptyOrigin(occ) } }, false);
    return;
  }
  if (t.step !== 1) return;
  if (occ === t.occA) {
    toastError(ASM_TEXT.otherComponent);
    return;
  }
  setJointTool({ step: 2, occB: occ, draft: { ...t.draft, b: emptyOrigin(occ) } }, false);
  // a rigid joint needs no position: component 2's own frame will do
  const now = jointTool();
  if (now && now.draft.type === 'rigid') placeAsBuilt(now, emptyOrigin(occ));
}

/** A change made in the joint dialog, merged into the draft. */
export function updateJointDraft(change: Partial<Joint>): void {
  const t = jointTool();
  if (!t) return;
  let draft: Joint = { ...t.draft, ...change };
  let type = t.type;
  if (change.type && change.type !== t.draft.type) {
    type = change.type;
    const { limits: _l, ...rest } = draft;
    draft = { ...rest, values: jointValues({ type }, []) };
    if (!t.editId) draft.name = defaultJointName(t.before, type);
  } else if (change.values) {
    draft.values = jointValues(draft, change.values).map((v, i) => clampValue(draft, i, v));
    // the typed value stays; closing a loop moves the other joints
    lockJoint(draft.id);
  }
  setJointTool({ type, draft }, !!t.ready);
}

/** Back to the first pick of a new joint: the picks are forgotten and the preview undone. */
export function repickJoint(): void {
  const t = jointTool();
  if (!t || t.asBuilt || t.editId || !t.step) return;
  const draft: Joint = { ...t.draft, a: emptyOrigin(), b: emptyOrigin() };
  setTool({ ...t, step: 0, ready: false, occA: undefined, occB: undefined, draft }, { doc: t.before });
  refresh();
}
