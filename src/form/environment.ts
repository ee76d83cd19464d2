// The form environment's registration: active while the part store shows the form environment,
// its undo steps the open form's own history, the keys of its modes (Escape, Enter), the view's
// pointer handed to the form view, the form view mounted on the scene while the environment shows,
// Zoom All framing the cage with the part, its actions (the Form tab's and its shortcuts), the
// Form tab and its panel.
import * as THREE from 'three';
import type { Environment, RibbonTab } from '../model/environment';
import { ownsKeys } from '../model/input';
import { formHooks, useStore, type UndoTarget } from '../model/store';
import type { Scene } from '../viewport/Scene';
import { formActions, followPartStore, useForm } from './store';
import { formPanels } from './tab';
import { FormPanel } from './ui/FormPanel';
import { FORM_ACTIONS } from './userActions';
import { activeForm, mountForm } from './view/FormView';
import { panelsBody } from '../widgets/Panel';

export const formUndoTarget: UndoTarget = {
  name: 'form',
  // the form environment's steps are the open form's, none while no form is open
  active: (s) => s.env === 'form',
  undo: () => formActions.undo(),
  redo: () => formActions.redo(),
  counts: () => {
    const { hist, fut } = useForm.getState();
    return { past: hist.length, future: fut.length };
  },
  watch: (changed) =>
    useForm.subscribe((s, prev) => {
      if (s.hist !== prev.hist || s.fut !== prev.fut) changed();
    }),
};

/**
 * A key press while the form is open; answers whether it took it. Only the keys of its modes are
 * its own: Escape ends the running tool, else the selection, and Enter places a primitive. Its
 * shortcuts (undo and redo, select all, the display modes, Delete) are the registry's.
 */
export function formKey(e: KeyboardEvent): boolean {
  if (!useForm.getState().active || ownsKeys(e.target)) return false;
  if (e.ctrlKey || e.metaKey || e.altKey) return false;
  const s = useForm.getState();
  if (e.key === 'Escape') {
    if (s.tool) formActions.cancelTool();
    else if (s.sel.verts.length || s.sel.edges.length || s.sel.faces.length) formActions.clearSel();
    else useStore.getState().toast('Click Finish Form to leave the form');
    return true;
  }
  if (e.key === 'Enter' && s.tool?.kind === 'prim') {
    formActions.okTool();
    return true;
  }
  return false;
}

/** Mounts the form view while the environment shows; gives back what stops following. */
export function formLayer(scene: Scene): () => void {
  let unmount: (() => void) | null = null;
  const follow = () => {
    const on = useStore.getState().env === 'form';
    if (on && !unmount) unmount = mountForm(scene);
    else if (!on && unmount) {
      unmount();
      unmount = null;
    }
  };
  follow();
  const off = useStore.subscribe((s, prev) => {
    if (s.env !== prev.env) follow();
  });
  return () => {
    off();
    unmount?.();
  };
}

/** Zoom All in the form: the cage being shaped counts with the part's bodies. */
function zoomAllWithCage(scene: Scene): boolean {
  const verts = useForm.getState().cage.verts;
  if (verts.length === 0) return false;
  const box = new THREE.Box3().setFromPoints(verts.map((p) => new THREE.Vector3(...p)));
  scene.fitBox(box.union(scene.bounds()));
  return true;
}

const FORM_TAB: RibbonTab = { id: 'form', label: 'Form', contextual: true, body: panelsBody(formPanels) };

export const formEnvironment: Environment<Scene> = {
  id: 'form',
  active: (s) => s.env === 'form' && s.mode !== 'sketch',
  undoTarget: formUndoTarget,
  key: formKey,
  pointer: (e) => activeForm()?.pointer(e) ?? false,
  viewRequest: (scene, name) => name === 'fit' && zoomAllWithCage(scene),
  sceneLayer: formLayer,
  actions: FORM_ACTIONS,
  shortcuts: { others: 'shared' },
  // its tab with the part's Inspect and View, in place of the part's tabs
  ribbon: {
    tabs: (below, s) =>
      s.env === 'form' && below.some((t) => t.id === 'model')
        ? [FORM_TAB, ...below.filter((t) => t.id === 'inspect' || t.id === 'view')]
        : below,
    home: (s) => (s.env === 'form' ? 'form' : null),
  },
  frame: { panel: { shows: (s) => s.env === 'form', screen: FormPanel } },
  start: () => followPartStore(formHooks),
};
