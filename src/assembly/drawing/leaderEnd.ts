// Where an Auto Balloon leader ends: on a shown edge point of the part the balloon names, clear of
// every other part's projected edges, so that it never lands on a junction where several parts'
// edges meet (a shared corner, an edge two touching parts have in common). Of the clear points it
// takes the one nearest the middle of the part's shown points.
import { dot, toSheet, viewCenter, ydirOf } from '../../drawing/geom';
import type { ViewLine } from '../../model/report';
import type { DrawingView, V2 } from '../../model/types';
import { toWorld } from '../mat4';
import type { CompResult, Occurrence } from '../types';
import { distanceToLine, type SeenPoint } from './sheetGeometry';

/** How far (sheet mm) a leader's end keeps from other parts' edges where the part allows. */
export const LEADER_CLEARANCE = 1;

/** An occurrence's edge polylines as the view draws them on the sheet (hidden ones included). */
export function sheetEdges(
  view: DrawingView,
  lines: readonly ViewLine[],
  occ: Occurrence,
  result: CompResult | undefined,
): V2[][] {
  const c = viewCenter(lines);
  const ydir = ydirOf(view);
  const out: V2[][] = [];
  for (const mesh of result?.res?.meshes ?? [])
    for (const edge of mesh.edges) {
      const pts: V2[] = [];
      for (let i = 0; i + 2 < edge.length; i += 3) {
        const w = toWorld(occ.T, [edge[i], edge[i + 1], edge[i + 2]]);
        pts.push(toSheet(view, c, [dot(w, view.xdir), dot(w, ydir)]));
      }
      if (pts.length) out.push(pts);
    }
  return out;
}

interface Outline {
  pts: readonly V2[];
  box: readonly [number, number, number, number];
}

function outline(pts: readonly V2[]): Outline {
  const box: [number, number, number, number] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const [x, y] of pts) {
    box[0] = Math.min(box[0], x);
    box[1] = Math.min(box[1], y);
    box[2] = Math.max(box[2], x);
    box[3] = Math.max(box[3], y);
  }
  return { pts, box };
}

/** The distance from `q` to the nearest of `others`, stopping early once it is below `enough`. */
function clearance(q: V2, others: readonly Outline[], enough: number): number {
  let best = Infinity;
  for (const { pts, box } of others) {
    const gap = Math.max(box[0] - q[0], q[0] - box[2], box[1] - q[1], q[1] - box[3], 0);
    if (gap >= best) continue;
    best = Math.min(best, distanceToLine(q, pts));
    if (best < enough) return best;
  }
  return best;
}

/**
 * The shown point of a part its leader ends on: the one nearest the middle of `seen` that lies at
 * least LEADER_CLEARANCE from every polyline of `others` (the other parts' edges on the sheet); when
 * none does, the one farthest from them. None when the part shows no point.
 */
export function leaderEnd(seen: readonly SeenPoint[], others: readonly (readonly V2[])[]): SeenPoint | null {
  if (!seen.length) return null;
  const mean: V2 = [0, 0];
  for (const s of seen) [mean[0], mean[1]] = [mean[0] + s.at[0] / seen.length, mean[1] + s.at[1] / seen.length];
  const near = (s: SeenPoint) => Math.hypot(s.at[0] - mean[0], s.at[1] - mean[1]);
  const byMiddle = [...seen].sort((a, b) => near(a) - near(b));
  const outlines = others.filter((pts) => pts.length).map(outline);
  const clear = byMiddle.find((s) => clearance(s.at, outlines, LEADER_CLEARANCE) >= LEADER_CLEARANCE);
  if (clear) return clear;
  let farthest = { s: byMiddle[0], gap: -1 };
  for (const s of byMiddle) {
    const gap = clearance(s.at, outlines, 0);
    if (gap > farthest.gap) farthest = { s, gap };
  }
  return farthest.s;
}
