// The commands of the work kinds: work plane, work axis, work point and user coordinate system.
// None needs a body or a sketch.
import { offsetPlane, planeFromFace } from '../planes';
import { cross, len } from '../vec';
import type { PlaneDef, V3 } from '../types';
import { selected, type DraftContext } from './context';
import type { KindTables } from './kind';

/** The plane a new work plane starts from: a selected plane, a selected planar face, or the ground. */
function basePlane(ctx: DraftContext): PlaneDef {
  const plane = selected(ctx, 'plane').find((s) => s.plane)?.plane;
  if (plane) return structuredClone(plane);
  const face = selected(ctx, 'face').find((s) => s.normal && s.point);
  if (face) return planeFromFace(face.point!, face.normal!);
  return { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] };
}

export const UCS_ALIGNED_MESSAGE = 'The X and Y axes lie along one line - choose another direction';

/** X and Y of a coordinate system along one line (or either of them zero) span no plane. */
export function alongOneLine(x: V3, y: V3): boolean {
  return len(cross(x, y)) <= 1e-9 * len(x) * len(y) || len(x) === 0 || len(y) === 0;
}

export const WORK_COMMANDS: KindTables<'workPlane' | 'workAxis' | 'workPoint' | 'ucs'> = {
  workPlane: {
    needsBody: false,
    needsSketch: false,
    pick: 'plane',
    editPick: 'plane',
    originPlanes: true,
    draft(ctx) {
      const base = basePlane(ctx);
      return { base, offset: 20, plane: offsetPlane(base, 20) };
    },
  },
  workAxis: {
    needsBody: false,
    needsSketch: false,
    pick: 'axisRef',
    editPick: 'axisRef',
    draft: () => ({ origin: [0, 0, 0], dir: [0, 0, 1] }),
  },
  workPoint: {
    needsBody: false,
    needsSketch: false,
    pick: 'point3d',
    editPick: 'point3d',
    draft: () => ({ point: [0, 0, 0] }),
  },
  ucs: {
    needsBody: false,
    needsSketch: false,
    pick: 'none',
    draft: () => ({ origin: [0, 0, 0], xDir: [1, 0, 0], yDir: [0, 1, 0] }),
    confirmError: (d) => (alongOneLine(d.xDir, d.yDir) ? UCS_ALIGNED_MESSAGE : null),
  },
};
