// The assembly's registration as an environment of the workbench: active while an assembly is
// shown at its top level (not while a component is edited in place, nor in the render studio, a
// drawing or a sketch). Its undo steps are the assembly's own history; it takes the keys and the
// 3D view's pointer before the view's own handling; its scene layer makes the view the one the
// overlay is drawn in, the camera that edit in place moves and the one asked whether it shows a
// part just inserted; its start installs the overlay painter that the store calls after every
// change. It brings its actions, the Assemble tab and the Component tab, and the frame's places it
// takes: its browser and panel, the part browser's title while a component is edited in place and
// what it lays over the view; it opens assembly files and saves an open assembly as one.
import type { Environment, RibbonTab } from '../../model/environment';
import type { StoreState } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import { watchStore } from '../../viewport/binding';
import { cameraLayer } from '../camera';
import { setOverlayFn, setShowsFn } from '../hooks';
import { installAsmDrawing } from '../drawing/hooks';
import { exportAssembly } from '../kernel';
import { assemblyFileKind, saveAssembly } from '../files';
import { assemblyUndoTarget, startAssembly } from '../install';
import { asmTop, isAsm } from '../tabs';
import { AsmBrowser } from '../ui/AsmBrowser';
import { editedComponentName, EditedTitle } from '../ui/EditedTitle';
import { AsmOverlay } from '../ui/AsmOverlay';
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

const ASSEMBLE_TAB: RibbonTab = { id: 'assemble', label: 'Assemble', body: AssembleTab };
const COMPONENT_TAB: RibbonTab = { id: 'component', label: 'Component', contextual: true, body: ComponentTab };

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
  // at its top level Assemble with the part's View in place of the part's tabs; Component before
  // the part's while a component is edited in place, which brings back 3D Model
  ribbon: {
    tabs: (below) => {
      const { doc, editing } = useAsm.getState();
      if (!doc) return below;
      return editing === null ? [ASSEMBLE_TAB, ...below.filter((t) => t.id === 'view')] : [COMPONENT_TAB, ...below];
    },
    home: () => {
      const { doc, editing } = useAsm.getState();
      if (!doc) return null;
      return editing === null ? 'assemble' : 'model';
    },
    base: true,
    keepsUserTab: true,
  },
  // at its top level its browser and panel (not in the render studio) stand for the part's, and
  // it keeps no timeline, in a drawing of it too; a component edited in place names the part's
  // browser; what it lays over the view draws itself while an assembly is open
  frame: {
    browser: { shows: asmTop, screen: AsmBrowser },
    column: { shows: (s) => asmTop() && s.env !== 'render', screen: AsmPanel },
    timeline: { shows: asmTop, screen: null },
    browserTitle: { shows: () => editedComponentName(useAsm.getState()) !== null, screen: EditedTitle },
    overlay: { shows: () => true, screen: AsmOverlay },
    watch: (changed) =>
      useAsm.subscribe((s, prev) => {
        if (s.doc !== prev.doc || s.editing !== prev.editing) changed();
      }),
  },
  exportAs: (format) => (asmTop() ? exportAssembly(format) : null),
  // it opens assembly files, and an open assembly is saved as one, a component edited in place too
  opens: assemblyFileKind,
  save: (saveAs) => (isAsm() ? saveAssembly(saveAs) : null),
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
