import { describe, expect, it } from 'vitest';
import { cubeDirection, cubeSquare } from './viewCube';

describe('view cube directions', () => {
  it.each([
    [
      [0.1, 1, -0.3],
      [0, 1, 0],
    ],
    [
      [1, 0.2, 0.59],
      [1, 0, 0],
    ],
    [
      [0.9, 0.7, 1],
      [1, 1, 1],
    ],
    [
      [-1, 0.61, 0],
      [-1, 1, 0],
    ],
    [
      [0.3, -0.65, -1],
      [0, -1, -1],
    ],
    [
      [-0.7, -1, -0.9],
      [-1, -1, -1],
    ],
    [[0.6, 0.6, 0.6], null],
  ] as const)('a hit at %o turns the view to %o', (p, d) => {
    expect(cubeDirection(p)).toEqual(d);
  });

  it('gives 6 face, 12 edge and 8 corner directions', () => {
    const seen = new Map<string, number>();
    const steps = [-1, -0.8, -0.3, 0, 0.3, 0.8, 1];
    for (const x of steps)
      for (const y of steps)
        for (const z of steps) {
          if (Math.max(Math.abs(x), Math.abs(y), Math.abs(z)) !== 1) continue;
          const d = cubeDirection([x, y, z])!;
          seen.set(d.join(), d.filter((c) => c !== 0).length);
        }
    const count = (n: number) => [...seen.values()].filter((v) => v === n).length;
    expect([count(1), count(2), count(3)]).toEqual([6, 12, 8]);
  });

  it('sits 10 pixels from the top right corner', () => {
    expect(cubeSquare(1500)).toEqual({ left: 1386, top: 10, size: 104 });
  });
});
