// The composition root: the one place that wires the workbench's parts together at start-up.
// Modules that call out to another part hold a slot for it (the sketcher's operations, its
// followers, the mesh store's meshes, the source of unsaved documents, the document unit, the file
// operations, the page's own dialogs), the environments are registered in priority order (with
// their actions, their undo targets and their shares of the document) and the store's effects run as subscribers
// (the rebuild client and the 3D view's binding among them); nothing fills a slot or subscribes at
// import. The entry module calls `composeWorkbench` once, before the first render.
import {
  followActiveDocument,
  installDocumentParts,
  newTab,
  unsavedDocuments,
  type DocumentPart,
} from '../documents/tabs';
import { checkForUpdates } from '../components/Updater';
import {
  deriveDoc,
  exportAs,
  importStep,
  newDoc,
  openDoc,
  openPathInTab,
  saveDoc,
  saveRender,
} from '../documents/files';
import { addToolTexts, type ToolText } from '../widgets/tips/toolInfo';
import { pageDialogs } from '../components/pageDialogs';
import { setMeshProvider, type MeshProvider } from '../kernel/api';
import { installPageDialogs, type PageDialogs } from '../kernel/dialogs';
import type { Environment } from '../model/environment';
import { addActions } from '../model/actions';
import { activeEnvironment, registerEnvironment } from '../model/input';
import { installSketchFollowers, type sketchFollowers } from '../model/relink';
import {
  draftUndoTarget,
  installFileOperations,
  installPersistence,
  installSketchHooks,
  installToastTimer,
  registerUndoTarget,
  useStore,
  type FileOperations,
  type SketchHooks,
} from '../model/store';
import { installUnitSource } from '../model/units';
import { sketchEnvironment } from '../sketch/editor/environment';
import { setUnsavedDocuments, type UnsavedDocuments } from './closeGuard';

/** The parts that other parts of the workbench provide; each has a default until they exist. */
export interface WorkbenchParts {
  sketchHooks: SketchHooks;
  sketchFollowers: typeof sketchFollowers;
  meshProvider: MeshProvider;
  unsavedDocuments: UnsavedDocuments;
  fileOperations: FileOperations;
  /** the environments in priority order: the first active one owns the keys and the view's pointer */
  environments: readonly Environment[];
  /** shares of a document besides the environments' own, parked and restored with it */
  documentParts: readonly DocumentPart[];
  /** the dialogs the page draws where the service shows none (the browser front end without a desktop) */
  pageDialogs: PageDialogs;
  /** tooltip texts the environments add to the workbench's table */
  toolTexts: readonly Readonly<Record<string, ToolText>>[];
  /** starts the rebuild client; gives back what stops it (none: nothing rebuilds) */
  rebuilder: (() => () => void) | null;
  /** starts the binding of the 3D view to the store; gives back what stops it (none: no view) */
  viewBinding: (() => () => void) | null;
  /** installs the window's input router and protections; gives back their removal (none: no page) */
  inputRouter: ((win: Window) => () => void) | null;
  /** the page's hooks for the desktop shell and the browser tests (close guard, automation) */
  pageHooks: (() => void) | null;
}

const DEFAULT_PARTS: WorkbenchParts = {
  sketchHooks: {},
  sketchFollowers: {},
  // no mesh bodies until the mesh store exists
  meshProvider: () => [],
  // every tab's document, the active one included
  unsavedDocuments,
  fileOperations: {
    newDesign: newDoc,
    newPartTab: (kind) => void newTab(kind),
    open: openDoc,
    openPath: openPathInTab,
    save: saveDoc,
    derive: deriveDoc,
    importStep,
    exportAs,
    checkUpdates: () => checkForUpdates(true),
    // the flat pattern's writer comes with its first use
    exportFlatDxf: () => import('../drawing/flat').then((m) => m.exportFlatDxf()),
    saveRender,
  },
  environments: [sketchEnvironment],
  documentParts: [],
  pageDialogs,
  toolTexts: [],
  rebuilder: null,
  viewBinding: null,
  inputRouter: null,
  pageHooks: null,
};

