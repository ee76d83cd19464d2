// A fillet between a line and an arc or between two arcs meeting at a point: the centre is where
// the curves' offsets by the radius cross, choosing the touch points nearest the corner.
import type { SkArc, SkLine, V2 } from '../../model/types';
import { add, cross, crossings, dist, mul, paramOf, sub, unit, type Curve } from './geom';
import type { SketchWork } from './work';

type Bend = SkLine | SkArc;

/** The offsets of a curve's carrier by r: a line moved sideways both ways, a circle grown and shrunk. */
function offsets(cv: Curve, r: number): Curve[] {
  if (cv.kind === 'line') {
    const n = unit([-(cv.b[1] - cv.a[1]), cv.b[0] - cv.a[0]]);
    return [1, -1].map((s) => ({ kind: 'line', a: add(cv.a, mul(n, s * r)), b: add(cv.b, mul(n, s * r)) }));
  }
  const out: Curve[] = [{ kind: 'circle', c: cv.c, r: cv.r + r }];
  if (cv.r - r > 1e-9) out.push({ kind: 'circle', c: cv.c, r: cv.r - r });
  return out;
}

/** Where a circle of centre X touches the curve, or null when that is not strictly inside it. */
function touch(cv: Curve, X: V2, P: V2): V2 | null {
  if (cv.kind === 'line') {
    // parameter measured from the corner towards the far end
    const far = dist(cv.a, P) < dist(cv.b, P) ? cv.b : cv.a;
    const near = far === cv.b ? cv.a : cv.b;
    const t = paramOf({ kind: 'line', a: near, b: far }, X);
    if (!(t > 1e-9 && t < 1 - 1e-9)) return null;
    return add(near, mul(sub(far, near), t));
  }
  if (cv.kind !== 'arc') return null;
  const p = add(cv.c, mul(unit(sub(X, cv.c)), cv.r));
  const u = paramOf(cv, p);
  return u > 1e-9 && u < cv.span - 1e-9 ? p : null;
}

export function filletCurves(w: SketchWork, P: string, r: number): boolean {
  const at = w.at(P);
  let bends = w.sk.entities.filter(
    (e): e is Bend =>
      (e.kind === 'line' || e.kind === 'arc') && [e.p1, e.p2].some((id) => id === P || dist(w.at(id), at) < 1e-6),
  );
  if (bends.length !== 2) bends = bends.filter((e) => !e.construction);
  if (bends.length !== 2 || !(r > 0)) return false;
  const curves = bends.map((b) => w.curve(b)!);
  let best: { X: V2; T1: V2; T2: V2; sum: number } | null = null;
  for (const o1 of offsets(curves[0], r)) {
    for (const o2 of offsets(curves[1], r)) {
      for (const X of crossings(o1, o2, true)) {
        const T1 = touch(curves[0], X, at);
        const T2 = touch(curves[1], X, at);
        if (!T1 || !T2) continue;
        const sum = dist(T1, at) + dist(T2, at);
        if (!best || sum < best.sum) best = { X, T1, T2, sum };
      }
    }
  }
  if (!best) return false;
  // ends that merely coincide with the corner become the corner first
  for (const b of bends) {
    if (b.p1 !== P && dist(w.at(b.p1), at) < 1e-6) w.mergePoints(P, b.p1);
    else if (b.p2 !== P && dist(w.at(b.p2), at) < 1e-6) w.mergePoints(P, b.p2);
  }
  const live = bends.map((b) => w.entity(b.id) as Bend);
  const t1 = w.addPoint(best.T1);
  const t2 = w.addPoint(best.T2);
  const cx = w.addPoint(best.X);
  live.forEach((b, i) => {
    const id = i === 0 ? t1 : t2;
    if (b.p1 === P) b.p1 = id;
    else if (b.p2 === P) b.p2 = id;
  });
  for (const c of w.sk.constraints) {
    if (c.kind !== 'coincident' && c.refs.includes(P)) c.refs = c.refs.map((x) => (x === P ? t1 : x));
  }
  const ccw = cross(sub(best.T1, best.X), sub(best.T2, best.X)) > 0;
  const arcId = w.mk('a');
  w.sk.entities.push({ id: arcId, kind: 'arc', c: cx, p1: ccw ? t1 : t2, p2: ccw ? t2 : t1 });
  const X = best.X;
  live.forEach((b, i) => {
    const cv = curves[i];
    if (cv.kind !== 'arc') {
      w.addConstraint({ kind: 'tangent', refs: [arcId, b.id] });
      return;
    }
    const outside = Math.abs(dist(X, cv.c) - (cv.r + r)) < 1e-6;
    w.addConstraint({ kind: 'tangent', refs: [arcId, b.id], s: outside ? 1 : -1 });
  });
  w.addConstraint({ kind: 'radius', refs: [arcId], value: r });
  w.clean();
  return true;
}
