import { describe, expect, it } from 'vitest';
import type { SubRef, V3 } from '../../model/types';
import { FIND_RADIUS, nearestEdge, nearestFace } from './lookup';
import { FakeScene, squareBody } from '../testing/ruleKit';

/** Two faces: the square (face 0) and, stood up on its far edge, a wall (face 1). */
function scene(): FakeScene {
  const s = new FakeScene();
  const body = squareBody();
  s.bodies = [
    {
      ...body,
      positions: new Float32Array([...Array.from(body.positions), 10, 0, 10, 10, 10, 10]),
      indices: new Uint32Array([...Array.from(body.indices), 1, 2, 5, 1, 5, 4]),
      triFace: new Uint32Array([0, 0, 1, 1]),
      faces: [...body.faces, { type: 'plane', center: [10, 5, 5], dir: [1, 0, 0], axisPt: [0, 0, 0], radius: 0 }],
    },
  ];
  return s;
}
const ref = (p: V3, body = 0): SubRef => ({ body, p });

describe('nearestEdge', () => {
  it.each<[string, SubRef, number]>([
    ['a point on an edge', ref([5, 0, 0]), 0],
    ['a point 0.4 off the edge (the part grew since)', ref([10.4, 5, 0]), 1],
    ['a point 0.6 off every edge', ref([5, 0.6, 0.6]), -1],
    ['the nearer of two edges at a corner', ref([9.7, 0.1, 0]), 0],
    ['a body that is gone', ref([5, 0, 0], 3), -1],
  ])('%s', (_n, r, want) => {
    expect(nearestEdge(scene(), r)).toBe(want);
  });
});

describe('nearestFace', () => {
  it.each<[string, SubRef, number]>([
    ['a point on the floor', ref([3, 3, 0]), 0],
    ['a point on the wall', ref([10, 3, 6]), 1],
    ['a point just off the wall, within the radius', ref([10 + FIND_RADIUS * 0.9, 3, 6]), 1],
    ['a point beyond the radius', ref([10.6, 3, 6]), -1],
    ['a point past the floor edge', ref([-0.3, 5, 0.2]), 0],
    ['a body that is gone', ref([3, 3, 0], 2), -1],
  ])('%s', (_n, r, want) => {
    expect(nearestFace(scene(), r)).toBe(want);
  });
});
