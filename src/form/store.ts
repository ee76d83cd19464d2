// The form store: the one form open for editing (its cage, selection, frame and symmetry, the
// display mode, the primitive being placed) with its own undo history, and the actions that open,
// edit, finish and cancel it. The part's store sees a form only when it is finished, as one
// committed feature; every other change stays here.
import { create } from 'zustand';
import { newId } from '../model/ids';
import { useStore } from '../model/store';
import type { FormFeature, FormSymmetry, PlaneDef, V3 } from '../model/types';
import { ORIGIN_PLANES } from '../model/types';
import {
  deleteSel,
  emptyCage,
  emptySelection,
  frameOf,
  merge,
  placeCage,
  primitive,
  PRIM_DEFAULTS,
  type Cage,
  type PrimKind,
  type PrimParams,
  type Selection,
} from './cage';

export type SelFilter = 'all' | 'vertex' | 'edge' | 'face' | 'body';

export type FormTool =
  | { kind: 'prim'; params: PrimParams; plane: PlaneDef; center: V3; sym: FormSymmetry }
  | { kind: 'face'; plane: PlaneDef; pts: (number | V3)[] };

/** What one undo step restores. */
export interface Snap {
  cage: Cage;
  sel: Selection;
  frame: PlaneDef | null;
  sym: FormSymmetry;
}

export interface FormState {
  active: boolean;
  /** the form feature being edited; null for a new form */
  editId: string | null;
  name: string;
  /** the part's end-of-part marker when editing began */
  savedMarker: number | null;
  cage: Cage;
  frame: PlaneDef | null;
  sym: FormSymmetry;
  sel: Selection;
  filter: SelFilter;
  display: 'smooth' | 'box';
  space: 'auto' | 'world';
  tool: FormTool | null;
  hist: Snap[];
  fut: Snap[];
}

/** Undo steps kept. */
export const HISTORY_LIMIT = 200;

export const noSymmetry = (): FormSymmetry => ({ mirror: [false, false, false] });

export function initialForm(): FormState {
  return {
    active: false,
    editId: null,
    name: 'Form1',
    savedMarker: null,
    cage: emptyCage(),
    frame: null,
    sym: noSymmetry(),
    sel: emptySelection(),
    filter: 'all',
    display: 'smooth',
    space: 'auto',
    tool: null,
    hist: [],
    fut: [],
  };
}

export const useForm = create<FormState>(() => initialForm());

const get = () => useForm.getState();
const set = (patch: Partial<FormState>) => useForm.setState(patch);
const part = () => useStore.getState();

function snap(s: FormState = get()): Snap {
  return { cage: s.cage, sel: s.sel, frame: s.frame, sym: s.sym };
}

/** The state with the current snap pushed onto the history (the newest 200 kept), redo emptied. */
function recorded(): Pick<FormState, 'hist' | 'fut'> {
  const s = get();
  return { hist: [...s.hist, snap(s)].slice(-HISTORY_LIMIT), fut: [] };
}

/** The next free name: Form and the number after the count of form features, past names in use. */
export function nextFormName(features: readonly { type: string; name: string }[]): string {
  let i = features.filter((f) => f.type === 'form').length + 1;
  while (features.some((f) => f.name === `Form${i}`)) i++;
  return `Form${i}`;
}

/** A coordinate kept to 5 decimals, as the feature stores it. */
export const round5 = (x: number): number => Math.round(x * 100000) / 100000;

function open(): void {
  const p = part();
  // the environment switch ends an open sketch and clears the running command, measure and picks
  if (p.env !== 'form') p.setEnv('form');
  if (p.pickingSketchPlane) part().apply({ pickingSketchPlane: false });
  useForm.setState({ ...initialForm(), active: true, savedMarker: part().marker, name: nextFormName(part().features) });
}

/** Leaves the form: nothing open, the part back in modelling if it still shows the form. */
function leave(): void {
  set({ active: false, tool: null, sel: emptySelection(), hist: [], fut: [] });
  if (part().env === 'form') part().setEnv('model');
}

