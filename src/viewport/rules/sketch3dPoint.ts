// The point a click adds to a 3D sketch: a corner or work point nearby, else the point on the
// model under the cursor, else a point in space on the principal plane that faces the view
// (through the last point), on the drag grid.
import type { V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import type { RuleScene, ScreenPoint } from './scene';

export interface Sketch3dPick {
  point: V3;
  /** the point lies in space rather than on the model */
  free: boolean;
}

/** How near a corner must be on the screen to be taken. */
export const SNAP_PX = 14;

const round4 = (v: number) => Math.round(v * 1e4) / 1e4;

/** The axis (0 x, 1 y, 2 z) the view looks most nearly along. */
export function principalAxis(dir: V3): 0 | 1 | 2 {
  const a = dir.map(Math.abs);
  return a[0] >= a[1] && a[0] >= a[2] ? 0 : a[1] >= a[2] ? 1 : 2;
}

export function sketch3dPoint(
  scene: Pick<RuleScene, 'snapVertex' | 'cursorRay' | 'viewDir'>,
  cursor: ScreenPoint,
  hit: Hit | null,
  last: V3 | null,
  opts: { extra?: readonly V3[]; step: number },
): Sketch3dPick | null {
  const snap = scene.snapVertex(cursor.x, cursor.y, opts.extra, SNAP_PX);
  if (snap) return { point: snap, free: false };
  if (hit && (hit.kind === 'face' || hit.kind === 'edge')) return { point: [...hit.point], free: false };
  const base: V3 = last ?? [0, 0, 0];
  const k = principalAxis(scene.viewDir());
  const ray = scene.cursorRay(cursor.x, cursor.y);
  if (Math.abs(ray.dir[k]) < 1e-9) return null;
  const t = (base[k] - ray.origin[k]) / ray.dir[k];
  const step = opts.step;
  // the plane's own coordinate stays the last point's, so the new point stays on its plane
  const point = [0, 1, 2].map((i) =>
    round4(i === k ? base[k] : Math.round((ray.origin[i] + t * ray.dir[i]) / step) * step),
  ) as V3;
  return { point, free: true };
}
