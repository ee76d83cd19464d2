// Actions of the Form tab of the form environment. The open form keeps its cage, tools and history
// in a store of its own, and the environment's registration runs these actions; until it is
// registered they do nothing.
import { environmentById } from '../input';
import type { IconName } from './icons';
import { always, noChange, type UserAction } from './types';

/** The form operations the environment runs, by the last part of the action id. */
export type FormActionName =
  | 'box'
  | 'plane'
  | 'cylinder'
  | 'sphere'
  | 'torus'
  | 'quadball'
  | 'face'
  | 'edit'
  | 'insertEdge'
  | 'subdivide'
  | 'bridge'
  | 'fillHole'
  | 'weld'
  | 'delete'
  | 'selectAll'
  | 'crease'
  | 'uncrease'
  | 'flatten'
  | 'mirrorX'
  | 'mirrorY'
  | 'mirrorZ'
  | 'clearSymmetry'
  | 'boxDisplay'
  | 'smoothDisplay'
  | 'finish';

const formRuns = () => environmentById('form')?.actions;

/** Runs a form operation through the environment's registration. */
export function runForm(name: FormActionName | 'start'): void {
  formRuns()?.run(name);
}

const form = (
  id: FormActionName,
  label: string,
  icon: IconName,
  undo: 'editor' | 'none' | 'commit' = 'editor',
): UserAction => ({
  id: `form.${id}`,
  label,
  icon,
  undo,
  enabled: always,
  active: () => formRuns()?.active?.(id) ?? false,
  follow: (onChange) => formRuns()?.follow?.(onChange) ?? (() => {}),
  perform: () => {
    runForm(id);
    return noChange;
  },
});

/** An action with its shortcuts, live while the form environment shows. */
const keyed = (action: UserAction, keys: readonly string[]): UserAction => ({ ...action, keys, scope: 'form' });

export const FORM_ACTIONS: readonly UserAction[] = [
  form('box', 'Box', 'fBox'),
  form('plane', 'Plane', 'fPlane'),
  form('cylinder', 'Cylinder', 'fCylinder'),
  form('sphere', 'Sphere', 'fSphere'),
  form('torus', 'Torus', 'fTorus'),
  form('quadball', 'Quadball', 'fQuadball'),
  form('face', 'Face', 'fFace', 'none'),
  form('edit', 'Edit Form', 'fEdit', 'none'),
  form('insertEdge', 'Insert Edge', 'fInsertEdge'),
  form('subdivide', 'Subdivide', 'fSubdivide'),
  form('bridge', 'Bridge', 'fBridge'),
  form('fillHole', 'Fill Hole', 'fFillHole'),
  form('weld', 'Weld Vertices', 'fWeld'),
  keyed(form('delete', 'Delete', 'trash'), ['Delete', 'Backspace']),
  keyed(form('selectAll', 'Select All', 'select', 'none'), ['Mod+A']),
  form('crease', 'Crease', 'fCrease'),
  form('uncrease', 'Uncrease', 'fUncrease'),
  form('flatten', 'Flatten', 'fFlatten'),
  form('mirrorX', 'Mirror X', 'fSymmetry'),
  form('mirrorY', 'Mirror Y', 'fSymmetry'),
  form('mirrorZ', 'Mirror Z', 'fSymmetry'),
  form('clearSymmetry', 'Clear Symmetry', 'fNoSymmetry'),
  // by key position: Alt with the first and the third key of the digit row
  keyed(form('boxDisplay', 'Box Display', 'fDisplay', 'none'), ['Alt+1']),
  keyed(form('smoothDisplay', 'Smooth Display', 'fDisplay', 'none'), ['Alt+3']),
  form('finish', 'Finish Form', 'fFinish', 'commit'),
];
