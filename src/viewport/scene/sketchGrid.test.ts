import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { PlaneDef } from '../../model/types';
import { samePlane, sketchGridColors, sketchGridLayout } from './sketchGrid';

const plane: PlaneDef = { origin: [0, 0, 10], xDir: [0, 1, 0], normal: [0, 0, 1] };

describe('sketch grid', () => {
  it('centres on five steps round the target in the plane, over 2^ceil(log2(1.6 V))', () => {
    // the plane's x is world Y and its y is world -X
    const l = sketchGridLayout(plane, new THREE.Vector3(-26, 12, 99), 2, 100);
    expect(l).toEqual({ step: 2, cx: 10, cy: 30, extent: 256 });
  });

  it('takes a plane within 4 decimals for the same one', () => {
    const moved: PlaneDef = { ...plane, origin: [0, 0, 10.00004] };
    expect(samePlane(plane, moved)).toBe(true);
    expect(samePlane(plane, { ...plane, origin: [0, 0, 10.0002] })).toBe(false);
    expect(samePlane(null, null)).toBe(true);
    expect(samePlane(plane, null)).toBe(false);
  });

  it("uses the user's grid colours when set, else the theme's", () => {
    expect(sketchGridColors('light', null)).toEqual([0xdfe1e6, 0xc3c6ce]);
    expect(sketchGridColors('dark', null)).toEqual([0x222228, 0x34343b]);
    expect(sketchGridColors('dark', { grid: 1, gridMajor: 2 })).toEqual([1, 2]);
  });
});
