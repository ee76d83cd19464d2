// The circle a part edge lies on, found as projection finds it: the circumcentre of three of its
// points as a start, a least-squares centre, and values a hair's breadth from a multiple of 1e-4
// rounded onto it.
import type { V2 } from '../../model/types';
import { circum, fitCircle, tidy } from '../ops/geom';

export { tidy };

export const tidy2 = (p: V2): V2 => [tidy(p[0]), tidy(p[1])];

const meanDist = (pts: readonly V2[], c: V2) =>
  pts.reduce((s, p) => s + Math.hypot(p[0] - c[0], p[1] - c[1]), 0) / pts.length;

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
  const c = fitCircle([...use], start);
  const r = tidy(meanDist(use, c));
  const lim = Math.max(1e-3, r * 1e-3);
  for (const p of pts) if (Math.abs(Math.hypot(p[0] - c[0], p[1] - c[1]) - r) > lim) return null;
  return { c, r };
}
