// Circle fitting of projected polylines: the circumcentre of three points as a start, then a
// least-squares refinement of the centre, and the rounding of values that sit a hair's breadth
// from a multiple of 1e-4 (so 50.0000003 reads 50).
import type { V2 } from '../../model/types';

/** A value within 1e-5 of a multiple of 1e-4 becomes that multiple. */
export function tidy(v: number): number {
  const r = Math.round(v * 1e4) / 1e4;
  return Math.abs(v - r) < 1e-5 ? r : v;
}

export const tidy2 = (p: V2): V2 => [tidy(p[0]), tidy(p[1])];

/** The circumcentre of three points, or null when they are (nearly) collinear. */
export function circum(a: V2, b: V2, c: V2): V2 | null {
  const det = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
  if (Math.abs(det) < 1e-12) return null;
  const a2 = a[0] * a[0] + a[1] * a[1];
  const b2 = b[0] * b[0] + b[1] * b[1];
  const c2 = c[0] * c[0] + c[1] * c[1];
  return [
    (a2 * (b[1] - c[1]) + b2 * (c[1] - a[1]) + c2 * (a[1] - b[1])) / det,
    (a2 * (c[0] - b[0]) + b2 * (a[0] - c[0]) + c2 * (b[0] - a[0])) / det,
  ];
}

const meanDist = (pts: readonly V2[], c: V2) =>
  pts.reduce((s, p) => s + Math.hypot(p[0] - c[0], p[1] - c[1]), 0) / pts.length;

/** Least-squares circle centre from a start: Gauss-Newton on the radial residuals; tidied. */
export function fitCircle(pts: readonly V2[], start: V2): V2 {
  const c: V2 = [start[0], start[1]];
  for (let it = 0; it < 20; it++) {
    const R = meanDist(pts, c);
    let a11 = 0;
    let a12 = 0;
    let a22 = 0;
    let g1 = 0;
    let g2 = 0;
    for (const p of pts) {
      const dx = c[0] - p[0];
      const dy = c[1] - p[1];
      const d = Math.hypot(dx, dy) || 1e-300;
      const jx = dx / d;
      const jy = dy / d;
      const r = d - R;
      a11 += jx * jx;
      a12 += jx * jy;
      a22 += jy * jy;
      g1 += jx * r;
      g2 += jy * r;
    }
    const det = a11 * a22 - a12 * a12;
    if (Math.abs(det) < 1e-18) break;
    const sx = -(a22 * g1 - a12 * g2) / det;
    const sy = -(a11 * g2 - a12 * g1) / det;
    c[0] += sx;
    c[1] += sy;
    if (Math.hypot(sx, sy) < 1e-12) break;
  }
  return tidy2(c);
}

/**
 * The circle a curved polyline of at least 4 points lies on: started from the circle through
 * the first point and the points at one and two thirds, radius the mean distance, accepted when
 * every point is within max(1e-3, r·1e-3) of it.
 */
export function circleOf(pts: readonly V2[], closed: boolean): { c: V2; r: number } | null {
  if (pts.length < 4) return null;
  const n = pts.length;
  const start = circum(pts[0], pts[Math.floor(n / 3)], pts[Math.floor((2 * n) / 3)]);
  if (!start) return null;
  const use = closed ? pts.slice(0, n - 1) : pts;
  const c = fitCircle(use, start);
  const r = tidy(meanDist(use, c));
  const lim = Math.max(1e-3, r * 1e-3);
  for (const p of pts) if (Math.abs(Math.hypot(p[0] - c[0], p[1] - c[1]) - r) > lim) return null;
  return { c, r };
}
