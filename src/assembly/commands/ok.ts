// OK of the running assembly command. A joint is solved into the document as one undo step (an
// edited one back at its place in the list) and says how it came out; Move and Drive record what
// changed since they started as one undo step; the panels just close.
import { useStore } from '../../model/store';
import { commitAsm } from '../history';
import { drawOverlay } from '../hooks';
import { dofCount } from '../joints';
import { setTool, useAsm } from '../state';
import type { Joint } from '../types';
import { stopAnimation } from './frame';
import { jointTool } from './joint';
import { ASM_TEXT, jointChanged, jointCreated, jointProblem } from './messages';

export function okTool(): void {
  const s = useAsm.getState();
  const tool = s.tool;
  if (!s.doc || !tool) return;
  if (tool.kind === 'joint') {
    finishJoint();
    return;
  }
  stopAnimation();
  setTool(null);
  const before = tool.before;
  if (before && (tool.kind === 'move' || tool.kind === 'drive') && JSON.stringify(s.doc) !== JSON.stringify(before))
    commitAsm(s.doc, before);
  else drawOverlay();
}

function finishJoint(): void {
  const t = jointTool();
  if (!t) return;
  if (!t.ready) {
    useStore.getState().toast(t.asBuilt ? ASM_TEXT.pickAsBuilt : ASM_TEXT.pickBoth, 'error');
    return;
  }
  stopAnimation();
  const { draft, before, editId } = t;
  const doc = useAsm.getState().doc!;
  // an edited joint goes back to its place in the list, a new one to the end; the commit solves
  // the document with it as one of its joints
  const joints: Joint[] = doc.joints.filter((j) => j.id !== draft.id);
  const at = editId ? before.joints.findIndex((j) => j.id === editId) : -1;
  joints.splice(at >= 0 ? Math.min(at, joints.length) : joints.length, 0, draft);
  setTool(null, { sel: [{ kind: 'joint', id: draft.id }] });
  commitAsm({ ...doc, joints }, before);
  const joint = useAsm.getState().doc?.joints.find((j) => j.id === draft.id) ?? draft;
  const problem = useAsm.getState().status[joint.id];
  const ds = useStore.getState();
  if (problem) ds.toast(jointProblem(joint.name, problem), 'error');
  else {
    const said = editId ? jointChanged(joint.name) : jointCreated(joint.name);
    ds.toast(dofCount(joint) > 0 ? said + ASM_TEXT.moveHint : said);
  }
}
