// Where the assembly's parts are on an assembly drawing's sheet: a part point placed by its
// occurrence and taken into a view's 2D frame and onto the sheet, the anchors of balloons, and the
// points of an occurrence's edges that a view shows (those lying on a drawn line of the view).
import { dot, toSheet, viewBox, viewCenter, ydirOf } from '../../drawing/geom';
import type { LineTable } from '../../drawing/store';
import type { ViewLine } from '../../model/report';
import type { DrawingSheet, DrawingView, V2, V3 } from '../../model/types';
import { toWorld } from '../mat4';
import type { AsmDoc, CompResult, Occurrence } from '../types';

export type Balloon = NonNullable<DrawingSheet['balloons']>[number];

/** A part point of an occurrence, where the view draws it on the sheet. */
export function sheetPoint(view: DrawingView, lines: readonly ViewLine[], occ: Occurrence, p: readonly number[]): V2 {
  const w = toWorld(occ.T, p);
  return toSheet(view, viewCenter(lines), [dot(w, view.xdir), dot(w, ydirOf(view))]);
}

/** The sheet point a balloon's leader starts from; none when its view, occurrence or lines are gone. */
export function balloonAnchor(sheet: DrawingSheet, lines: LineTable, doc: AsmDoc, b: Balloon): V2 | null {
  const view = sheet.views.find((v) => v.id === b.view);
  const occ = doc.occurrences.find((o) => o.id === b.occ);
  const own = view && lines[view.id];
  if (!view || !occ || !own?.length) return null;
  return sheetPoint(view, own, occ, b.p);
}

/** A sampled edge point of an occurrence that the view shows: in part coordinates and on the sheet. */
export interface SeenPoint {
  p: V3;
  at: V2;
}

// fractions of an edge's length: away from its ends, where it meets other edges (its own and other
// parts'), so that a straight edge of two points still gives points inside it
const SAMPLES = [0.5, 0.25, 0.75];
// hidden, section boundary and bend lines do not show a part's own edge
const NOT_SEEN = new Set([3, 4, 5]);

/** The point `f` of the way along an edge polyline (flat x, y, z triples), by length. */
function pointAlong(edge: Float32Array, count: number, f: number): V3 {
  let total = 0;
  for (let i = 1; i < count; i++) total += segmentLength(edge, i);
  let left = f * total;
  for (let i = 1; i < count; i++) {
    const len = segmentLength(edge, i);
    if (len > 0 && (left <= len || i === count - 1)) {
      const t = Math.min(1, left / len);
      const a = 3 * (i - 1);
      return [0, 1, 2].map((k) => edge[a + k] + t * (edge[a + 3 + k] - edge[a + k])) as V3;
    }
    left -= len;
  }
  return [edge[0], edge[1], edge[2]];
}

function segmentLength(edge: Float32Array, i: number): number {
  const a = 3 * (i - 1);
  return Math.hypot(edge[a + 3] - edge[a], edge[a + 4] - edge[a + 1], edge[a + 5] - edge[a + 2]);
}

/** Samples inside every edge polyline of a component's display meshes, in part coordinates. */
export function edgeSamples(result: CompResult | undefined): V3[] {
  const out: V3[] = [];
  for (const mesh of result?.res?.meshes ?? [])
    for (const edge of mesh.edges) {
      const count = Math.floor(edge.length / 3);
      if (count < 2) continue;
      for (const f of SAMPLES) out.push(pointAlong(edge, count, f));
    }
  return out;
}

/** The distance from a point to a polyline (to the point itself when it has one). */
export function distanceToLine(q: V2, pts: readonly V2[]): number {
  let best = Infinity;
  for (let i = 0; i + 1 < pts.length; i++) {
    const [ax, ay] = pts[i];
    const dx = pts[i + 1][0] - ax;
    const dy = pts[i + 1][1] - ay;
    const len2 = dx * dx + dy * dy;
    const t = len2 > 0 ? Math.max(0, Math.min(1, ((q[0] - ax) * dx + (q[1] - ay) * dy) / len2)) : 0;
    best = Math.min(best, Math.hypot(q[0] - ax - t * dx, q[1] - ay - t * dy));
  }
  if (pts.length === 1) best = Math.hypot(q[0] - pts[0][0], q[1] - pts[0][1]);
  return best;
}

/** The sampled points of an occurrence that lie on a drawn line of the view. */
export function seenPoints(
  view: DrawingView,
  lines: readonly ViewLine[],
  occ: Occurrence,
  samples: readonly V3[],
): SeenPoint[] {
  const [x0, y0, x1, y1] = viewBox(lines);
  const tol = Math.max(0.05, 0.002 * Math.hypot(x1 - x0, y1 - y0));
  const shown = lines.filter(([kind]) => !NOT_SEEN.has(kind));
  const c = viewCenter(lines);
  const ydir = ydirOf(view);
  const out: SeenPoint[] = [];
  for (const p of samples) {
    const w = toWorld(occ.T, p);
    const q: V2 = [dot(w, view.xdir), dot(w, ydir)];
    if (shown.some(([, pts]) => distanceToLine(q, pts) <= tol)) out.push({ p, at: toSheet(view, c, q) });
  }
  return out;
}
