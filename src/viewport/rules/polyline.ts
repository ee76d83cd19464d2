// Shapes read from an edge's polyline (3 values per point): is it a straight line, and is it a
// circle. The display meshes are single precision, so both tests allow a little noise, but no more
// than a real bow or a real ellipse shows.
import { add, cross, dot, len, normalize, scale, sub } from '../../model/vec';
import type { V3 } from '../../model/types';

export const pointCount = (poly: ArrayLike<number>): number => Math.floor(poly.length / 3);
export const pointOf = (poly: ArrayLike<number>, i: number): V3 => [poly[3 * i], poly[3 * i + 1], poly[3 * i + 2]];

/** How far an inner point may lie off the chord of a straight edge. */
export const STRAIGHT_TOLERANCE = 0.001;

/**
 * The chord of an edge that is straight, from its first to its last point; null for a curved
 * edge, a closed one or one of fewer than two points.
 */
export function chordOfEdge(poly: ArrayLike<number>): { origin: V3; dir: V3 } | null {
  const n = pointCount(poly);
  if (n < 2) return null;
  const a = pointOf(poly, 0);
  const d = sub(pointOf(poly, n - 1), a);
  const l = len(d);
  if (l < 1e-9) return null;
  const u = scale(d, 1 / l);
  for (let i = 1; i < n - 1; i++) {
    const w = sub(pointOf(poly, i), a);
    if (len(sub(w, scale(u, dot(w, u)))) > STRAIGHT_TOLERANCE) return null;
  }
  return { origin: a, dir: d };
}

/**
 * The circle an edge lies on: through its points 0, n/3 and 2n/3, when every point keeps to the
 * radius within max(0.001, 0.2 %); null for fewer than 4 points or any other curve.
 */
export function circleOfEdge(poly: ArrayLike<number>): { centre: V3; normal: V3 } | null {
  const n = pointCount(poly);
  if (n < 4) return null;
  const p0 = pointOf(poly, 0);
  const a = sub(pointOf(poly, Math.floor(n / 3)), p0);
  const b = sub(pointOf(poly, Math.floor((2 * n) / 3)), p0);
  const c = cross(a, b);
  const c2 = dot(c, c);
  if (c2 < 1e-12) return null;
  const centre = add(p0, scale(cross(sub(scale(b, dot(a, a)), scale(a, dot(b, b))), c), 1 / (2 * c2)));
  const r = len(sub(p0, centre));
  const tol = Math.max(0.001, 0.002 * r);
  for (let i = 0; i < n; i++) if (Math.abs(len(sub(pointOf(poly, i), centre)) - r) > tol) return null;
  return { centre, normal: normalize(c) };
}
