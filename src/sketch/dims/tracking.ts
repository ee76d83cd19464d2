// Tracking from the last shape: before the next shape's first point, a typed distance (and
// angle) from the tracking reference places that point, and once the shape exists the distance
// becomes a dimension from the reference, with horizontal or vertical when it runs along an axis.
import type { SketchData, SkConstraint, V2 } from '../../model/types';
import { dist, SketchIndex } from '../snap/geom';
import type { NewId } from '../snap/pointAt';
import { trySolve } from './add';

/** The point id among `ids` nearest to p. */
export function nearestPointId(sketch: SketchData, ids: readonly string[], p: V2): string | null {
  const ix = new SketchIndex(sketch);
  let best: string | null = null;
  let bd = Infinity;
  for (const id of ids) {
    const q = ix.pos(id);
    if (q && dist(p, q) < bd) {
      bd = dist(p, q);
      best = id;
    }
  }
  return best;
}

/**
 * Dimensions the tracked placement: a "distance" from the reference to the shape's point nearest
 * the placed position, with "horizontal" or "vertical" between the two when the placement was
 * exactly along an axis; the distance alone when that pair cannot be solved; else nothing.
 */
export function trackingDims(
  sketch: SketchData,
  refId: string,
  shapePoints: readonly string[],
  placed: V2,
  length: number,
  mk: NewId,
): SketchData {
  const ix = new SketchIndex(sketch);
  const ref = ix.pos(refId);
  const to = nearestPointId(
    sketch,
    shapePoints.filter((id) => id !== refId),
    placed,
  );
  if (!ref || !to) return sketch;
  const d: SkConstraint = { id: mk('d'), kind: 'distance', refs: [refId, to], value: length };
  const dx = Math.abs(placed[0] - ref[0]);
  const dy = Math.abs(placed[1] - ref[1]);
  const size = Math.max(dx, dy);
  const axis = size > 0 && dy / size < 1e-9 ? 'horizontal' : size > 0 && dx / size < 1e-9 ? 'vertical' : null;
  if (axis) {
    const pair = trySolve(sketch, [d, { id: mk('c'), kind: axis, refs: [refId, to] }]);
    if (pair) return pair;
  }
  return trySolve(sketch, [d]) ?? sketch;
}
