import { describe, expect, it } from 'vitest';
import { circleChords } from './chords';

describe('circleChords', () => {
  it.each([
    // radius, world per pixel, chords
    [1, 0.2, 12], // 5 px across: the floor
    [2, 0.2, 15], // 10 px radius
    [20, 0.2, 45],
    [100, 0.2, 72], // 500 px radius: the ceiling
    [5, 0, 72], // no zoom known yet
    [0, 0.2, 72],
  ])('radius %f at %f per pixel takes %i chords', (r, wpp, n) => {
    expect(circleChords(r, wpp)).toBe(n);
  });

  it('keeps every chord within a quarter pixel of the circle between the floor and the ceiling', () => {
    for (const rPx of [8, 15, 40, 90]) {
      const n = circleChords(rPx * 0.1, 0.1);
      expect(n).toBeGreaterThan(12);
      expect(n).toBeLessThan(72);
      expect(rPx * (1 - Math.cos(Math.PI / n))).toBeLessThanOrEqual(0.25);
      expect(rPx * (1 - Math.cos(Math.PI / (n - 1)))).toBeGreaterThan(0.25);
    }
  });
});
