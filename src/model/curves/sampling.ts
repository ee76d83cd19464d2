// Polygon helpers and the sampling of curves into points, shared by profile detection, picking
// and drawing: arcs, their middles, ellipses and fit-point splines.
import type { V2 } from '../types';
import { splinePoles, splineSample } from './spline';

/** Shoelace area, positive counter-clockwise. */
export function signedArea(poly: readonly V2[]): number {
  let s = 0;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) s += poly[j][0] * poly[i][1] - poly[i][0] * poly[j][1];
  return s / 2;
}

/** Even-odd crossing test. */
export function pointInPoly(p: V2, poly: readonly V2[]): boolean {
  let inside = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const [xi, yi] = poly[i];
    const [xj, yj] = poly[j];
    if (yi > p[1] !== yj > p[1] && p[0] < ((xj - xi) * (p[1] - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

/** n + 1 points counter-clockwise from a to b about c; a = b gives a full turn. */
export function arcPoints(c: V2, a: V2, b: V2, n = 24): V2[] {
  const r = Math.hypot(a[0] - c[0], a[1] - c[1]);
  const a0 = Math.atan2(a[1] - c[1], a[0] - c[0]);
  let a1 = Math.atan2(b[1] - c[1], b[0] - c[0]);
  while (a1 <= a0 + 1e-12) a1 += 2 * Math.PI;
  const out: V2[] = [];
  for (let i = 0; i <= n; i++) {
    const t = a0 + ((a1 - a0) * i) / n;
    out.push([c[0] + r * Math.cos(t), c[1] + r * Math.sin(t)]);
  }
  return out;
}

/** The middle of the arc from a to b about c. */
export function arcMid(c: V2, a: V2, b: V2): V2 {
  return arcPoints(c, a, b, 2)[1];
}

/** n points of the closed ellipse, the first not repeated. */
export function ellipsePoints(c: V2, r1: number, r2: number, rot: number, n = 72): V2[] {
  const cr = Math.cos(rot);
  const sr = Math.sin(rot);
  const out: V2[] = [];
  for (let i = 0; i < n; i++) {
    const t = (2 * Math.PI * i) / n;
    const x = r1 * Math.cos(t);
    const y = r2 * Math.sin(t);
    out.push([c[0] + x * cr - y * sr, c[1] + x * sr + y * cr]);
  }
  return out;
}

/** The spline through the points (no handles), `per` samples per span plus the last point. */
export function splinePoints(pts: readonly V2[], per = 12): V2[] {
  if (pts.length < 3) return pts.map((p): V2 => [p[0], p[1]]);
  return splineSample(splinePoles(pts), per);
}
