// The form environment's user actions: the Form tab's buttons and shortcuts, and Create Form, the
// way in from the part. The open form keeps its cage, tools and history in its own store: the
// actions run while a form is open and call that store's named actions.
import type { IconName } from '../model/actions';
import { noChange, type UserAction } from '../model/actions/types';
import type { StoreState } from '../model/store';
import type { PrimKind } from './cage';
import { formActions, useForm, type FormState } from './store';

const formOpen = (): boolean => useForm.getState().active;

const follow = (onChange: () => void) => useForm.subscribe(onChange);

function toggleMirror(axis: number): void {
  const sym = useForm.getState().sym;
  formActions.setSym({
    ...sym,
    mirror: sym.mirror.map((on, i) => (i === axis ? !on : on)) as [boolean, boolean, boolean],
  });
}

/**
 * A form action: it runs while a form is open, and its button follows the form's store; `lit` reads
 * its highlighted state there.
 */
function form(id: string, label: string, icon: IconName, run: () => void, lit?: (s: FormState) => boolean): UserAction {
  return {
    id: `form.${id}`,
    label,
    icon,
    enabled: formOpen,
    follow,
    ...(lit ? { active: () => lit(useForm.getState()) } : {}),
    perform: () => {
      run();
      return noChange;
    },
  };
}

const prim = (kind: PrimKind, label: string, icon: IconName): UserAction =>
  form(
    kind,
    label,
    icon,
    () => formActions.startPrim(kind),
    (s) => s.tool?.kind === 'prim' && s.tool.params.kind === kind,
  );

const mirror = (axis: number, name: string): UserAction =>
  form(
    `mirror${name}`,
    `Mirror ${name}`,
    'fSymmetry',
    () => toggleMirror(axis),
    (s) => s.sym.mirror[axis],
  );

/** An action with its shortcuts, live while the form environment is active. */
const keyed = (action: UserAction, keys: readonly string[]): UserAction => ({ ...action, keys, scope: 'form' });

export const FORM_ACTIONS: readonly UserAction[] = [
  {
    id: 'env.createForm',
    label: 'Create Form',
    icon: 'form',
    hint: 'Shape a smooth body from a control cage',
    enabled: (s: StoreState) => s.command === null,
    perform: () => {
      formActions.start();
      return noChange;
    },
  },
  prim('box', 'Box', 'fBox'),
  prim('plane', 'Plane', 'fPlane'),
  prim('cylinder', 'Cylinder', 'fCylinder'),
  prim('sphere', 'Sphere', 'fSphere'),
  prim('torus', 'Torus', 'fTorus'),
  prim('quadball', 'Quadball', 'fQuadball'),
  form(
    'face',
    'Face',
    'fFace',
    () => formActions.startFace(),
    (s) => s.tool?.kind === 'face',
  ),
  form(
    'edit',
    'Edit Form',
    'fEdit',
    () => {
      formActions.cancelTool();
      formActions.setFilter('all');
    },
    (s) => !s.tool,
  ),
  form('insertEdge', 'Insert Edge', 'fInsertEdge', () => formActions.insertEdge()),
  form('subdivide', 'Subdivide', 'fSubdivide', () => formActions.subdivide()),
  form('bridge', 'Bridge', 'fBridge', () => formActions.bridge()),
  form('fillHole', 'Fill Hole', 'fFillHole', () => formActions.fillHole()),
  form('weld', 'Weld Vertices', 'fWeld', () => formActions.weld()),
  keyed(
    form('delete', 'Delete', 'trash', () => formActions.deleteSel()),
    ['Delete', 'Backspace'],
  ),
  keyed(
    form('selectAll', 'Select All', 'select', () => formActions.selectAll()),
    ['Mod+A'],
  ),
  form('crease', 'Crease', 'fCrease', () => formActions.crease(true)),
  form('uncrease', 'Uncrease', 'fUncrease', () => formActions.crease(false)),
  form('flatten', 'Flatten', 'fFlatten', () => formActions.flatten()),
  mirror(0, 'X'),
  mirror(1, 'Y'),
  mirror(2, 'Z'),
  form('clearSymmetry', 'Clear Symmetry', 'fNoSymmetry', () => formActions.setSym({ mirror: [false, false, false] })),
  // by key position: Alt with the first and the third key of the digit row
  keyed(
    form(
      'boxDisplay',
      'Box Display',
      'fDisplay',
      () => formActions.setDisplay('box'),
      (s) => s.display === 'box',
    ),
    ['Alt+1'],
  ),
  keyed(
    form(
      'smoothDisplay',
      'Smooth Display',
      'fDisplay',
      () => formActions.setDisplay('smooth'),
      (s) => s.display === 'smooth',
    ),
    ['Alt+3'],
  ),
  form('finish', 'Finish Form', 'fFinish', () => formActions.finish()),
];
