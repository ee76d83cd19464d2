// The hit test of the sketch editor: which point or curve lies under the cursor. A point wins
// over a curve unless the curve is clearly nearer, so a click right on a small circle's edge
// picks the circle and not its centre.
import type { SketchData, SkEntity, V2 } from '../../model/types';
import { ellipsePoints } from '../../model/curves/sampling';
import { splinePoles, splineSample } from '../../model/curves/spline';
import { dist, footOnSegment, inSweep } from './geom';

export type SketchHit = { kind: 'point'; id: string; d: number } | { kind: 'entity'; id: string; d: number };

/** A polyline the caller supplies for entities drawn from outside data (text outlines). */
export type OutlineOf = (e: SkEntity) => readonly (readonly V2[])[] | null;

function polyDist(p: V2, poly: readonly V2[], closed: boolean): number {
  let best = Infinity;
  const n = poly.length;
  for (let i = 1; i < n + (closed ? 1 : 0); i++) {
    const a = poly[i - 1];
    const b = poly[i % n];
    best = Math.min(best, dist(p, footOnSegment(p, a, b).q));
  }
  return n === 1 ? dist(p, poly[0]) : best;
}

/**
 * The point within `tol` and the entity (other than point entities) within 1.3·tol nearest to
 * the cursor; the point wins when it is at most 0.12·tol farther than the entity.
 */
export function hitAt(sketch: SketchData, cursor: V2, tol: number, outline?: OutlineOf): SketchHit | null {
  let pt: SketchHit | null = null;
  const pos = positions(sketch);
  for (const p of sketch.points) {
    const d = Math.hypot(p.x - cursor[0], p.y - cursor[1]);
    if (d <= tol && (!pt || d < pt.d)) pt = { kind: 'point', id: p.id, d };
  }
  let ent: SketchHit | null = null;
  const lim = 1.3 * tol;
  for (const e of sketch.entities) {
    const d = entityDist(e, cursor, pos, lim, outline);
    if (d <= lim && (!ent || d < ent.d)) ent = { kind: 'entity', id: e.id, d };
  }
  if (pt && ent) return pt.d <= ent.d + 0.12 * tol ? pt : ent;
  return pt ?? ent;
}

/** Point positions by id of the sketches tested lately; a sketch is never changed in place. */
const posCache = new WeakMap<SketchData, Map<string, V2>>();

function positions(sketch: SketchData): Map<string, V2> {
  let pos = posCache.get(sketch);
  if (!pos) {
    pos = new Map();
    for (const p of sketch.points) if (!pos.has(p.id)) pos.set(p.id, [p.x, p.y]);
    posCache.set(sketch, pos);
  }
  return pos;
}

function entityDist(e: SkEntity, p: V2, pos: Map<string, V2>, lim: number, outline?: OutlineOf): number {
  switch (e.kind) {
    case 'line': {
      const a = pos.get(e.p1);
      const b = pos.get(e.p2);
      return a && b ? dist(p, footOnSegment(p, a, b).q) : Infinity;
    }
    case 'circle': {
      const c = pos.get(e.c);
      return c ? Math.abs(dist(p, c) - e.r) : Infinity;
    }
    case 'arc': {
      const c = pos.get(e.c);
      const a = pos.get(e.p1);
      const b = pos.get(e.p2);
      if (!c || !a || !b) return Infinity;
      const ang = (q: V2) => Math.atan2(q[1] - c[1], q[0] - c[0]);
      return inSweep(ang(p), ang(a), ang(b)) ? Math.abs(dist(p, c) - dist(a, c)) : Infinity;
    }
    case 'ellipse': {
      const c = pos.get(e.c);
      if (!c || dist(p, c) > Math.max(e.r1, e.r2) + lim) return Infinity;
      return polyDist(p, ellipsePoints(c, e.r1, e.r2, e.rot, 72), true);
    }
    case 'spline': {
      const pts = e.pts.map((id) => pos.get(id)).filter((q): q is V2 => !!q);
      if (pts.length < 2) return Infinity;
      return polyDist(p, splineSample(splinePoles(pts, e.tangents ?? [])), false);
    }
    case 'text': {
      const polys = outline?.(e);
      if (!polys) return Infinity;
      return Math.min(Infinity, ...polys.map((poly) => polyDist(p, poly, false)));
    }
    default:
      return Infinity;
  }
}
