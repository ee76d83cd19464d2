// The assembly's registration as an environment of the workbench: active while an assembly is
// shown at its top level (not while a component is edited in place, nor in the render studio, a
// drawing or a sketch). Its undo steps are the assembly's own history; it takes the keys and the
// 3D view's pointer before the view's own handling; its scene layer makes the view the one the
// overlay is drawn in, the camera that edit in place moves and the one asked whether it shows a
// part just inserted; its start installs the overlay painter that the store calls after every
// change. It brings its actions, the Assemble tab and the Component tab.
import type { Environment } from '../../model/environment';
import type { StoreState } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import { watchStore } from '../../viewport/binding';
import { cameraLayer } from '../camera';
import { setOverlayFn, setShowsFn } from '../hooks';
import { installAsmDrawing } from '../drawing/hooks';
import { exportAssembly } from '../kernel';
import { assemblyUndoTarget, startAssembly } from '../install';
import { asmTop } from '../tabs';
import { AsmBrowser } from '../ui/AsmBrowser';
import { AsmPanel } from '../ui/AsmPanel';
import { useAsm } from '../state';
import { AssembleTab, ComponentTab } from '../ui/tabs';
import { ASSEMBLY_ACTIONS } from '../userActions';
import { GHOSTS_NAME } from './ghosts';
import { clearGroup } from './groups';
import { asmKey } from './keys';
import { drawAsmOverlay, OVERLAY_NAME, rescale, showManipulator } from './overlay';
import { asmPointer, resetPointer, type PointerLike } from './pointer';
import { viewState } from './shared';
import { setAsmMenu, setAsmTip } from './ui';
import { activeView, setActiveView, showsWhole, type AsmView } from './view';

/** Routes an event of the view's pointer to the handler of its type. */
export function routeAsmPointer(e: PointerEvent | MouseEvent): boolean {
  const view = activeView();
  if (!view) return false;
  const p = e as PointerLike;
  switch (e.type) {
    case 'pointerdown':
      return asmPointer.down(p, view);
    case 'pointermove':
      return asmPointer.move(p, view);
    case 'pointerup':
      return asmPointer.up(p, view);
    case 'pointerleave':
      return asmPointer.leave();
    case 'dblclick':
      return asmPointer.dbl(p, view);
    default:
      return false;
  }
}

/** The view the assembly draws in and moves the camera of; gives back what undoes that. */
export function assemblyLayer(scene: Scene): () => void {
  const view: AsmView = scene;
  const removeView = setActiveView(view);
  const removeCamera = cameraLayer(scene);
  setShowsFn((box) => showsWhole(view, box));
  let wpp = 0;
  const follow = () => {
    const now = view.worldPerPixel();
    if (now === wpp) return;
    wpp = now;
    rescale(view);
    view.request();
  };
  scene.controls.addEventListener('change', follow);
  const removeRender = scene.addRenderListener(follow);
  // the view puts its own command's manipulator (none, in an assembly) after every new picture
  const removeWatch = watchStore(
    (s) => [s.meshes, s.command],
    () => showManipulator(view),
  );
  drawAsmOverlay();
  return () => {
    removeWatch();
    removeRender();
    scene.controls.removeEventListener('change', follow);
    removeCamera();
    setShowsFn(null);
    resetPointer();
    for (const name of [OVERLAY_NAME, GHOSTS_NAME]) {
      const g = scene.scene.getObjectByName(name);
      if (g) {
        clearGroup(g);
        g.removeFromParent();
      }
    }
    viewState.gizmo = null;
    removeView();
  };
}

export const assemblyEnvironment: Environment<Scene> = {
  id: 'assembly',
  active: (s: StoreState) => {
    const a = useAsm.getState();
    return a.doc !== null && a.editing === null && s.env !== 'render' && s.env !== 'drawing' && s.mode !== 'sketch';
  },
  undoTarget: assemblyUndoTarget,
  key: asmKey,
  pointerFirst: true,
  pointer: routeAsmPointer,
  sceneLayer: assemblyLayer,
  actions: ASSEMBLY_ACTIONS,
  shortcuts: { others: 'view' },
  // the Component tab shows while a component is edited in place, when the part's environment is active
  tabs: [
    { id: 'assemble', body: AssembleTab },
    { id: 'component', body: ComponentTab },
  ],
  // at its top level its browser and panel (not in the render studio) stand for the part's, and
  // it keeps no timeline, in a drawing of it too
  frame: {
    browser: { shows: asmTop, screen: AsmBrowser },
    column: { shows: (s) => asmTop() && s.env !== 'render', screen: AsmPanel },
    timeline: { shows: asmTop, screen: null },
    watch: (changed) =>
      useAsm.subscribe((s, prev) => {
        if (s.doc !== prev.doc || s.editing !== prev.editing) changed();
      }),
  },
  exportAs: (format) => (asmTop() ? exportAssembly(format) : null),
  leave: () => {
    resetPointer();
    viewState.snap = null;
    setAsmTip(null);
    setAsmMenu(null);
    drawAsmOverlay();
  },
  // the overlay painter, what an open assembly needs beside its document share, and the drawing's
  // source that makes a drawing of the assembly
  start: () => {
    setOverlayFn(drawAsmOverlay);
    const stopAssembly = startAssembly();
    const removeDrawing = installAsmDrawing();
    return () => {
      removeDrawing();
      stopAssembly();
      setOverlayFn(null);
    };
  },
};
