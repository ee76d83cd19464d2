// The open sketch's lifecycle on the design store: starting a sketch on a plane, opening a stored
// one, every change of it (solved, and kept in the sketch's own history of 200 steps), undo and
// redo inside it, and finishing or cancelling it. Leaving a sketch folds the whole edit into at
// most one step of the part's history; a sketch started in this edit that ends empty goes away
// together with the step that created it, and no other step is ever dropped.
import { newId, nextName } from '../../model/ids';
import { useStore, type StoreState } from '../../model/store';
import type { Attach, Feature, PlaneDef, RegionOut, SketchData, SketchFeature } from '../../model/types';
import { emptySketch } from '../../model/types';
import { computeRegions, remapRegions, sketchGeom } from '../profiles';
import { solve } from '../solver';

/** What the open edit remembers about where it began. */
interface OpenEdit {
  id: string;
  /** the sketch as stored when the edit began, as JSON text (for "nothing changed") */
  stored: string;
  /** started in this edit: the list and history before the creating step */
  created: { features: Feature[]; past: Feature[][]; marker: number | null } | null;
}

let open: OpenEdit | null = null;

const get = (): StoreState => useStore.getState();

const sketchOf = (id: string | null): SketchFeature | undefined =>
  get().features.find((f): f is SketchFeature => f.id === id && f.type === 'sketch');

/** Starts a new sketch on `plane`: one step of the part's history, inserted at the marker. */
export function startSketch(plane: PlaneDef, on: { onPlane?: string; attach?: Attach } = {}): void {
  if (get().mode === 'sketch') finishSketch();
  const s = get();
  const feature: SketchFeature = {
    id: newId('s'),
    name: nextName(s.features, 'sketch'),
    type: 'sketch',
    plane: structuredClone(plane),
    ...(on.attach ? { attach: structuredClone(on.attach) } : {}),
    ...(on.onPlane ? { onPlane: on.onPlane } : {}),
    sketch: emptySketch(),
    geom: [],
    regions: [],
  };
  const at = s.marker ?? s.features.length;
  const features = [...s.features.slice(0, at), feature, ...s.features.slice(at)];
  const created = { features: s.features, past: s.past, marker: s.marker };
  s.commit(features);
  const tool = s.pendingTool ?? 'line';
  get().openSketchEdit(feature.id, feature.sketch, tool, { marker: s.marker === null ? null : at + 1 });
  open = { id: feature.id, stored: JSON.stringify(feature.sketch), created };
  get().requestView('sketch');
}

/** Opens a stored sketch for editing; another open sketch is finished first. */
export function editSketch(id: string): void {
  const s0 = get();
  if (s0.mode === 'sketch' && s0.editSketchId === id) return;
  if (s0.mode === 'sketch') finishSketch();
  if (get().command) get().cancelCommand();
  const f = sketchOf(id);
  if (!f) return;
  const solveOk = get().solveOk;
  get().openSketchEdit(id, f.sketch, 'select', { solveOk });
  open = { id, stored: JSON.stringify(f.sketch), created: null };
  setSketch(f.sketch);
  get().requestView('sketch');
}

/**
 * Solves `sketch` and makes it the open sketch; false (nothing changed) when the solve fails
 * while the open sketch was solvable or points are held. Unless `record` is false or nothing
 * changed, the sketch it replaces becomes a step of the sketch's history.
 */
export function setSketch(sketch: SketchData, lock: Iterable<string> = [], record = true): boolean {
  const s = get();
  const held = [...lock];
  const r = solve(sketch, held);
  if (!r.ok && (s.solveOk || held.length > 0)) return false;
  const changed = !s.sketch || JSON.stringify(s.sketch) !== JSON.stringify(r.sketch);
  s.storeSketch(r.sketch, r.dof, r.ok, record && changed);
  return true;
}

/** Undo (`back`) or redo inside the open sketch; the restored sketch is solved again. */
export function stepOpenSketch(back: boolean): void {
  const restored = get().stepSketch(back);
  if (!restored) return;
  const r = solve(restored);
  get().storeSketch(r.ok ? r.sketch : restored, r.dof, r.ok, false);
}

