// The preview's patches held to the service's: the golden file the service writes for a set of
// uneven cages (nudged vertices, a valence-5 vertex, a triangle, faces that clean away, creases
// that end inside) gives the refinement levels, the caller's face of every patch and its poles.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { cagePatches } from './index';

const GOLDEN = fileURLToPath(new URL('../../../native/tests/data/form/patches_golden.json', import.meta.url));

interface GoldenCage {
  name: string;
  verts: V3[];
  faces: number[][];
  creases: [number, number][];
  levels: number;
  face: number[];
  poles: V3[][];
}

const cages: GoldenCage[] = JSON.parse(readFileSync(GOLDEN, 'utf8')).cages;

describe('cagePatches against the service', () => {
  it('has the cages', () => {
    expect(cages.length).toBeGreaterThanOrEqual(6);
    expect(cages.some((c) => c.levels === 2) && cages.some((c) => c.levels === 0)).toBe(true);
  });

  it.each(cages.map((c) => [c.name, c] as const))('%s', (_, c) => {
    const p = cagePatches({ verts: c.verts, faces: c.faces, creases: c.creases });
    expect(p.levels).toBe(c.levels);
    expect(p.face).toEqual(c.face);
    expect(p.poles.length).toBe(c.poles.length);
    let worst = 0;
    p.poles.forEach((patch, i) =>
      patch.forEach((q, j) => q.forEach((x, k) => (worst = Math.max(worst, Math.abs(x - c.poles[i][j][k]))))),
    );
    expect(worst).toBeLessThanOrEqual(1e-9);
  });
});
