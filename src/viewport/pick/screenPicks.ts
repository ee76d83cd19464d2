// Picks decided on the screen: 3D sketch points and segments, work axes. They work on projected
// points only, so they can be checked with any projection.
import { distToStretch, type ScreenPoint } from './ray';

/** Projects a world point to host pixels; none when it lies outside the camera's depth range. */
export type Project<P> = (p: P) => ScreenPoint | null;

export interface PolyPick {
  /** index of the polyline */
  poly: number;
  /** segment index */
  segment: number;
  /** fraction along the segment */
  t: number;
  /** index of the point when a point was hit */
  vertex?: number;
}

/**
 * The nearest polyline point within `tol + 3` pixels (its segment is min(i, n - 2), never below 0),
 * else the nearest segment within `tol` pixels with the cursor's fraction along it.
 */
export function nearestPolyline<P>(
  polys: readonly (readonly P[])[],
  project: Project<P>,
  cursor: ScreenPoint,
  tol: number,
): PolyPick | null {
  let best: PolyPick | null = null;
  let bestDist = tol + 3;
  const screens = polys.map((pts) => pts.map(project));
  screens.forEach((pts, poly) =>
    pts.forEach((s, i) => {
      if (!s) return;
      const d = Math.hypot(s.x - cursor.x, s.y - cursor.y);
      if (d <= bestDist) {
        bestDist = d;
        best = { poly, segment: Math.max(0, Math.min(i, pts.length - 2)), t: i < pts.length - 1 ? 0 : 1, vertex: i };
      }
    }),
  );
  if (best) return best;
  bestDist = tol;
  screens.forEach((pts, poly) => {
    for (let i = 0; i + 1 < pts.length; i++) {
      const a = pts[i];
      const b = pts[i + 1];
      if (!a || !b) continue;
      const { dist, t } = distToStretch(cursor, a, b);
      if (dist <= bestDist) {
        bestDist = dist;
        best = { poly, segment: i, t };
      }
    }
  });
  return best;
}

/** The nearest stretch (two projected ends each) within `tol` pixels. */
export function nearestStretch<P>(
  stretches: readonly (readonly [P, P])[],
  project: Project<P>,
  cursor: ScreenPoint,
  tol: number,
): number | null {
  let best: number | null = null;
  let bestDist = tol;
  stretches.forEach(([p, q], i) => {
    const a = project(p);
    const b = project(q);
    if (!a || !b) return;
    const { dist } = distToStretch(cursor, a, b);
    if (dist <= bestDist) {
      bestDist = dist;
      best = i;
    }
  });
  return best;
}

/** True when the point lies inside the (convex or not) quadrilateral. */
export function insideQuad(p: ScreenPoint, quad: readonly ScreenPoint[]): boolean {
  let inside = false;
  for (let i = 0, j = quad.length - 1; i < quad.length; j = i++) {
    const a = quad[i];
    const b = quad[j];
    if (a.y > p.y !== b.y > p.y && p.x < ((b.x - a.x) * (p.y - a.y)) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
