// The form environment's registration: active while the part store shows the form environment,
// its undo steps the open form's own history, the keys of its modes (Escape, Enter), the view's
// pointer handed to the form view, the form view mounted on the scene while the environment shows,
// Zoom All framing the cage with the part, and the actions of the Form tab and of its shortcuts.
import * as THREE from 'three';
import type { Environment } from '../model/environment';
import { ownsKeys } from '../model/input';
import { formHooks, useStore, type UndoTarget } from '../model/store';
import type { Scene } from '../viewport/Scene';
import type { PrimKind } from './cage';
import { formActions, followPartStore, useForm } from './store';
import { activeForm, mountForm } from './view/FormView';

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

const PRIMS: readonly PrimKind[] = ['box', 'plane', 'cylinder', 'sphere', 'torus', 'quadball'];

const MIRRORS = ['mirrorX', 'mirrorY', 'mirrorZ'];

function toggleMirror(axis: number): void {
  const sym = useForm.getState().sym;
  formActions.setSym({
    ...sym,
    mirror: sym.mirror.map((on, i) => (i === axis ? !on : on)) as [boolean, boolean, boolean],
  });
}

/** The Form tab's actions, by the last part of their id. */
const RUN: Record<string, () => void> = {
  start: formActions.start,
  edit: () => {
    formActions.cancelTool();
    formActions.setFilter('all');
  },
  face: () => formActions.startFace(),
  insertEdge: () => formActions.insertEdge(),
  subdivide: () => formActions.subdivide(),
  bridge: () => formActions.bridge(),
  fillHole: () => formActions.fillHole(),
  weld: () => formActions.weld(),
  delete: () => formActions.deleteSel(),
  selectAll: () => formActions.selectAll(),
  crease: () => formActions.crease(true),
  uncrease: () => formActions.crease(false),
  flatten: () => formActions.flatten(),
  mirrorX: () => toggleMirror(0),
  mirrorY: () => toggleMirror(1),
  mirrorZ: () => toggleMirror(2),
  clearSymmetry: () => formActions.setSym({ mirror: [false, false, false] }),
  boxDisplay: () => formActions.setDisplay('box'),
  smoothDisplay: () => formActions.setDisplay('smooth'),
  finish: formActions.finish,
  cancel: formActions.cancel,
};

/** Zoom All in the form: the cage being shaped counts with the part's bodies. */
function zoomAllWithCage(scene: Scene): boolean {
  const verts = useForm.getState().cage.verts;
  if (verts.length === 0) return false;
  const box = new THREE.Box3().setFromPoints(verts.map((p) => new THREE.Vector3(...p)));
  scene.fitBox(box.union(scene.bounds()));
  return true;
}

export const formEnvironment: Environment<Scene> = {
  id: 'form',
  active: (s) => s.env === 'form' && s.mode !== 'sketch',
  undoTarget: formUndoTarget,
  key: formKey,
  pointer: (e) => activeForm()?.pointer(e) ?? false,
  viewRequest: (scene, name) => name === 'fit' && zoomAllWithCage(scene),
  sceneLayer: formLayer,
  actions: {
    run: (name) => {
      if ((PRIMS as readonly string[]).includes(name)) formActions.startPrim(name as PrimKind);
      else RUN[name]?.();
    },
    active: (name) => {
      const s = useForm.getState();
      if ((PRIMS as readonly string[]).includes(name)) return s.tool?.kind === 'prim' && s.tool.params.kind === name;
      if (name === 'edit') return !s.tool;
      if (name === 'face') return s.tool?.kind === 'face';
      if (MIRRORS.includes(name)) return s.sym.mirror[MIRRORS.indexOf(name)];
      if (name === 'boxDisplay') return s.display === 'box';
      if (name === 'smoothDisplay') return s.display === 'smooth';
      return false;
    },
    follow: (onChange) => useForm.subscribe(onChange),
  },
  start: () => followPartStore(formHooks),
};
