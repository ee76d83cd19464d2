// Snapping 3D sketch segments to the world axes: a segment within 3° of an axis gets that axis.
import type { C3, V3 } from '../../model/types';
import { segLength } from './residuals';

const AXES = ['axisX', 'axisY', 'axisZ'] as const;
const LIMIT = Math.cos((3 * Math.PI) / 180);

/** The constraint list with an axis constraint added to every unconstrained segment lying along an axis. */
export function autoConstrain3d(
  points: readonly V3[],
  constraints: readonly C3[],
  mk: (prefix: string) => string,
): C3[] {
  const out = [...constraints];
  for (let i = 0; i + 1 < points.length; i++) {
    if (constraints.some((c) => c.a === i && (AXES as readonly string[]).includes(c.kind))) continue;
    const l = segLength(points, i);
    if (!(l > 0)) continue;
    const k = [0, 1, 2].find((j) => Math.abs(points[i + 1][j] - points[i][j]) / l > LIMIT);
    if (k !== undefined) out.push({ id: mk('c3'), kind: AXES[k], a: i });
  }
  return out;
}
