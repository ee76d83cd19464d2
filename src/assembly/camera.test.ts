// The camera moved by a placement, worked by hand: position and target as points, up by the turn.
import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { movedPose } from './camera';
import type { M4 } from './types';

type P3 = [number, number, number];
interface Case {
  what: string;
  m: M4;
  from: { target: P3; dir: P3; distance: number; up: P3 };
  to: { target: P3; dir: P3; distance: number; up: P3 };
}

const CASES: Case[] = [
  {
    // a quarter turn about Z, then (10, 0, 0): (x, y, z) → (10 − y, x, z)
    what: 'a turn about Z and a shift',
    m: [0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1],
    from: { target: [0, 0, 0], dir: [0, 0, 1], distance: 100, up: [0, 1, 0] },
    to: { target: [10, 0, 0], dir: [0, 0, 1], distance: 100, up: [-1, 0, 0] },
  },
  {
    // a quarter turn about X: (x, y, z) → (x, −z, y); the camera at (1, 2, 13) goes to (1, −13, 2)
    what: 'a turn about X',
    m: [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1],
    from: { target: [1, 2, 3], dir: [0, 0, 1], distance: 10, up: [0, 1, 0] },
    to: { target: [1, -3, 2], dir: [0, -1, 0], distance: 10, up: [0, 0, 1] },
  },
  {
    what: 'a shift alone',
    m: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1],
    from: { target: [1, 1, 1], dir: [1, 0, 0], distance: 50, up: [0, 0, 1] },
    to: { target: [6, 7, 8], dir: [1, 0, 0], distance: 50, up: [0, 0, 1] },
  },
];

describe('the camera moved by a placement', () => {
  it.each(CASES)('$what', ({ m, from, to }) => {
    const v = (p: P3) => new THREE.Vector3(...p);
    const pose = movedPose({ target: v(from.target), dir: v(from.dir), distance: from.distance, up: v(from.up) }, m);
    for (const key of ['target', 'dir', 'up'] as const) {
      pose[key].toArray().forEach((c, i) => expect(c).toBeCloseTo(to[key][i], 9));
    }
    expect(pose.distance).toBeCloseTo(to.distance, 9);
  });
});
