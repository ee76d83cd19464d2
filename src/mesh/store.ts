// The mesh store: the open document's mesh bodies, the selected one, the panel's parameters, the
// fit tool waiting for its click, the label of the operation running, and the mesh environment's
// own undo history (every change of the mesh list is one step).
import { create } from 'zustand';
import { record, stepBack, stepForward } from '../model/store/history';
import type { Mesh } from './types';

export interface MeshEntry {
  id: string;
  name: string;
  mesh: Mesh;
  visible: boolean;
}

export type PlaneAxis = 'X' | 'Y' | 'Z';

export interface MeshParams {
  /** target share of the triangles for Reduce */
  reduce: number;
  smoothIter: number;
  scale: number;
  /** the plane of cuts and sections: across this axis */
  axis: PlaneAxis;
  /** the plane's position along the axis, mm */
  offset: number;
  /** keep the other side in a plane cut */
  flip: boolean;
  /** section simplification, mm */
  tolerance: number;
}

export const DEFAULT_MESH_PARAMS: MeshParams = {
  reduce: 0.5,
  smoothIter: 5,
  scale: 1,
  axis: 'Y',
  offset: 0,
  flip: false,
  tolerance: 0.2,
};

export type MeshFit = 'plane' | 'cylinder' | null;

/** How many mesh steps undo keeps. */
const HISTORY_LIMIT = 30;

export interface MeshState {
  meshes: MeshEntry[];
  selected: string | null;
  params: MeshParams;
  fit: MeshFit;
  busy: string | null;
  /** earlier mesh lists, newest last, and the lists undone, the next one first */
  past: MeshEntry[][];
  future: MeshEntry[][];
  setParams(patch: Partial<MeshParams>): void;
  select(id: string | null): void;
  setVisible(id: string, visible: boolean): void;
  /** replaces the mesh list as one undo step */
  change(meshes: MeshEntry[], selected?: string | null): void;
  undo(): void;
  redo(): void;
  /** the label of the operation running, null when it ended */
  setBusy(label: string | null): void;
  /** the fit waiting for its click on a mesh, null when none waits */
  setFit(fit: MeshFit): void;
  /** the mesh steps so far leave the history (a newer step of another kind stands before them) */
  forgetHistory(): void;
  /** a document's meshes come in (null: none) with their history; the tools start afresh */
  load(share: MeshShare | null): void;
}

/** What a document keeps of the mesh store while another tab is active, or reads from its file. */
export interface MeshShare {
  meshes: MeshEntry[];
  selected: string | null;
  past: MeshEntry[][];
  future: MeshEntry[][];
}

/**
 * One step back or forward along the mesh history; the selection stays when the restored list has
 * it, else goes to its last mesh.
 */
function step(s: MeshState, set: (patch: Partial<MeshState>) => void, back: boolean): void {
  const taken = (back ? stepBack : stepForward)({ past: s.past, future: s.future }, s.meshes);
  if (!taken) return;
  const list = taken.present;
  set({
    meshes: list,
    past: taken.history.past,
    future: taken.history.future,
    selected: list.some((m) => m.id === s.selected) ? s.selected : (list[list.length - 1]?.id ?? null),
  });
}

export const useMesh = create<MeshState>()((set, get) => ({
  meshes: [],
  selected: null,
  params: { ...DEFAULT_MESH_PARAMS },
  fit: null,
  busy: null,
  past: [],
  future: [],
  setParams: (patch) => set({ params: { ...get().params, ...patch } }),
  select: (id) => set({ selected: id }),
  setVisible: (id, visible) => set({ meshes: get().meshes.map((m) => (m.id === id ? { ...m, visible } : m)) }),
  change(meshes, selected) {
    const s = get();
    const h = record({ past: s.past, future: s.future }, s.meshes, HISTORY_LIMIT);
    set({
      meshes,
      selected: selected === undefined ? s.selected : selected,
      past: h.past,
      future: h.future,
    });
  },
  undo() {
    step(get(), set, true);
  },
  redo() {
    step(get(), set, false);
  },
  setBusy: (busy) => set({ busy }),
  setFit: (fit) => set({ fit }),
  forgetHistory: () => set({ past: [], future: [] }),
  load(share) {
    set({
      meshes: share?.meshes ?? [],
      selected: share?.selected ?? null,
      past: share?.past ?? [],
      future: share?.future ?? [],
      fit: null,
      busy: null,
      params: { ...DEFAULT_MESH_PARAMS },
    });
  },
}));

/** The selected entry, if any. */
export function selectedEntry(s: Pick<MeshState, 'meshes' | 'selected'>): MeshEntry | undefined {
  return s.meshes.find((m) => m.id === s.selected);
}
