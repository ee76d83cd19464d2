import { describe, expect, it } from 'vitest';
import { chain, rot, translation } from './mat4';
import { nearestRigid, placementFault } from './rigid';
import type { M4 } from './types';

const turned30 = (): M4 => chain(translation([12.5, -3, 7]), rot('z', 30));
// what a file written with ten significant digits holds for the same placement
const tenDigits = (T: M4): M4 => T.map((v) => Number(v.toPrecision(10)));

function orthonormalError(T: M4): number {
  let most = 0;
  for (let a = 0; a < 3; a++)
    for (let b = 0; b < 3; b++) {
      const dot = T[4 * a] * T[4 * b] + T[4 * a + 1] * T[4 * b + 1] + T[4 * a + 2] * T[4 * b + 2];
      most = Math.max(most, Math.abs(dot - (a === b ? 1 : 0)));
    }
  return most;
}

describe('placements as rigid motions', () => {
  it('takes a ten-digit 30° turn as the exact turn, the translation kept', () => {
    const stored = tenDigits(turned30());
    expect(orthonormalError(stored)).toBeGreaterThan(1e-12);
    const rigid = nearestRigid(stored)!;
    expect(orthonormalError(rigid)).toBeLessThan(1e-15);
    turned30().forEach((v, i) => expect(rigid[i]).toBeCloseTo(v, 9));
    expect([rigid[12], rigid[13], rigid[14], rigid[15]]).toEqual([12.5, -3, 7, 1]);
  });

  it('brings a placement composed over many small turns back to rigid', () => {
    let T = translation([1, 2, 3]);
    for (let i = 0; i < 300; i++) T = tenDigits(chain(T, rot('x', 0.7), rot('y', -0.3)));
    const rigid = nearestRigid(T)!;
    expect(orthonormalError(rigid)).toBeLessThan(1e-15);
    T.forEach((v, i) => expect(Math.abs(rigid[i] - v)).toBeLessThan(1e-6));
  });

  it.each([
    ['a shear', [1, 0, 0, 0, 0.2, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 'notRigid'],
    ['a scale', [2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1], 'notRigid'],
    ['a mirror', [-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 'notRigid'],
    ['a singular matrix', [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], 'notRigid'],
    ['1e308 in the turn', [1e308, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 'notRigid'],
    ['an entry off by 1e-5', [1.00001, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1], 'notRigid'],
    ['a move of 1e308', [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1e308, 0, 0, 1], 'outOfRange'],
  ])('refuses %s', (_, T, fault) => {
    expect(placementFault(T)).toBe(fault);
    expect(nearestRigid(T)).toBeNull();
  });
});