/** The feature with `sketch` solved and its curves and closed profiles derived from it. */
export function finalizeSketch(feature: SketchFeature, sketch: SketchData): SketchFeature {
  const r = solve(sketch);
  const solved = r.ok ? r.sketch : sketch;
  return { ...feature, sketch: solved, geom: sketchGeom(solved), regions: computeRegions(solved) };
}

/** A feature's region list moved onto the new regions that cover its old ones. */
function remapList(list: readonly number[], images: readonly number[][], count: number): number[] {
  const out = [...new Set(list.flatMap((i) => images[i] ?? []))].sort((a, b) => a - b);
  if (out.length || !list.length) return out;
  return list.filter((i) => i < count);
}

/** Every feature that uses sketch `id` moved from `before` onto `after`. */
export function remapDependants(
  features: readonly Feature[],
  id: string,
  before: readonly RegionOut[],
  after: readonly RegionOut[],
): Feature[] {
  const images = remapRegions(before, after);
  return features.map((f) => {
    const rec = f as unknown as Record<string, unknown>;
    if (rec.sketch === id && Array.isArray(rec.regions)) {
      return { ...f, regions: remapList(rec.regions as number[], images, after.length) } as Feature;
    }
    if (f.type === 'loft' && f.sections.some((sec) => sec.sketch === id)) {
      const sections = f.sections.map((sec) =>
        sec.sketch === id ? { ...sec, region: images[sec.region]?.[0] ?? sec.region } : sec,
      );
      return { ...f, sections };
    }
    return f;
  });
}

/** The started sketch and its creating step taken away again, when nothing came after it. */
function dropCreated(edit: OpenEdit): void {
  const s = get();
  const c = edit.created!;
  if (s.past.length === c.past.length + 1 && s.past[s.past.length - 1] === c.features) {
    s.dropNewestStep(c.features, c.past, c.marker);
  } else {
    const at = s.features.findIndex((f) => f.id === edit.id);
    const before = s.marker !== null && at >= 0 && at < s.marker;
    s.commit(s.features.filter((f) => f.id !== edit.id));
    if (before) get().retreatMarker();
  }
}

/** Writes the open sketch back into its feature and leaves sketch mode. */
export function finishSketch(): void {
  const s = get();
  const edit = open;
  open = null;
  const feature = sketchOf(s.editSketchId);
  if (!s.sketch || !feature || !edit || edit.id !== feature.id) {
    get().leaveSketchEdit();
    return;
  }
  const drawn = s.sketch;
  if (!drawn.entities.length && edit.created) {
    dropCreated(edit);
    get().leaveSketchEdit();
    return;
  }
  let next: SketchFeature;
  let failure: string | null = null;
  try {
    next = finalizeSketch(feature, drawn);
  } catch (e) {
    // dependants must not go on using profiles of an older sketch
    next = { ...feature, sketch: drawn, geom: [], regions: [] };
    failure = String(e instanceof Error ? e.message : e).slice(0, 80);
  }
  let features = s.features.map((f) => (f.id === feature.id ? next : f));
  if (feature.regions.length) features = remapDependants(features, feature.id, feature.regions, next.regions);
  const unchanged = JSON.stringify(next.sketch) === edit.stored && JSON.stringify(drawn) === edit.stored;
  if (edit.created) {
    // the creating step stands for the whole edit
    s.amendNewestStep(features);
  } else if (!unchanged || failure) {
    s.commit(features);
  }
  get().leaveSketchEdit();
  if (failure) {
    get().toast(`${feature.name}: could not find the closed profiles (${failure})`, 'error');
    return;
  }
  const n = next.regions.length;
  if (n) get().toast(`${feature.name}: ${n} closed profile${n > 1 ? 's' : ''}`);
}

/** Leaves sketch mode without writing the open sketch back. */
export function cancelSketch(): void {
  const edit = open;
  open = null;
  if (edit?.created) {
    const f = sketchOf(edit.id);
    if (f && !f.sketch.entities.length) dropCreated(edit);
  }
  get().leaveSketchEdit();
}

/** The sketch that the open edit started, if any (for tests and the status card). */
export function openEdit(): Readonly<OpenEdit> | null {
  return open;
}
