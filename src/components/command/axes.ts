// The world axes the direction pickers offer, and the name of a direction along one of them.
import { dot, len } from '../../model/vec';
import type { V3 } from '../../model/types';

export const AXES: readonly (readonly ['X' | 'Y' | 'Z', V3])[] = [
  ['X', [1, 0, 0]],
  ['Y', [0, 1, 0]],
  ['Z', [0, 0, 1]],
];

/** "X", "-Z" and so on for a direction along a world axis, "custom" for any other, (1, 1, 0) say. */
export function axisName(v: V3): string {
  const length = len(v);
  if (!(length > 0)) return 'custom';
  for (const [name, axis] of AXES) {
    const d = dot(v, axis) / length;
    if (Math.abs(d) > 0.999) return d < 0 ? `-${name}` : name;
  }
  return 'custom';
}
