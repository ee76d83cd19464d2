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
    expect(p.count).toBe(c.poles.length);
    expect(p.poles.length).toBe(48 * c.poles.length);
    let worst = 0;
    let where = '';
    c.poles.forEach((patch, i) => {
      patch.forEach((x, n) => {
        const gap = Math.abs(p.poles[48 * i + n] - x);
        if (!(gap <= worst)) {
          worst = gap;
          where = `patch ${i} pole ${Math.floor(n / 3)} axis ${n % 3}`;
        }
      });
    });
    expect(worst, where).toBeLessThanOrEqual(1e-9);
  });
});

describe('cagePatches keeps the topology of the last cage only while it fits', () => {
  // the cached refinement must follow the faces and creases by value: one faces array and one
  // crease list changed in place between calls still give every golden cage's patches
  it('follows faces and creases edited in place', () => {
    const faces: number[][] = [];
    const creases: [number, number][] = [];
    const worstGap = (c: GoldenCage): number => {
      const p = cagePatches({ verts: c.verts, faces, creases });
      expect(p.levels).toBe(c.levels);
      expect(p.face).toEqual(c.face);
      expect(p.poles.length).toBe(48 * c.poles.length);
      let worst = 0;
      c.poles.forEach((patch, i) =>
        patch.forEach((x, n) => (worst = Math.max(worst, Math.abs(p.poles[48 * i + n] - x)))),
      );
      return worst;
    };
    for (const c of [...golden.cages, ...[...golden.cages].reverse()]) {
      faces.length = 0;
      faces.push(...c.faces.map((f) => f.slice()));
      creases.length = 0;
      creases.push(...c.creases.map(([a, b]) => [a, b] as [number, number]));
      expect(worstGap(c), c.name).toBeLessThanOrEqual(1e-9);
    }
    // a crease added to the same faces changes the patches, and taking it away restores them
    const creased = golden.cages.find((c) => c.creases.length > 0)!;
    faces.length = 0;
    faces.push(...creased.faces);
    creases.length = 0;
    creases.push(...creased.creases);
    expect(worstGap(creased)).toBeLessThanOrEqual(1e-9);
    const kept = creases.pop()!;
    expect(worstGap(creased)).toBeGreaterThan(1e-6);
    creases.push(kept);
    expect(worstGap(creased)).toBeLessThanOrEqual(1e-9);
  });

  it('gives a dragged cage the same patches whether its topology was kept or made afresh', () => {
    const c = golden.cages.find((g) => g.levels === 2 && g.creases.length > 0)!;
    const moved = {
      verts: c.verts.map(([x, y, z], i) => [x + 0.3 * i, y - 0.1 * i, z + 0.05 * i * i] as V3),
      faces: c.faces,
      creases: c.creases,
    };
    cagePatches(c);
    const kept = cagePatches(moved);
    cagePatches({
      verts: [
        [0, 0, 0],
        [1, 0, 0],
        [1, 1, 0],
        [0, 1, 0],
      ],
      faces: [[0, 1, 2, 3]],
    });
    const fresh = cagePatches(moved);
    expect(kept).toEqual(fresh);
    expect(kept.poles).not.toEqual(cagePatches(c).poles);
  });
});