let names: string[] = [];
let removers: (() => void)[] = [];

function install(name: string, remove?: () => void): void {
  names.push(name);
  if (remove) removers.push(remove);
}

/**
 * Installs every hook, undo target and subscriber, once: a second call while composed does
 * nothing. Parts not given keep their defaults.
 */
export function composeWorkbench(parts: Partial<WorkbenchParts> = {}): void {
  if (names.length) return;
  const p = { ...DEFAULT_PARTS, ...parts };
  installSketchHooks(p.sketchHooks);
  install('sketchHooks');
  installSketchFollowers(p.sketchFollowers);
  install('sketchFollowers');
  setMeshProvider(p.meshProvider);
  install('meshProvider');
  setUnsavedDocuments(p.unsavedDocuments);
  install('unsavedDocuments');
  installUnitSource(() => useStore.getState().units);
  install('unitSource');
  installFileOperations(p.fileOperations);
  install('fileOperations');
  installPageDialogs(p.pageDialogs);
  install('pageDialogs');
  for (const env of p.environments) {
    install(`environment:${env.id}`, registerEnvironment(env));
    if (env.actions) install(`actions:${env.id}`, addActions(env.actions));
  }
  const envParts = p.environments.flatMap((env) => (env.documentPart ? [env.documentPart] : []));
  install('documentParts', installDocumentParts([...envParts, ...p.documentParts]));
  install('tabLabels', followActiveDocument());
  // editors in priority order: the environments' histories (an open sketch first), then a running
  // 3D-sketch command's
  for (const env of p.environments) {
    if (env.undoTarget) install(`undo:${env.undoTarget.name}`, registerUndoTarget(env.undoTarget));
  }
  install('undo:sketch3dDraft', registerUndoTarget(draftUndoTarget(useStore)));
  for (const env of p.environments) if (env.start) install(`start:${env.id}`, env.start());
  install('environmentSwitch', followActiveEnvironment());
  install('persistence', installPersistence(useStore));
  install('toastTimer', installToastTimer(useStore));
  if (p.toolTexts.length) install('toolTexts', addToolTexts(p.toolTexts));
  if (p.rebuilder) install('rebuilder', p.rebuilder());
  if (p.viewBinding) install('viewBinding', p.viewBinding());
  if (p.inputRouter) install('inputRouter', p.inputRouter(window));
  if (p.pageHooks) {
    p.pageHooks();
    install('pageHooks');
  }
}

/**
 * Starts one environment outside the workbench's composition (a test of the frame with one
 * environment): registered with its actions, its undo target registered and its own followers
 * started; gives back what undoes that.
 */
export function startEnvironment(env: Environment): () => void {
  const undo = [registerEnvironment(env)];
  if (env.actions) undo.push(addActions(env.actions));
  if (env.undoTarget) undo.push(registerUndoTarget(env.undoTarget));
  if (env.start) undo.push(env.start());
  return () => undo.reverse().forEach((u) => u());
}

/** Tells the environments when they become active and when they stop being so. */
function followActiveEnvironment(): () => void {
  let active = activeEnvironment(useStore.getState());
  return useStore.subscribe((s) => {
    const now = activeEnvironment(s);
    if (now === active) return;
    const before = active;
    active = now;
    before?.leave?.();
    now?.enter?.();
  });
}

/** The names of what `composeWorkbench` installed, in order. */
export function installed(): readonly string[] {
  return names;
}

/** Undoes `composeWorkbench`: subscribers and undo targets removed, every slot back at rest. */
export function decomposeWorkbench(): void {
  for (const remove of removers) remove();
  installSketchHooks({});
  installSketchFollowers({});
  setMeshProvider(() => []);
  setUnsavedDocuments(() => []);
  installUnitSource(() => 'mm');
  installFileOperations();
  installPageDialogs(null);
  names = [];
  removers = [];
}
