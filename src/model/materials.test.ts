// What a body weighs: its volume in mm³ at the density of its material, with the default material
// offered first and standing in for a name the list lacks, and no mass at all for an unknown volume.
import { describe, expect, it } from 'vitest';
import { DEFAULT_MATERIAL, MATERIALS, massOf } from './materials';

const CUBIC_CM = 1000; // mm³

describe('materials', () => {
  it('offer each material once, the default first, every one with a mass for a body', () => {
    const names = MATERIALS.map(([name]) => name);
    expect(names[0]).toBe(DEFAULT_MATERIAL);
    expect(new Set(names).size).toBe(names.length);
    for (const name of names) expect(massOf(CUBIC_CM, name)).toBeGreaterThan(0);
  });

  // handbook densities in g/cm³, as a user checks a mass by hand
  it.each([
    ['ABS', 1.04],
    ['Aluminium 6061', 2.7],
    ['Steel S235', 7.85],
    ['Wood (oak)', 0.75],
  ])('a cubic centimetre of %s weighs %s g', (name, grams) => {
    expect(massOf(CUBIC_CM, name)).toBeCloseTo(grams, 12);
  });

  it('weighs in proportion to the volume, and nothing for no volume', () => {
    expect(massOf(2.5 * CUBIC_CM, 'Aluminium 6061')).toBeCloseTo(2.5 * massOf(CUBIC_CM, 'Aluminium 6061')!, 12);
    expect(massOf(0, 'Brass')).toBe(0);
  });

  it.each([['Titanium'], ['abs'], [undefined], [null]])(
    'weighs a body of material %s, which the list lacks by that exact name, as the default',
    (name) => {
      expect(massOf(CUBIC_CM, name)).toBe(massOf(CUBIC_CM, DEFAULT_MATERIAL));
    },
  );

  it.each([[null], [undefined], [NaN], [Infinity]])('gives no mass, never 0, for a volume of %s', (volume) => {
    expect(massOf(volume, 'Brass')).toBeNull();
  });
});
