// Spline tangent handles under Select: a press near an end of a shown handle grabs it, dragging
// sets that fit point's tangent from the pointer (a grabbed mirror end is mirrored back first),
// and a double click on a handle end frees the fit point again. A whole drag is one undo step.
import type { SketchData, SkEntity, V2 } from '../../model/types';
import { derivativeFromHandle } from '../../model/curves/spline';
import { dist, SketchIndex } from '../snap/geom';
import { shownHandles } from './draw/handles';

/** How far from a handle end a press still grabs it, in pick tolerances. */
export const HANDLE_GRAB = 1.4;

/** A pointer closer than this to the fit point leaves the tangent as it is. */
const MIN_HANDLE = 1e-6;

/** What of the editor the handles need. */
export interface HandleHost {
  readonly sketch: SketchData;
  readonly selection: readonly string[];
  readonly tol: number;
  commit(sketch: SketchData, lock?: readonly string[], record?: boolean): boolean;
}

/** A grabbed handle end: the spline, the fit point's index and whether it is the mirror end. */
export interface HandleGrab {
  spline: string;
  index: number;
  mirror: boolean;
}

/** The shown handle end nearest p within the grab distance, or null. */
export function handleAt(s: SketchData, selected: readonly string[], p: V2, tol: number): HandleGrab | null {
  let best: HandleGrab | null = null;
  let bestD = HANDLE_GRAB * tol;
  for (const h of shownHandles(s, new Set(selected))) {
    for (const [k, end] of h.ends.entries()) {
      const d = dist(p, end);
      if (d > bestD) continue;
      best = { spline: h.spline, index: h.index, mirror: k === 1 };
      bestD = d;
    }
  }
  return best;
}

const isClosedIds = (pts: readonly string[]): boolean => pts.length > 3 && pts[0] === pts[pts.length - 1];

/**
 * The sketch with fit point `index` of the spline given tangent `d` (null frees it). The first
 * and last point of a closed spline change together; `tangents` goes when no point keeps one.
 */
export function withTangent(s: SketchData, spline: string, index: number, d: V2 | null): SketchData {
  const entities = s.entities.map((e): SkEntity => {
    if (e.id !== spline || e.kind !== 'spline') return e;
    const n = e.pts.length;
    const tangents = e.pts.map((_, i) => e.tangents?.[i] ?? null);
    const at = isClosedIds(e.pts) && (index === 0 || index === n - 1) ? [0, n - 1] : [index];
    for (const i of at) tangents[i] = d;
    const { tangents: _old, ...rest } = e;
    return tangents.some((t) => t) ? { ...rest, tangents } : rest;
  });
  return { ...s, entities };
}

/** Whether fit point `index` of the spline (or its closed partner) keeps a tangent. */
function isSet(s: SketchData, spline: string, index: number): boolean {
  const e = s.entities.find((x) => x.id === spline);
  if (e?.kind !== 'spline') return false;
  const n = e.pts.length;
  const at = isClosedIds(e.pts) && (index === 0 || index === n - 1) ? [0, n - 1] : [index];
  return at.some((i) => !!e.tangents?.[i]);
}

export class HandleDrag {
  private grab: (HandleGrab & { recorded: boolean }) | null = null;

  get active(): boolean {
    return this.grab !== null;
  }

  reset(): void {
    this.grab = null;
  }

  /** A press with Select: true when it grabbed a handle end. */
  start(host: HandleHost, p: V2): boolean {
    const g = handleAt(host.sketch, host.selection, p, host.tol);
    this.grab = g && { ...g, recorded: false };
    return g !== null;
  }

  /** The pointer moved while a handle end is held: the fit point's tangent follows it. */
  to(host: HandleHost, p: V2): void {
    const g = this.grab;
    if (!g) return;
    const ix = new SketchIndex(host.sketch);
    const e = ix.entities.get(g.spline);
    if (e?.kind !== 'spline') return;
    const fit = e.pts.map((id) => ix.pos(id));
    if (fit.some((q) => !q)) return;
    const pts = fit as V2[];
    const at = pts[g.index];
    if (!at || dist(p, at) < MIN_HANDLE) return;
    const end: V2 = g.mirror ? [2 * at[0] - p[0], 2 * at[1] - p[1]] : p;
    const next = withTangent(host.sketch, g.spline, g.index, derivativeFromHandle(pts, g.index, end));
    if (host.commit(next, [], !g.recorded)) g.recorded = true;
  }

  /** The release: true when it ended a handle drag. */
  end(): boolean {
    const was = this.grab !== null;
    this.grab = null;
    return was;
  }

  /** A double click with Select: frees the fit point whose handle end is at p; true when one was there. */
  free(host: HandleHost, p: V2): boolean {
    this.grab = null;
    const g = handleAt(host.sketch, host.selection, p, host.tol);
    if (!g) return false;
    if (isSet(host.sketch, g.spline, g.index)) host.commit(withTangent(host.sketch, g.spline, g.index, null));
    return true;
  }
}
