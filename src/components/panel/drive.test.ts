import * as THREE from 'three';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { withEnvironments } from '../../model/testing/environments';
import type { SketchData, SketchFeature, SkConstraint } from '../../model/types';
import { sketchEnvironment } from '../../sketch/editor/environment';
import { drivingDims, linkMatrices, openingDim, Poser } from './drive';

// the sketch environment solves the poses, as in the workbench
let unregister = (): void => {};
beforeEach(() => {
  unregister = withEnvironments(sketchEnvironment);
});
afterEach(() => unregister());

// A slider: o fixed, o→a horizontal with its length as the driving dimension; a→b a rod to a
// fixed b, added only where the mechanism must jam.
const slider = (jam = false): SketchFeature => {
  const constraints: SkConstraint[] = [
    { id: 'h', kind: 'horizontal', refs: ['l1'] },
    { id: 'len', kind: 'distance', refs: ['o', 'a'], value: 10 },
  ];
  if (jam) constraints.push({ id: 'rod', kind: 'distance', refs: ['a', 'b'], value: 20 });
  const sketch: SketchData = {
    points: [
      { id: 'o', x: 0, y: 0, fixed: true },
      { id: 'a', x: 10, y: 0 },
      { id: 'b', x: 30, y: 0, fixed: true },
    ],
    entities: [
      { id: 'l1', kind: 'line', p1: 'o', p2: 'a' },
      { id: 'l2', kind: 'line', p1: 'a', p2: 'b' },
    ],
    constraints,
  };
  return {
    id: 's1',
    name: 'Mechanism',
    type: 'sketch',
    plane: { origin: [0, 0, 5], xDir: [0, 1, 0], normal: [0, 0, 1] },
    sketch,
    geom: [],
    regions: [],
  } as unknown as SketchFeature;
};
const moved = (m: THREE.Matrix4 | null, p: [number, number, number]) =>
  m
    ? new THREE.Vector3(...p)
        .applyMatrix4(m)
        .toArray()
        .map((v) => Math.round(v * 1e6) / 1e6)
    : null;

describe('driving a sketch', () => {
  it('offers the undriven dimensions of unsuppressed sketches and opens on an angle', () => {
    const s = slider();
    const angle: SkConstraint = { id: 'ang', kind: 'angle', refs: ['l1', 'l2'], value: 0 };
    const other = { ...slider(), id: 's2', sketch: { ...s.sketch, constraints: [...s.sketch.constraints, angle] } };
    const off = { ...slider(), id: 's3', suppressed: true };
    const driven = {
      ...s,
      id: 's4',
      sketch: { ...s.sketch, constraints: [{ ...s.sketch.constraints[1], driven: true }] },
    };
    const dims = drivingDims([s, other, off, driven]);
    expect(dims.map((d) => d.key)).toEqual(['s1/len', 's2/len', 's2/ang']);
    expect(openingDim(dims, 's1')?.key).toBe('s2/ang');
    expect(openingDim(dims.slice(0, 2), 's2')?.key).toBe('s1/len');
  });

  it('moves a point-linked body by its slide, keeps a line-linked one, and skips links to what is gone', () => {
    const s = slider();
    const pose = new Poser(s.sketch, 'len').pose(15)!;
    const links = [
      { body: 0, ref: 'a', kind: 'point' as const },
      { body: 1, ref: 'l1', kind: 'line' as const },
      { body: 2, ref: 'gone', kind: 'point' as const },
      { body: 9, ref: 'a', kind: 'point' as const },
    ];
    const ms = linkMatrices(s, pose, links, 4);
    // the sketch's x runs along the model's y
    expect(moved(ms[0], [0, 0, 0])).toEqual([0, 5, 0]);
    expect(moved(ms[1], [3, 4, 5])).toEqual([3, 4, 5]);
    expect([ms[2], ms[3]]).toEqual([null, null]);
  });

  it('turns a line-linked body about the line start', () => {
    const s = slider();
    const turned: SketchData = {
      ...s.sketch,
      points: s.sketch.points.map((p) => (p.id === 'a' ? { ...p, x: 0, y: 10 } : p)),
    };
    const [m] = linkMatrices(s, turned, [{ body: 0, ref: 'l1', kind: 'line' }], 1);
    // a point at sketch (10, 0) — model (0, 10, 5) — goes to sketch (0, 10), model (-10, 0, 5)
    expect(moved(m, [0, 10, 5])).toEqual([-10, 0, 5]);
  });

  it('reports a value the mechanism cannot reach, and keeps solving from the last pose', () => {
    const jam = new Poser(slider(true).sketch, 'len');
    expect(jam.pose(10)).not.toBeNull();
    expect(jam.pose(15)).toBeNull();
    const free = new Poser(slider().sketch, 'len');
    expect(free.pose(12)!.points.find((p) => p.id === 'a')!.x).toBeCloseTo(12, 6);
    expect(free.pose(14)!.points.find((p) => p.id === 'a')!.x).toBeCloseTo(14, 6);
  });

  it('cannot pose a sketch when no environment solves sketches', () => {
    unregister();
    expect(new Poser(slider().sketch, 'len').pose(12)).toBeNull();
  });
});
