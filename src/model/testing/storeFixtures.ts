// Records and resets shared by the store's tests: plain features that need no other records,
// 3D sketches with a given number of points, a work axis that follows a 3D sketch, and the store
// put back to how it started.
import type { Feature } from '../types';

/** Puts the store back to its state at start-up. */
export { resetStore } from '../store/testing/reset';

/** A feature that refers to nothing else: an imported body. */
export const part = (n: number): Feature => ({
  id: `f${n}`,
  name: `Body${n}`,
  type: 'import',
  path: `/parts/p${n}.step`,
});

/** A 3D sketch with `n` points along x. */
export const sketch3d = (n: number): Feature => ({
  id: 'k',
  name: '3DSketch1',
  type: 'sketch3d',
  points: Array.from({ length: n }, (_, i) => [i, 0, 0] as [number, number, number]),
});

/**
 * A 3D sketch "k" of two points up z and a work axis "ax" through them whose stored direction is
 * still x: an edit that relinks the list turns the axis to z.
 */
export const axisOnSketch3d = (): Feature[] => [
  {
    id: 'k',
    name: '3DSketch1',
    type: 'sketch3d',
    points: [
      [0, 0, 0],
      [0, 0, 5],
    ],
  },
  {
    id: 'ax',
    name: 'WorkAxis1',
    type: 'workAxis',
    origin: [0, 0, 0],
    dir: [1, 0, 0],
    refs: [
      { kind: 'point', p: [0, 0, 0], src: { el: 'sk3', sketch: 'k', vertex: 0 } },
      { kind: 'point', p: [1, 0, 0], src: { el: 'sk3', sketch: 'k', vertex: 1 } },
    ],
  },
];

/** The number of points of a 3D-sketch record; -1 for any other kind. */
export const pointCount = (f: Feature | undefined): number => (f?.type === 'sketch3d' ? f.points.length : -1);
