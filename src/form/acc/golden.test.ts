// The preview's patches held to the service's: native/tests/data/form_golden.json holds, for a set
// of uneven cages, the levels, the caller's face of every patch and the 16 poles of every patch as
// the service builds them (written by the service's FormGolden test). cagePatches must give the
// same patches in the same order, every pole within 1e-9 mm.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { cagePatches } from './index';

interface GoldenCage {
  name: string;
  verts: V3[];
  faces: number[][];
  creases: [number, number][];
  levels: number;
  face: number[];
  /** 48 numbers per patch: its 16 poles, P(i, j) at 4i + j */
  poles: number[][];
}

const golden = JSON.parse(
  readFileSync(new URL('../../../native/tests/data/form_golden.json', import.meta.url), 'utf8'),
) as { cages: GoldenCage[] };

describe('cagePatches against the service', () => {
  it('reads a golden file with refined and unrefined cages', () => {
    expect(golden.cages.length).toBeGreaterThanOrEqual(8);
    expect(golden.cages.some((c) => c.levels === 0)).toBe(true);
    expect(golden.cages.some((c) => c.levels === 2)).toBe(true);
  });

  it.each(golden.cages.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    const p = cagePatches({ verts: c.verts, faces: c.faces, creases: c.creases });
    expect(p.levels).toBe(c.levels);
    expect(p.face).toEqual(c.face);
    expect(p.poles.length).toBe(c.poles.length);
    let worst = 0;
    let where = '';
    p.poles.forEach((patch, i) => {
      patch.forEach((pole, k) => {
        for (let a = 0; a < 3; a++) {
          const gap = Math.abs(pole[a] - c.poles[i][3 * k + a]);
          if (!(gap <= worst)) {
            worst = gap;
            where = `patch ${i} pole ${k} axis ${a}`;
          }
        }
      });
    });
    expect(worst, where).toBeLessThanOrEqual(1e-9);
  });
});
