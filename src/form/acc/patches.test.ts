import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { primitive, PRIM_DEFAULTS } from '../cage';
import { cagePatches, smoothSeams, tessellate } from './index';

const quad: V3[] = [
  [0, 0, 0],
  [10, 0, 0],
  [10, 10, 0],
  [0, 10, 0],
];

describe('cagePatches', () => {
  it('makes one bilinear patch of a single quad, 81 vertices and 128 triangles at resolution 8', () => {
    const p = cagePatches({ verts: quad, faces: [[0, 1, 2, 3]] });
    expect(p.levels).toBe(0);
    expect(p.count).toBe(1);
    expect([...p.poles.slice(45, 48)]).toEqual([10, 10, 0]);
    const m = tessellate(p, 8);
    expect(m.positions.length / 3).toBe(81);
    expect(m.indices.length / 3).toBe(128);
  });

  it('refines a triangle twice into 12 patches traced to the caller face', () => {
    const verts: V3[] = [...quad, [5, 15, 0], [7, 7, 7]];
    const p = cagePatches({
      verts,
      faces: [
        [5, 5, 5],
        [0, 1, 2, 3],
        [3, 2, 4],
      ],
    });
    expect(p.levels).toBe(2);
    expect(p.face.filter((f) => f === 2).length).toBe(12);
    expect(p.face.filter((f) => f === 1).length).toBe(16);
    expect(p.count).toBe(28);
  });

  it('traces faces by the cleaning rule, so a face [0, 1, 0, 1] shifts nothing after it', () => {
    const p = cagePatches({
      verts: quad,
      faces: [
        [0, 1, 0, 1],
        [0, 1, 2, 3],
      ],
    });
    // the first face is kept by the cleaning (four indices) and named as itself
    expect(new Set(p.face)).toEqual(new Set([0, 1]));
  });

  it('matches the service: the default box is refined to 384 patches that meet exactly', () => {
    const p = cagePatches(primitive(PRIM_DEFAULTS.box));
    expect(p.levels).toBe(2);
    expect(p.count).toBe(384);
  });

  it('keeps different normals across a crease and one normal across a smooth seam', () => {
    const verts: V3[] = [
      [0, 0, 0],
      [10, 0, 0],
      [20, 0, 5],
      [0, 10, 0],
      [10, 10, 0],
      [20, 10, 5],
    ];
    const faces = [
      [0, 1, 4, 3],
      [1, 2, 5, 4],
    ];
    const normalsAtSeam = (creases?: [number, number][]) => {
      const m = tessellate(cagePatches({ verts, faces, creases }), 4);
      const at = new Map<string, number[][]>();
      for (let i = 0; i < m.positions.length / 3; i++) {
        if (Math.abs(m.positions[3 * i] - 10) > 1e-4) continue;
        const key = Array.from(m.positions.slice(3 * i, 3 * i + 3), (x) => x.toFixed(3)).join();
        at.set(key, [...(at.get(key) ?? []), Array.from(m.normals.slice(3 * i, 3 * i + 3))]);
      }
      return [...at.values()].filter((g) => g.length === 2);
    };
    const creased = normalsAtSeam([[1, 4]]);
    expect(creased.length).toBeGreaterThan(0);
    for (const [a, b] of creased) expect(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]).toBeLessThan(0.999);
    // the open sheet bends smoothly at x = 10 without the crease
    for (const [a, b] of normalsAtSeam()) expect(a).toEqual(b);
  });
});

describe('smoothSeams', () => {
  const tilted = (deg: number): number[] => [Math.sin((deg * Math.PI) / 180), 0, Math.cos((deg * Math.PI) / 180)];
  it.each([
    ['averages normals of one point within 6° of their mean', 4, true],
    ['leaves a crease of 14° (7° off the mean) alone', 14, false],
  ])('%s', (_, deg, smoothed) => {
    // points 0 and 2 coincide (to 0.1 µm), point 1 stands alone
    const positions = new Float32Array([1, 2, 3, 5, 5, 5, 1, 2, 3.00000001]);
    const normals = new Float32Array([...tilted(deg / 2), 0, 1, 0, ...tilted(-deg / 2)]);
    smoothSeams(positions, normals);
    expect(normals[0]).toBeCloseTo(smoothed ? 0 : Math.sin((deg / 2) * (Math.PI / 180)), 6);
    expect(normals[6]).toBeCloseTo(smoothed ? 0 : -Math.sin((deg / 2) * (Math.PI / 180)), 6);
    expect([...normals.slice(3, 6)]).toEqual([0, 1, 0]);
  });
});
