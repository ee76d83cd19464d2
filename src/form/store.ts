// The form store: the one form open for editing (its cage, selection, frame and symmetry, the
// display mode, the primitive being placed) with its own undo history, and the actions that open,
// edit, finish and cancel it. The part's store sees a form only when it is finished, as one
// committed feature; every other change stays here.
import { create } from 'zustand';
import { newId } from '../model/ids';
import { record, stepBack, stepForward, useStore } from '../model/store';
import type { FormFeature, FormSymmetry, PlaneDef, V3 } from '../model/types';
import { ORIGIN_PLANES } from '../model/types';
import {
  bridge,
  deleteSel,
  edgeMap,
  ek,
  emptyCage,
  emptySelection,
  extrudeEdges,
  extrudeFaces,
  fillHole,
  flatten,
  frameOf,
  insertEdgeLoop,
  merge,
  moveVerts,
  placeCage,
  primitive,
  PRIM_DEFAULTS,
  selEdges,
  selVerts,
  setCrease,
  subdivideFaces,
  symmetryMap,
  symSelection,
  weld,
  MAX_CIRCULAR,
  type Cage,
  type Frame,
  type M3,
  type PrimKind,
  type PrimParams,
  type Selection,
  type SymMap,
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

/** A vertex moved along with a driving one, its move the driving move under `m`. */
export interface Twin {
  v: number;
  m: M3;
}

/** What an Alt-drag moves after its extrusion: each driving vertex with its twins. */
export interface DragVerts {
  moving: { v: number; twins: Twin[] }[];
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
  const h = record({ past: s.hist, future: s.fut }, snap(s), HISTORY_LIMIT);
  return { hist: h.past, fut: h.future };
}

/** One step back or forward along the form's history; the tool ends. */
function stepForm(back: boolean): void {
  const s = get();
  const taken = (back ? stepBack : stepForward)({ past: s.hist, future: s.fut }, snap(s));
  if (!taken) return;
  set({ ...taken.present, hist: taken.history.past, fut: taken.history.future, tool: null });
}

let symCache: { cage: Cage; frame: PlaneDef | null; sym: FormSymmetry; map: SymMap | null } | null = null;

/** The symmetry map of a cage under the open form's frame and symmetry, kept while they stay the same objects. */
function symOf(cage: Cage): SymMap | null {
  const s = get();
  const c = symCache;
  if (c && c.cage === cage && c.frame === s.frame && c.sym === s.sym) return c.map;
  const map = symmetryMap(cage, s.frame ? frameOf(s.frame) : null, s.sym);
  symCache = { cage, frame: s.frame, sym: s.sym, map };
  return map;
}

/** The symmetry map of the current cage, or null. */
export const currentSym = (): SymMap | null => symOf(get().cage);

/** The form's frame as orthonormal axes, or null. */
export const currentFrame = (): Frame | null => {
  const f = get().frame;
  return f ? frameOf(f) : null;
};

/** The edge keys around a face. */
export function faceOutline(c: Cage, f: number): string[] {
  const face = c.faces[f] ?? [];
  return face.map((v, i) => ek(v, face[(i + 1) % face.length]));
}

const nothingPicked = (sel: Selection) => !sel.verts.length && !sel.edges.length && !sel.faces.length;

function refuse(message: string): void {
  part().toast(message, 'error');
}

/** A recorded change of the cage and selection. */
function change(cage: Cage, sel: Selection = emptySelection()): void {
  set({ ...recorded(), cage, sel });
}

const samePoint = (a: V3, b: V3) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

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
  if (p.pickingSketchPlane) part().stopPlanePick();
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
    set({ ...(record ? recorded() : {}), cage: moveVerts(base, moved, symOf(base)) });
  },

  /** New positions on a base cage without the symmetry and without an undo step. */
  moveRaw(base: Cage, moved: ReadonlyMap<number, V3>): void {
    set({ cage: moveVerts(base, moved, null) });
  },

  /** One undo step before a drag, whose moves then record nothing. */
  beginDrag(): void {
    set(recorded());
  },

  deleteSel(): void {
    const s = get();
    if (nothingPicked(s.sel)) return refuse('Select vertices, edges or faces to delete');
    change(deleteSel(s.cage, symSelection(s.cage, s.sel, currentSym())));
  },

  /** Alt + drag: the picked faces (else open edges) extruded, and what the drag then moves. */
  extrudeForDrag(): DragVerts | null {
    const s = get();
    const map = currentSym();
    const sym = symSelection(s.cage, s.sel, map);
    const faces = sym.faces.length > 0;
    const out = faces ? extrudeFaces(s.cage, sym.faces) : extrudeEdges(s.cage, sym.edges);
    if (!out) return null;
    const cp = (v: number) => out.copy.get(v) ?? v;
    const region = new Set(out.moving);
    const own = faces ? { ...emptySelection(), faces: s.sel.faces } : { ...emptySelection(), edges: s.sel.edges };
    const moving: DragVerts['moving'] = [];
    const taken = new Set<number>();
    for (const v of selVerts(s.cage, own)) {
      const w = cp(v);
      if (!region.has(w) || taken.has(w)) continue;
      const twins: Twin[] = [];
      for (const im of map?.images[v] ?? []) {
        const t = cp(im.v);
        if (region.has(t) && t !== w && !twins.some((x) => x.v === t)) twins.push({ v: t, m: im.m });
      }
      moving.push({ v: w, twins });
      taken.add(w);
      twins.forEach((t) => taken.add(t.v));
    }
    if (!moving.length) return null;
    for (const v of out.moving) if (!taken.has(v)) moving.push({ v, twins: [] });
    set({ cage: out.cage, sel: faces ? { ...emptySelection(), faces: [...s.sel.faces] } : out.sel });
    return { moving };
  },

  insertEdge(): void {
    const s = get();
    if (!s.sel.edges.length) return refuse('Select an edge: a new edge loop is inserted across it');
    let cage = s.cage;
    const edges: string[] = [];
    for (const key of symSelection(cage, s.sel, currentSym()).edges) {
      if (!edgeMap(cage).has(key)) continue;
      const out = insertEdgeLoop(cage, key);
      cage = out.cage;
      edges.push(...out.sel.edges);
    }
    const known = edgeMap(cage);
    change(cage, { ...emptySelection(), edges: [...new Set(edges)].filter((k) => known.has(k)) });
  },

  subdivide(): void {
    const s = get();
    if (!s.sel.faces.length) return refuse('Select faces to subdivide');
    const out = subdivideFaces(s.cage, symSelection(s.cage, s.sel, currentSym()).faces);
    change(out.cage, out.sel);
  },

  fillHole(): void {
    const s = get();
    const out = fillHole(s.cage, symSelection(s.cage, s.sel, currentSym()));
    if (!out) return refuse('Select an open edge (or vertex) of the hole to fill');
    change(out.cage, out.sel);
  },

  bridge(): void {
    const s = get();
    const out = bridge(s.cage, s.sel.edges);
    if (!out) return refuse('Select two runs of open edges with the same number of edges');
    change(out);
  },

  weld(): void {
    const s = get();
    const vs = s.sel.verts.length ? s.sel.verts : selVerts(s.cage, { ...s.sel, verts: [] });
    const out = weld(s.cage, vs);
    if (!out) return refuse('Select two or more vertices to weld');
    change(out);
  },

  crease(on: boolean): void {
    const s = get();
    const keys = selEdges(s.cage, symSelection(s.cage, s.sel, currentSym()));
    if (!keys.length) return refuse(`Select edges to ${on ? 'crease' : 'uncrease'}`);
    set({ ...recorded(), cage: setCrease(s.cage, keys, on) });
  },

  flatten(): void {
    const s = get();
    const vs = selVerts(s.cage, s.sel);
    if (vs.length < 3) return refuse('Select faces or three or more vertices to flatten');
    set({ ...recorded(), cage: flatten(s.cage, vs, currentSym()) });
  },

  setSym(sym: FormSymmetry): void {
    const s = get();
    const circular =
      sym.circular === undefined ? undefined : Math.max(0, Math.min(MAX_CIRCULAR, Math.round(sym.circular)));
    const next: FormSymmetry = { mirror: [...sym.mirror], ...(circular !== undefined ? { circular } : {}) };
    set({ ...recorded(), sym: next, frame: s.frame ?? ORIGIN_PLANES.XY });
  },

  startFace(): void {
    set({ tool: { kind: 'face', plane: ORIGIN_PLANES.XZ, pts: [] }, sel: emptySelection() });
  },

  setFaceTool(patch: Partial<Extract<FormTool, { kind: 'face' }>>): void {
    const tool = get().tool;
    if (tool?.kind === 'face') set({ tool: { ...tool, ...patch } });
  },

  /** A corner of the face being drawn: an existing vertex or a new point; the fourth adds the face. */
  facePoint(p: number | V3): void {
    const s = get();
    const tool = s.tool;
    if (tool?.kind !== 'face') return;
    const pts = [...tool.pts, p];
    if (pts.length < 4) return set({ tool: { ...tool, pts } });
    // points typed twice, or on an existing vertex, are one corner
    const fresh: V3[] = [];
    const corners = pts.map((q) => {
      if (typeof q === 'number') return q;
      const same = fresh.findIndex((r) => samePoint(r, q));
      if (same >= 0) return s.cage.verts.length + same;
      fresh.push(q);
      return s.cage.verts.length + fresh.length - 1;
    });
    if (new Set(corners).size < 3 || corners.some((v) => v < 0 || v >= s.cage.verts.length + fresh.length)) {
      set({ tool: { ...tool, pts: [] } });
      return refuse('The face needs at least three different corners');
    }
    const verts = [...s.cage.verts, ...fresh];
    let face = corners;
    const directed = new Set<string>();
    const undirected = new Set<string>();
    for (const f of s.cage.faces)
      for (let i = 0; i < f.length; i++) {
        directed.add(`${f[i]}>${f[(i + 1) % f.length]}`);
        undirected.add(ek(f[i], f[(i + 1) % f.length]));
      }
    const edges = face.map((v, i): [number, number] => [v, face[(i + 1) % face.length]]);
    if (edges.some(([a, b]) => directed.has(`${a}>${b}`))) face = [...face].reverse();
    else if (!edges.some(([a, b]) => undirected.has(ek(a, b)))) {
      const [c0, c1, c2] = face.map((v) => verts[v]);
      const u = [c1[0] - c0[0], c1[1] - c0[1], c1[2] - c0[2]];
      const w = [c2[0] - c0[0], c2[1] - c0[1], c2[2] - c0[2]];
      const n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]];
      const pn = tool.plane.normal;
      if (n[0] * pn[0] + n[1] * pn[1] + n[2] * pn[2] < 0) face = [...face].reverse();
    }
    const first = s.cage.faces.length === 0;
    set({
      ...recorded(),
      cage: { ...s.cage, verts, faces: [...s.cage.faces, face] },
      tool: { ...tool, pts: [] },
      ...(first ? { frame: tool.plane } : {}),
    });
  },

  setDisplay(display: 'smooth' | 'box'): void {
    set({ display });
  },

  /** what a click in the view picks: vertices, edges, faces or all of them */
  setFilter(filter: FormState['filter']): void {
    set({ filter });
  },

  /** the frame the transform fields and the gizmo follow */
  setSpace(space: FormState['space']): void {
    set({ space });
  },

  undo(): void {
    stepForm(true);
  },

  redo(): void {
    stepForm(false);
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
export function followPartStore(hooks: { edit?: (id: string) => void; finish?: () => void }): () => void {
  hooks.edit = formActions.edit;
  hooks.finish = formActions.finish;
  const off = useStore.subscribe((s, prev) => {
    if (prev.env !== 'form' || s.env === 'form' || !get().active) return;
    if (s.features !== prev.features || s.docGen !== prev.docGen) formActions.drop();
    else formActions.finish();
  });
  return () => {
    off();
    if (hooks.edit === formActions.edit) delete hooks.edit;
    if (hooks.finish === formActions.finish) delete hooks.finish;
  };
}
