// Open ends: the free ends of the sketch's open curves (non-construction lines, arcs and open
// splines), the places where a profile is not yet closed. An end is closed when it lies on
// another non-construction curve: on a line segment, on a circle or an arc's circle, or at a
// spline's fit point. The marks show only when the sketch holds at least two separate open pieces
// (curves joined end to curve count as one piece): a single line, or one chain being drawn, is
// obviously open and stays unmarked, while two pieces that ought to meet show where they do not.
import type { SketchData, SkEntity, V2 } from '../../../model/types';
import { footOnSegment, SketchIndex, dist } from '../../snap/geom';
import { isClosedSpline } from '../../../model/curves/spline';

const ON = 1e-4;

interface Curve {
  id: string;
  /** the ends of an open curve; none for closed ones */
  ends: V2[];
  /** whether p lies on the curve */
  onIt: (p: V2) => boolean;
  /** its bounding box grown by the tolerance: x0, y0, x1, y1 */
  box: [number, number, number, number];
}

function boxOf(pts: readonly V2[], grow: number): Curve['box'] {
  const xs = pts.map((p) => p[0]);
  const ys = pts.map((p) => p[1]);
  return [Math.min(...xs) - grow, Math.min(...ys) - grow, Math.max(...xs) + grow, Math.max(...ys) + grow];
}

const inBox = (p: V2, b: Curve['box']): boolean => p[0] >= b[0] && p[0] <= b[2] && p[1] >= b[1] && p[1] <= b[3];

function curveOf(ix: SketchIndex, e: SkEntity): Curve | null {
  if (e.construction) return null;
  if (e.kind === 'line') {
    const l = ix.line(e.id);
    if (!l) return null;
    return {
      id: e.id,
      ends: [l[0], l[1]],
      onIt: (p) => dist(p, footOnSegment(p, l[0], l[1]).q) <= ON,
      box: boxOf(l, ON),
    };
  }
  if (e.kind === 'circle' || e.kind === 'arc') {
    const rd = ix.round(e.id);
    if (!rd) return null;
    return {
      id: e.id,
      ends: rd.arc ? [rd.arc[0], rd.arc[1]] : [],
      onIt: (p) => Math.abs(dist(p, rd.c) - rd.r) <= ON,
      box: boxOf([rd.c], rd.r + ON),
    };
  }
  if (e.kind === 'spline') {
    const pts = e.pts.map((id) => ix.pos(id)).filter((p): p is V2 => p !== null);
    if (pts.length < 2) return null;
    const closed = isClosedSpline(pts);
    return {
      id: e.id,
      ends: closed ? [] : [pts[0], pts[pts.length - 1]],
      onIt: (p) => pts.some((q) => dist(p, q) <= ON),
      box: boxOf(pts, ON),
    };
  }
  return null;
}

/** The open ends to mark, each once, or none when fewer than two open pieces exist. */
export function openEnds(sketch: SketchData): V2[] {
  const ix = new SketchIndex(sketch);
  const curves = sketch.entities.map((e) => curveOf(ix, e)).filter((c): c is Curve => c !== null);
  const parent = curves.map((_, i) => i);
  const root = (i: number): number => (parent[i] === i ? i : (parent[i] = root(parent[i])));
  const open: { p: V2; piece: number }[] = [];
  curves.forEach((c, i) => {
    for (const end of c.ends) {
      let joined = false;
      curves.forEach((o, j) => {
        if (j === i || !inBox(end, o.box) || !o.onIt(end)) return;
        joined = true;
        parent[root(i)] = root(j);
      });
      if (!joined) open.push({ p: end, piece: i });
    }
  });
  const pieces = new Set(open.map((o) => root(o.piece)));
  if (pieces.size < 2) return [];
  const out: V2[] = [];
  for (const { p } of open) if (!out.some((q) => dist(p, q) <= ON)) out.push(p);
  return out;
}
