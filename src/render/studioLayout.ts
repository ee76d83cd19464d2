// Where the studio puts its floor and its two area lights, sized to the bodies' box: the floor a
// wide disc just under the lowest point, the key light small and high in front, the fill light
// larger and lower on the other side, both turned to the box's centre. Plain numbers, no three.js.
import type { V3 } from '../model/types';

export interface Box3Like {
  min: V3;
  max: V3;
}

export interface LightSpot {
  /** where the light's centre is */
  at: V3;
  /** the side of the square light */
  side: number;
}

export interface StudioLayout {
  /** the box's centre, which both lights face */
  center: V3;
  floor: { at: V3; radius: number };
  key: LightSpot;
  fill: LightSpot;
}

/** The 100 mm cube round the origin: the layout of a studio without bodies. */
export const EMPTY_BOX: Box3Like = { min: [-50, -50, -50], max: [50, 50, 50] };

const KEY_DIR: V3 = [-0.8, 1.4, 1.0];
const FILL_DIR: V3 = [1.2, 0.6, -0.6];

function along(c: V3, dir: V3, distance: number): V3 {
  const len = Math.hypot(dir[0], dir[1], dir[2]);
  return [c[0] + (dir[0] / len) * distance, c[1] + (dir[1] / len) * distance, c[2] + (dir[2] / len) * distance];
}

/** The layout for the bodies' box (none: the empty studio's cube). */
export function studioLayout(box: Box3Like | null): StudioLayout {
  const { min, max } = box ?? EMPTY_BOX;
  const center: V3 = [(min[0] + max[0]) / 2, (min[1] + max[1]) / 2, (min[2] + max[2]) / 2];
  const s = Math.hypot(max[0] - min[0], max[1] - min[1], max[2] - min[2]);
  return {
    center,
    floor: { at: [center[0], min[1] - 0.0005 * s, center[2]], radius: 6 * s },
    key: { at: along(center, KEY_DIR, 1.6 * s), side: 0.9 * s },
    fill: { at: along(center, FILL_DIR, 1.6 * s), side: 1.3 * s },
  };
}