function restoreMarker(): void {
  const s = get();
  if (s.editId) part().setMarker(s.savedMarker);
}

function toolCage(): Cage | null {
  const tool = get().tool;
  if (tool?.kind !== 'prim') return null;
  const frame = frameOf({ ...tool.plane, origin: tool.center });
  return placeCage(primitive(tool.params), frame);
}

/** A stored form's cage, without the faces and creases that name a vertex it does not have. */
export function storedCage(f: Pick<FormFeature, 'verts' | 'faces' | 'creases'>): Cage {
  const n = f.verts.length;
  const ok = (v: number) => Number.isInteger(v) && v >= 0 && v < n;
  return {
    verts: f.verts.map((p) => [...p] as V3),
    faces: f.faces.filter((q) => q.every(ok)).map((q) => [...q]),
    creases: (f.creases ?? []).filter(([a, b]) => ok(a) && ok(b)).map(([a, b]): [number, number] => [a, b]),
  };
}

function dropped(f: Pick<FormFeature, 'faces' | 'creases'>, cage: Cage): boolean {
  return cage.faces.length !== f.faces.length || cage.creases.length !== (f.creases ?? []).length;
}

export const formActions = {
  start(): void {
    if (get().active) return;
    open();
    formActions.startPrim('box');
  },

  edit(id: string): void {
    const f = part().features.find((x) => x.id === id);
    if (f?.type !== 'form') return;
    if (get().active) formActions.finish();
    const index = part().features.findIndex((x) => x.id === id);
    const marker = part().marker;
    open();
    set({
      editId: id,
      name: f.name,
      savedMarker: marker,
      cage: storedCage(f),
      frame: f.frame ? structuredClone(f.frame) : null,
      sym: f.symmetry ? structuredClone(f.symmetry) : noSymmetry(),
    });
    part().setMarker(index);
    if (dropped(f, get().cage))
      part().toast('Faces or creases that named a missing vertex were left out of this form', 'error');
  },

  startPrim(kind: PrimKind): void {
    const s = get();
    const placing = s.tool?.kind === 'prim' ? s.tool : null;
    set({
      tool: {
        kind: 'prim',
        params: structuredClone(PRIM_DEFAULTS[kind]),
        plane: placing?.plane ?? ORIGIN_PLANES.XZ,
        center: placing?.center ?? [0, 0, 0],
        sym: placing?.sym ?? s.sym,
      },
      sel: emptySelection(),
    });
  },

  setTool(patch: Partial<Extract<FormTool, { kind: 'prim' }>>): void {
    const tool = get().tool;
    if (tool?.kind === 'prim') set({ tool: { ...tool, ...patch } });
  },

  toolCage,

  okTool(): void {
    const s = get();
    const tool = s.tool;
    const placed = toolCage();
    if (tool?.kind !== 'prim' || !placed) {
      set({ tool: null });
      return;
    }
    const first = s.cage.faces.length === 0;
    set({
      ...recorded(),
      cage: merge(s.cage, placed),
      tool: null,
      sel: emptySelection(),
      ...(first ? { frame: { ...tool.plane, origin: [...tool.center] as V3 }, sym: tool.sym } : {}),
    });
  },

  cancelTool(): void {
    set({ tool: null });
  },

  select(sel: Selection, mode: 'set' | 'add' | 'remove'): void {
    const cur = get().sel;
    if (mode === 'set') return set({ sel });
    const join = <T>(a: T[], b: T[]) =>
      mode === 'add' ? [...a, ...b.filter((x) => !a.includes(x))] : a.filter((x) => !b.includes(x));
    set({
      sel: { verts: join(cur.verts, sel.verts), edges: join(cur.edges, sel.edges), faces: join(cur.faces, sel.faces) },
    });
  },

  clearSel(): void {
    set({ sel: emptySelection() });
  },

  selectAll(): void {
    set({ sel: { verts: [], edges: [], faces: get().cage.faces.map((_, i) => i) } });
  },

  /** New positions of some vertices on a base cage; one undo step when record. */
  moveTo(base: Cage, moved: ReadonlyMap<number, V3>, record: boolean): void {
    const verts = base.verts.map((p, i) => moved.get(i) ?? p);
    set({ ...(record ? recorded() : {}), cage: { ...base, verts } });
  },

  /** One undo step before a drag, whose moves then record nothing. */
  beginDrag(): void {
    set(recorded());
  },

  deleteSel(): void {
    const s = get();
    if (!s.sel.verts.length && !s.sel.edges.length && !s.sel.faces.length) {
      part().toast('Select vertices, edges or faces to delete', 'error');
      return;
    }
    set({ ...recorded(), cage: deleteSel(s.cage, s.sel), sel: emptySelection() });
  },

  setDisplay(display: 'smooth' | 'box'): void {
    set({ display });
  },

  undo(): void {
    const s = get();
    const last = s.hist[s.hist.length - 1];
    if (!last) return;
    set({ ...last, hist: s.hist.slice(0, -1), fut: [snap(s), ...s.fut], tool: null });
  },

  redo(): void {
    const s = get();
    const next = s.fut[0];
    if (!next) return;
    set({ ...next, fut: s.fut.slice(1), hist: [...s.hist, snap(s)].slice(-HISTORY_LIMIT), tool: null });
  },

  finish(): void {
    if (!get().active) return;
    if (get().tool?.kind === 'prim') formActions.okTool();
    const s = get();
    if (!s.cage.faces.length) {
      restoreMarker();
      leave();
      part().toast(s.editId ? 'The form has no faces left - it was not changed' : 'Nothing was created');
      return;
    }
    const feature: FormFeature = {
      id: s.editId ?? newId(),
      name: s.name,
      type: 'form',
      verts: s.cage.verts.map((p) => p.map(round5) as V3),
      faces: s.cage.faces.map((f) => [...f]),
      ...(s.cage.creases.length
        ? { creases: s.cage.creases.map(([a, b]): [number, number] => (a < b ? [a, b] : [b, a])) }
        : {}),
      ...(s.frame ? { frame: s.frame } : {}),
      ...(s.sym.mirror.some(Boolean) || (s.sym.circular ?? 0) > 1 ? { symmetry: s.sym } : {}),
    };
    leave();
    const features = part().features;
    if (s.editId) {
      const old = features.find((f) => f.id === s.editId);
      const next = old?.suppressed ? { ...feature, suppressed: true } : feature;
      part().commit(features.map((f) => (f.id === s.editId ? next : f)));
      part().setMarker(s.savedMarker);
      return;
    }
    const marker = part().marker;
    const at = marker ?? features.length;
    part().commit([...features.slice(0, at), feature, ...features.slice(at)]);
    if (marker !== null) part().setMarker(marker + 1);
  },

  cancel(): void {
    if (!get().active) return;
    restoreMarker();
    leave();
  },

  /** A document was opened or created while the form was open: the form goes without a commit. */
  drop(): void {
    set({ active: false, tool: null, sel: emptySelection(), hist: [], fut: [] });
  },
};

/**
 * Follows the part store while the workbench runs: editing a form feature opens it here, and the
 * environment switching away finishes the open form (or drops it when the feature list was
 * replaced in the same change). Gives back what stops it.
 */
export function followPartStore(hooks: { edit?: (id: string) => void }): () => void {
  hooks.edit = formActions.edit;
  const off = useStore.subscribe((s, prev) => {
    if (prev.env !== 'form' || s.env === 'form' || !get().active) return;
    if (s.features !== prev.features || s.docGen !== prev.docGen) formActions.drop();
    else formActions.finish();
  });
  return () => {
    off();
    if (hooks.edit === formActions.edit) delete hooks.edit;
  };
}
