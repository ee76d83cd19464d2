import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { axisEnds, helixPoints, refSize } from './refGeometry';

const box = (min: number[], max: number[]) => new THREE.Box3(new THREE.Vector3(...min), new THREE.Vector3(...max));

describe('reference geometry sizes', () => {
  it('sizes to the bodies, at least 40, and 60 without bodies', () => {
    expect(refSize(new THREE.Box3())).toBe(60);
    expect(refSize(box([0, 0, 0], [3, 4, 0]))).toBe(40);
    expect(refSize(box([0, 0, 0], [300, 400, 0]))).toBeCloseTo(350);
  });

  it('runs a work axis across the model and past its own origin', () => {
    // the model's centre lies 100 along the axis: from -S/2 to 100 + S/2
    const [a, b] = axisEnds([0, 0, 0], [2, 0, 0], box([90, -10, -10], [110, 10, 10]));
    const s = refSize(box([90, -10, -10], [110, 10, 10]));
    expect(a[0]).toBeCloseTo(-s / 2);
    expect(b[0]).toBeCloseTo(100 + s / 2);
    const [c, d] = axisEnds([0, 5, 0], [0, 0, 1], new THREE.Box3());
    expect([c, d]).toEqual([
      [0, 5, -30],
      [0, 5, 30],
    ]);
  });

  it('winds a thread helix at 1.002 r, 24 segments a turn, at most 200 turns', () => {
    const pts = helixPoints([0, 0, 0], [0, 0, 1], 5, 10);
    // 10 / (0.25 · 5) = 8 turns
    expect(pts.length).toBe(8 * 24 + 1);
    for (const p of pts) expect(Math.hypot(p[0], p[1])).toBeCloseTo(5.01, 9);
    expect(pts[pts.length - 1][2]).toBeCloseTo(10);
    expect(helixPoints([0, 0, 0], [1, 0, 0], 0.1, 1000).length).toBe(200 * 24 + 1);
  });
});
