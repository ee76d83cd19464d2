import { describe, expect, it } from 'vitest';
import { DEFAULT_MATERIAL, MATERIALS, density, massOf } from './materials';

describe('materials', () => {
  it('hold ten materials with the default first', () => {
    expect(MATERIALS).toHaveLength(10);
    expect(MATERIALS[0][0]).toBe(DEFAULT_MATERIAL);
  });

  it.each<[number | null | undefined, string | undefined, number | null]>([
    [1000, 'ABS', 1.04],
    [1000, 'Titanium', 7.85],
    [1000, undefined, 7.85],
    [2500, 'Aluminium 6061', 6.75],
    [0, 'Brass', 0],
    [null, 'Brass', null], // volume not known: no mass, not 0
    [undefined, 'Brass', null],
    [NaN, 'Brass', null],
  ])('massOf(%s, %s) = %s', (v, m, want) => {
    const got = massOf(v, m);
    if (want === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(want, 12);
  });

  it('looks names up exactly', () => {
    expect(density('abs')).toBe(7.85);
    expect(density('Wood (oak)')).toBe(0.75);
  });
});
