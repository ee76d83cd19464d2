// The composition root: the one place that wires the workbench's parts together at start-up.
// Modules that call out to another part hold a slot for it (the sketcher's operations, its
// followers, the mesh store's meshes, the source of unsaved documents, the document unit, the file
// operations) and the store's effects run as subscribers; nothing fills a slot or subscribes at
// import. The entry module calls `composeWorkbench` once, before the first render.
import { followActiveDocument, installDocumentParts, unsavedDocuments, type DocumentPart } from '../components/docs';
import { checkForUpdates } from '../components/Updater';
import { deriveDoc, exportAs, importStep, newDoc, openDoc, saveDoc } from '../components/fileOps';
import { setMeshProvider, type MeshProvider } from '../kernel/api';
import { installSketchFollowers, type sketchFollowers } from '../model/relink';
import {
  draftUndoTarget,
  installFileOperations,
  installPersistence,
  installSketchHooks,
  installToastTimer,
  registerUndoTarget,
  sketchUndoTarget,
  useStore,
  type FileOperations,
  type SketchHooks,
} from '../model/store';
import { installUnitSource } from '../model/units';
import { setUnsavedDocuments, type UnsavedDocuments } from './closeGuard';

/** The parts that other parts of the workbench provide; each has a default until they exist. */
export interface WorkbenchParts {
  sketchHooks: SketchHooks;
  sketchFollowers: typeof sketchFollowers;
  meshProvider: MeshProvider;
  unsavedDocuments: UnsavedDocuments;
  fileOperations: FileOperations;
  /** the other stores' shares of a document, parked and restored with it (none exist yet) */
  documentParts: readonly DocumentPart[];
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
    open: openDoc,
    save: saveDoc,
    derive: deriveDoc,
    importStep,
    exportAs,
    checkUpdates: () => checkForUpdates(true),
  },
  documentParts: [],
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
  install('documentParts', installDocumentParts(p.documentParts));
  install('tabLabels', followActiveDocument());
  // editors in priority order: an open sketch takes undo before a running 3D-sketch command
  install('undo:sketch', registerUndoTarget(sketchUndoTarget(useStore)));
  install('undo:sketch3dDraft', registerUndoTarget(draftUndoTarget(useStore)));
  install('persistence', installPersistence(useStore));
  install('toastTimer', installToastTimer(useStore));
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
  names = [];
  removers = [];
}
