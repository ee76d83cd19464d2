// The mesh environment's registration: its share of the open document (parked with the tab, read
// from and written to the design file), the meshes it hands the kernel document, its undo history
// while the mesh environment is shown, its actions, its Mesh tab, its panel, its folder of the
// browser and the card and hint line of a fit waiting for its click, its meshes drawn in the view,
// a click in the view selecting a mesh or finishing a fit, and Escape ending a fit that waits for
// its click. At start-up it loads the soup welding in WebAssembly, which an imported scan is
// repaired with once it is there.
import type { MeshProvider } from '../kernel/api';
import type { Scene } from '../viewport/Scene';
import type { DocumentPart } from '../model/documentPart';
import type { Environment, RibbonTab } from '../model/environment';
import { ownsKeys } from '../model/input';
import { historyCounts, useStore, type StoreState, type UndoTarget } from '../model/store';
import type { DocumentData } from '../model/types';
import { panelsBody } from '../widgets/Panel';
import { loadMeshes, serializeMeshes, type LoadResult } from './serialize';
import { useMesh, type MeshShare } from './store';
import { meshPanels } from './tab';
import { MeshBodiesFolder } from './ui/MeshBodiesFolder';
import { MeshEnvPanel } from './ui/MeshEnvPanel';
import { ScanFitCard, showsFitCard } from './ui/ScanFitCard';
import { ScanFitHint, showsFitHint } from './ui/ScanFitHint';
import { MESH_ACTIONS } from './userActions';
import { dropWeldWasm, loadWeldWasm } from './ops/wasmWeld';
import { followMeshes, meshClick } from './viewLink';

// The last design file's meshes as read: the check before opening and the opening read them once.
let lastRead: { list: unknown; result: LoadResult } | null = null;

function readFileMeshes(data: DocumentData): LoadResult {
  if (lastRead && lastRead.list === data.meshes && data.meshes) return lastRead.result;
  const result = loadMeshes(data.meshes);
  lastRead = { list: data.meshes, result };
  return result;
}

export const meshDocumentPart: DocumentPart = {
  name: 'mesh',
  // in place before the design store takes a document, whose first rebuild asks for its meshes
  first: true,
  park(): MeshShare {
    const { meshes, selected, past, future } = useMesh.getState();
    return { meshes, selected, past, future };
  },
  restore(share) {
    useMesh.getState().load(share as MeshShare | null);
  },
  refuses(data: DocumentData): string | null {
    const r = readFileMeshes(data);
    return r.ok ? null : r.error;
  },
  fromFile(data: DocumentData): MeshShare {
    // files whose meshes do not read are refused before they get here
    const r = readFileMeshes(data);
    lastRead = null;
    return { meshes: r.ok ? r.meshes : [], selected: null, past: [], future: [] };
  },
  toFile: () => ({ meshes: serializeMeshes(useMesh.getState().meshes) }),
};

/** The stored meshes of the given ids, in the store's order, as plain number lists. */
export const meshProvider: MeshProvider = (ids) =>
  useMesh
    .getState()
    .meshes.filter((m) => ids.includes(m.id))
    .map((m) => ({ id: m.id, positions: Array.from(m.mesh.positions), indices: Array.from(m.mesh.indices) }));

export const meshUndoTarget: UndoTarget = {
  name: 'mesh',
  active: (s: StoreState) => {
    if (s.env !== 'mesh' || s.mode === 'sketch' || s.command) return false;
    const m = useMesh.getState();
    return m.past.length > 0 || m.future.length > 0;
  },
  counts: () => historyCounts(useMesh.getState()),
  watch: (changed) =>
    useMesh.subscribe((s, prev) => {
      if (s.past !== prev.past || s.future !== prev.future) changed();
    }),
  undo: () => {
    useMesh.getState().undo();
    useStore.getState().markUnsaved();
  },
  redo: () => {
    useMesh.getState().redo();
    useStore.getState().markUnsaved();
  },
};

/** Escape ends a fit that waits for its click; fields and choice lists keep their keys. */
function meshKey(e: KeyboardEvent): boolean {
  if (e.key !== 'Escape' || e.ctrlKey || e.metaKey) return false;
  if (ownsKeys(e.target)) return false;
  if (!useMesh.getState().fit) return false;
  useMesh.getState().setFit(null);
  return true;
}

const MESH_TAB: RibbonTab = { id: 'mesh', label: 'Mesh', contextual: true, body: panelsBody(meshPanels) };

export const meshEnvironment: Environment<Scene> = {
  id: 'mesh',
  active: (s) => s.env === 'mesh' && s.mode !== 'sketch',
  documentPart: meshDocumentPart,
  undoTarget: meshUndoTarget,
  key: meshKey,
  sceneLayer: followMeshes,
  click: meshClick,
  actions: MESH_ACTIONS,
  // its tab after the part's while the part shows the mesh environment
  ribbon: {
    tabs: (below, s) => (s.env === 'mesh' && below.some((t) => t.id === 'model') ? [...below, MESH_TAB] : below),
    home: (s) => (s.env === 'mesh' ? 'mesh' : null),
  },
  // its tools in the panel, unless a command (a section's sketch plane) runs; its meshes in the
  // part's browser, in every environment (the folder shows once there is a mesh); the card of a
  // fit waiting for its click, and its hint line in every environment but the render studio
  frame: {
    panel: { shows: (s) => s.env === 'mesh' && !s.command, screen: MeshEnvPanel },
    browserSection: { shows: () => true, screen: MeshBodiesFolder },
    card: { shows: showsFitCard, screen: ScanFitCard },
    hint: { shows: showsFitHint, screen: ScanFitHint },
    watch: (changed) =>
      useMesh.subscribe((s, prev) => {
        if (s.fit !== prev.fit) changed();
      }),
  },
  start: () => {
    void loadWeldWasm();
    return dropWeldWasm;
  },
};
