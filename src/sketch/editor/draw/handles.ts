// The tangent handles a spline shows while it, or one of its fit points, is selected with the
// Select tool: at every fit point a line through the point to the handle end and its mirror end.
// A handle the user set is drawn green, a free one (the spline's own tangent) grey.
import type { SketchData, V2 } from '../../../model/types';
import { handleEnd, splineDerivatives } from '../../../model/curves/spline';

export const HANDLE_SET = 0x34c759;
export const HANDLE_FREE = 0x9aa0aa;
export const HANDLE_LINE_PX = 1.4;
export const HANDLE_DIAMOND_PX = 4.5;

export interface Handle {
  /** the spline and the index of the fit point in its `pts` */
  spline: string;
  index: number;
  at: V2;
  /** the handle end and its mirror */
  ends: [V2, V2];
  set: boolean;
}

/** The handles to show for the selection. */
export function shownHandles(s: SketchData, selected: ReadonlySet<string>): Handle[] {
  const out: Handle[] = [];
  for (const e of s.entities) {
    if (e.kind !== 'spline') continue;
    if (!selected.has(e.id) && !e.pts.some((id) => selected.has(id))) continue;
    const pts = e.pts.map((id) => s.points.find((q) => q.id === id)).map((q): V2 | null => (q ? [q.x, q.y] : null));
    if (pts.length < 2 || pts.some((q) => !q)) continue;
    const fit = pts as V2[];
    const ders = splineDerivatives(fit, e.tangents ?? []);
    fit.forEach((p, i) => {
      const end = handleEnd(fit, ders, i);
      out.push({
        spline: e.id,
        index: i,
        at: p,
        ends: [end, [2 * p[0] - end[0], 2 * p[1] - end[1]]],
        set: !!e.tangents?.[i],
      });
    });
  }
  return out;
}
