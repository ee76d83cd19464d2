// What a dimension measures in the sketch as it stands: lengths in millimetres, angles in
// degrees. Driven dimensions show it, previews read it, and a new dimension starts from it.
import type { SketchData, SkConstraint, V2 } from '../../model/types';
import { angleDeg, cross2, dist, distToLine, dot2, SketchIndex, sub2 } from '../snap/geom';

/** The position a reference stands for: a point, or the centre of a circle, arc or ellipse, or a point entity's point. */
export function centreOf(ix: SketchIndex, id: string): V2 | null {
  const p = ix.pos(id);
  if (p) return p;
  const e = ix.entities.get(id);
  if (!e) return null;
  if (e.kind === 'circle' || e.kind === 'arc' || e.kind === 'ellipse') return ix.pos(e.c);
  if (e.kind === 'point' || e.kind === 'text') return ix.pos(e.p);
  return null;
}

/** The signed angle in degrees from line a to line b, in (−180, 180]. */
export function lineAngle(a: [V2, V2], b: [V2, V2]): number {
  const u = sub2(a[1], a[0]);
  const w = sub2(b[1], b[0]);
  return (Math.atan2(cross2(u, w), dot2(u, w)) * 180) / Math.PI;
}

/** The measured value of a dimension, or null when its references are missing. */
export function measure(sketch: SketchData, c: SkConstraint, ix = new SketchIndex(sketch)): number | null {
  const [A = '', B = ''] = c.refs;
  switch (c.kind) {
    case 'radius':
    case 'diameter': {
      const rd = ix.round(A);
      return rd ? (c.kind === 'diameter' ? 2 : 1) * rd.r : null;
    }
    case 'angle': {
      const la = ix.line(A);
      if (!la) return null;
      if (c.refs.length < 2) return angleDeg(sub2(la[1], la[0]));
      const lb = ix.line(B);
      return lb ? Math.abs(lineAngle(la, lb)) : null;
    }
    case 'hDistance':
    case 'vDistance': {
      const a = centreOf(ix, A);
      const b = centreOf(ix, B);
      if (!a || !b) return null;
      return Math.abs(c.kind === 'hDistance' ? b[0] - a[0] : b[1] - a[1]);
    }
    case 'distance': {
      const la = ix.line(A);
      if (la && c.refs.length < 2) return dist(la[0], la[1]);
      const lb = ix.line(B);
      if (lb) {
        const p = centreOf(ix, A);
        return p ? distToLine(p, lb[0], lb[1]) : null;
      }
      if (la) {
        const p = centreOf(ix, B);
        return p ? distToLine(p, la[0], la[1]) : null;
      }
      const a = centreOf(ix, A);
      const b = centreOf(ix, B);
      return a && b ? dist(a, b) : null;
    }
    default:
      return null;
  }
}
