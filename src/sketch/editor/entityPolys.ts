// Polylines of the sketch entities that are not lines or round curves, as the editor draws them:
// an ellipse as a closed ring, a spline through its fit points (with its tangent handles), and a
// text as the closed outlines of its letters once the font has loaded.
import type { SkEntity, V2 } from '../../model/types';
import { ellipsePoints } from '../../model/curves/sampling';
import type { SketchIndex } from '../snap/geom';
import { splinePoles, splineSample } from '../../model/curves/spline';
import { textContours } from '../../model/curves/text';

const closedRing = (pts: V2[]): V2[] => (pts.length ? [...pts, pts[0]] : pts);

/** The polylines of an ellipse, spline or text entity; null for the other kinds. */
export function entityPolys(e: SkEntity, ix: SketchIndex): V2[][] | null {
  if (e.kind === 'ellipse') {
    const c = ix.pos(e.c);
    return c ? [closedRing(ellipsePoints(c, e.r1, e.r2, e.rot, 72))] : [];
  }
  if (e.kind === 'spline') {
    const pts = e.pts.map((id) => ix.pos(id)).filter((q): q is V2 => !!q);
    if (pts.length < 2) return [];
    return [splineSample(splinePoles(pts, e.tangents ?? []), 12)];
  }
  if (e.kind === 'text') {
    const at = ix.pos(e.p);
    return at ? textContours(e.text, e.size, at).map(closedRing) : [];
  }
  return null;
}
