import { describe, expect, it } from 'vitest';
import { holeCount, meshStats, signedVolume } from '../ops';
import { loftPolygons, mirrored, primitive, type PrimKind } from '.';
import type { Vec3 } from '../types';

const prim = (kind: PrimKind, size: Vec3, rot: Vec3 = [0, 0, 0]) =>
  primitive({ kind, size, pos: [5, 7, -3], rot, segments: 32, color: '#c8ccd4' });

describe('primitives', () => {
  // volumes of the smooth shapes; the 32-gon ones come out a little smaller
  const R = 10;
  it.each<[PrimKind, Vec3, number, number, number]>([
    ['box', [20, 30, 40], 10, 16, 24000],
    ['cylinder', [2 * R, 30, 2 * R], 66, 128, Math.PI * R * R * 30],
    ['cone', [2 * R, 30, 0], 66, 128, (Math.PI * R * R * 30) / 3],
    ['sphere', [2 * R, 2 * R, 2 * R], 546, 1088, (4 / 3) * Math.PI * R ** 3],
    ['torus', [40, 10, 0], 512, 1024, 2 * Math.PI ** 2 * 20 * 25],
  ])('%s: counts, closed, facing out, near the smooth volume', (kind, size, vertices, triangles, volume) => {
    for (const rot of [
      [0, 0, 0],
      [30, 45, 60],
    ] as Vec3[]) {
      const m = prim(kind, size, rot);
      expect(meshStats(m)).toEqual({ vertices, triangles });
      expect(holeCount(m)).toBe(0);
      const v = signedVolume(m);
      if (kind === 'box') expect(v).toBeCloseTo(volume, 1);
      else {
        expect(v).toBeGreaterThan(volume * 0.95);
        expect(v).toBeLessThanOrEqual(volume * 1.0001);
      }
    }
  });

  it('gives every vertex the colour in linear RGB', () => {
    const m = primitive({
      kind: 'box',
      size: [1, 1, 1],
      pos: [0, 0, 0],
      rot: [0, 0, 0],
      segments: 3,
      color: '#ffffff',
    });
    expect(Array.from(m.colors!)).toEqual(new Array(30).fill(1));
  });
});

describe('mirrored copy', () => {
  it('reflects across the plane and still faces out, keeping colours', () => {
    const box = prim('box', [20, 30, 40]);
    const m = mirrored(box, 0, 100);
    expect(signedVolume(m)).toBeCloseTo(24000, 1);
    expect(m.positions[0]).toBeCloseTo(200 - box.positions[0], 4);
    expect(m.colors).toEqual(box.colors);
  });
});

describe('loft', () => {
  const circle = (y: number, n: number, reversed: boolean): Vec3[] => {
    const pts = Array.from({ length: n }, (_, i) => {
      const a = (2 * Math.PI * i) / n + 0.3;
      return [10 * Math.cos(a), y, 10 * Math.sin(a)] as Vec3;
    });
    return reversed ? pts.reverse() : pts;
  };

  it('joins circles drawn in opposite directions without a twist', () => {
    const m = loftPolygons([circle(0, 40, false), circle(20, 40, true)], 32, '#c8ccd4');
    expect(holeCount(m)).toBe(0);
    // an untwisted tube keeps the full volume; a twist would pinch it
    expect(signedVolume(m)).toBeGreaterThan(Math.PI * 100 * 20 * 0.97);
    // every side edge runs straight up
    for (let i = 0; i < 32; i++) {
      expect(m.positions[i * 3]).toBeCloseTo(m.positions[(32 + i) * 3], 3);
      expect(m.positions[i * 3 + 2]).toBeCloseTo(m.positions[(32 + i) * 3 + 2], 3);
    }
  });

  it('fails with fewer than two sections', () => {
    expect(() => loftPolygons([circle(0, 10, false)], 32, '#fff')).toThrow(
      'pick at least two sketches with a closed profile',
    );
  });
});
