// Projection of model and 3D-sketch geometry into the sketch: points, straight edges, circles and
// arcs become fixed geometry at their projected places, anything else a spline through fixed points.
import type { V2 } from '../../model/types';
import { add, circum, cross, dist, dot, fitCircle, mul, sub, tidy, unit } from './geom';
import type { SketchWork } from './work';

/** A fixed point at `p` (rounded), reusing a fixed point lying within 1e-5. */
export function fixedPoint(w: SketchWork, p: V2): string {
  const q: V2 = [tidy(p[0]), tidy(p[1])];
  const near = w.sk.points.find((s) => (s.fixed || s.id === 'o') && dist([s.x, s.y], q) < 1e-5);
  return near ? near.id : w.addPoint(q, true);
}

/**
 * A projected point with a point entity on it. Only fixed points are reused: a free point that
 * happens to lie there would tie the projection to geometry that moves.
 */
export function projectPoint(w: SketchWork, p: V2): boolean {
  const id = fixedPoint(w, p);
  if (!w.sk.entities.some((e) => e.kind === 'point' && e.p === id)) {
    w.sk.entities.push({ id: w.mk('pt'), kind: 'point', p: id });
  }
  return true;
}

function edgeOn(w: SketchWork, pts: V2[], centre?: V2, radius?: number): boolean {
  const first = pts[0];
  const far = pts.reduce((a, b) => (dist(b, first) > dist(a, first) ? b : a));
  const d = unit(sub(far, first));
  let a: V2;
  let b: V2;
  if (centre && radius !== undefined) {
    const c0 = dot(sub(centre, first), d);
    const base = add(first, mul(d, c0));
    a = add(base, mul(d, -radius));
    b = add(base, mul(d, radius));
  } else {
    const ts = pts.map((p) => dot(sub(p, first), d));
    a = add(first, mul(d, Math.min(...ts)));
    b = add(first, mul(d, Math.max(...ts)));
  }
  if (dist(a, b) < 1e-6) return false;
  w.sk.entities.push({ id: w.mk('l'), kind: 'line', p1: fixedPoint(w, a), p2: fixedPoint(w, b) });
  if (centre) w.sk.entities.push({ id: w.mk('pt'), kind: 'point', p: fixedPoint(w, centre), center: true });
  return true;
}

function straight(pts: V2[]): boolean {
  const first = pts[0];
  const far = pts.reduce((a, b) => (dist(b, first) > dist(a, first) ? b : a));
  if (dist(far, first) <= 1e-6) return false;
  const d = unit(sub(far, first));
  return pts.every((p) => Math.abs(cross(d, sub(p, first))) <= 1e-4);
}

export function project(w: SketchWork, pts: V2[], centre?: V2, radius?: number): boolean {
  if (pts.length < 2) return false;
  const n = pts.length;
  const closed = n > 3 && dist(pts[0], pts[n - 1]) < 1e-4;
  if (straight(pts)) return edgeOn(w, pts, centre, radius);
  const ring = closed ? pts.slice(0, -1) : pts;
  const m = ring.length;
  const seed = closed
    ? circum(ring[0], ring[Math.floor(m / 3)], ring[Math.floor((2 * m) / 3)])
    : circum(pts[0], pts[Math.floor(n / 2)], pts[n - 1]);
  if (seed && n >= 3) {
    const c = fitCircle(ring, seed);
    const r = tidy(ring.reduce((s, p) => s + dist(p, c), 0) / m);
    const tol = Math.max(1e-3, r * 1e-3);
    if (r > 0 && ring.every((p) => Math.abs(dist(p, c) - r) <= tol)) {
      const cid = fixedPoint(w, c);
      if (closed) {
        w.sk.entities.push({ id: w.mk('ci'), kind: 'circle', c: cid, r });
      } else {
        const first = pts[0];
        const last = pts[n - 1];
        const mid = pts[Math.floor(n / 2)];
        // (mid − first) × (last − first) > 0: first → mid → last turns counter-clockwise
        const ccw = cross(sub(mid, first), sub(last, first)) > 0;
        const [s, e] = ccw ? [first, last] : [last, first];
        w.sk.entities.push({ id: w.mk('a'), kind: 'arc', c: cid, p1: fixedPoint(w, s), p2: fixedPoint(w, e) });
      }
      return true;
    }
  }
  const k = Math.max(1, Math.floor(n / 12));
  const chosen: V2[] = [];
  for (let i = 0; i < n; i += k) chosen.push(pts[i]);
  if (chosen[chosen.length - 1] !== pts[n - 1]) chosen.push(pts[n - 1]);
  w.sk.entities.push({ id: w.mk('sp'), kind: 'spline', pts: chosen.map((p) => fixedPoint(w, p)) });
  return true;
}
