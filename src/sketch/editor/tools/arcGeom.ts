// The geometry of the arc tools: the circle through three points, the arc stored counter-clockwise
// from three clicks, the tangent arc leaving a curve's end, the direction in which a line or arc
// leaves one of its ends, and the free ends an arc may continue from.
import type { SketchData, V2 } from '../../../model/types';
import { add2, cross2, dist, dot2, mul2, SketchIndex, sub2 } from '../../snap/geom';

/** The circle through three points; null when they are collinear or two coincide. */
export function circleThrough(a: V2, b: V2, c: V2): { c: V2; r: number } | null {
  const ab = sub2(b, a);
  const ac = sub2(c, a);
  const den = 2 * cross2(ab, ac);
  const scale = Math.hypot(ab[0], ab[1]) * Math.hypot(ac[0], ac[1]);
  if (scale < 1e-18 || Math.abs(den) <= 1e-9 * scale) return null;
  const b2 = dot2(ab, ab);
  const c2 = dot2(ac, ac);
  const centre: V2 = [a[0] + (ac[1] * b2 - ab[1] * c2) / den, a[1] + (ab[0] * c2 - ac[0] * b2) / den];
  return { c: centre, r: dist(centre, a) };
}

/** A counter-clockwise arc: centre, start and end positions, and whether the clicks were swapped. */
export interface ArcPlan {
  c: V2;
  from: V2;
  to: V2;
  /** true when the arc runs from the second click to the first */
  reversed: boolean;
}

/** The arc from `start` to `end` through `third`; null when the three are collinear. */
export function threePointArc(start: V2, end: V2, third: V2): ArcPlan | null {
  const circ = circleThrough(start, end, third);
  if (!circ || dist(start, end) < 1e-6) return null;
  const forward = cross2(sub2(end, start), sub2(third, start)) < 0;
  return forward
    ? { c: circ.c, from: start, to: end, reversed: false }
    : { c: circ.c, from: end, to: start, reversed: true };
}

/** The arc leaving s along unit direction t and ending at e; null when e lies on that tangent. */
export function tangentArc(s: V2, t: V2, e: V2): ArcPlan | null {
  const n: V2 = [-t[1], t[0]];
  const d = sub2(e, s);
  const den = 2 * dot2(d, n);
  if (Math.abs(den) < 1e-9 || dist(s, e) < 1e-6) return null;
  const k = dot2(d, d) / den;
  const c = add2(s, mul2(n, k));
  return k > 0 ? { c, from: s, to: e, reversed: false } : { c, from: e, to: s, reversed: true };
}

const unit = (v: V2): V2 | null => {
  const l = Math.hypot(v[0], v[1]);
  return l < 1e-12 ? null : [v[0] / l, v[1] / l];
};

/**
 * The unit direction in which a curve leaves point `at` when drawing goes on from there: a line
 * from its other end towards `at`; an arc counter-clockwise at its `p2`, clockwise at its `p1`.
 */
export function leavingDir(sketch: SketchData, ent: string, at: string): V2 | null {
  const ix = new SketchIndex(sketch);
  const e = ix.entities.get(ent);
  const p = ix.pos(at);
  if (!e || !p) return null;
  if (e.kind === 'line') {
    const other = ix.pos(e.p1 === at ? e.p2 : e.p1);
    return other ? unit(sub2(p, other)) : null;
  }
  if (e.kind === 'arc' && (e.p1 === at || e.p2 === at)) {
    const c = ix.pos(e.c);
    if (!c) return null;
    const r = sub2(p, c);
    const ccw: V2 = [-r[1], r[0]];
    return unit(e.p2 === at ? ccw : mul2(ccw, -1));
  }
  return null;
}

/** The non-construction lines, arcs and splines that end at point `id`. */
function curvesEndingAt(sketch: SketchData, id: string): SketchData['entities'] {
  return sketch.entities.filter((e) => {
    if (e.construction) return false;
    if (e.kind === 'line' || e.kind === 'arc') return e.p1 === id || e.p2 === id;
    if (e.kind === 'spline') return e.pts[0] === id || e.pts[e.pts.length - 1] === id;
    return false;
  });
}

/** The line or arc of which `id` is a free end (the end of exactly one curve), or null. */
export function freeEndCurve(sketch: SketchData, id: string): string | null {
  const ends = curvesEndingAt(sketch, id);
  return ends.length === 1 && ends[0].kind !== 'spline' ? ends[0].id : null;
}

/** A line or arc that ends at point `id` (not construction first), or null. */
export function curveEndingAt(sketch: SketchData, id: string): string | null {
  const all = sketch.entities.filter((e) => (e.kind === 'line' || e.kind === 'arc') && (e.p1 === id || e.p2 === id));
  return (all.find((e) => !e.construction) ?? all[0])?.id ?? null;
}

/** "tangent" between two round curves: s = +1 when their centres lie farther apart than the larger radius. */
export function roundTangentSign(a: { c: V2; r: number }, b: { c: V2; r: number }): 1 | -1 {
  return dist(a.c, b.c) > Math.max(a.r, b.r) ? 1 : -1;
}
