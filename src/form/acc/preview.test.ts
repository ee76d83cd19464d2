// Edits followed through only around the moved vertices must give exactly what a whole recompute
// gives: the poles of a fresh cagePatches and the mesh tessellate makes of them, to the last bit,
// and every patch or sample that changed must be among those reported, or the view would keep
// stale triangles on the GPU.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { ekPair } from '../cage/types';
import { primitive } from '../cage';
import { CageSurface, SurfacePreview, subdivideOnce, tessellate, type CageData, type SurfaceMesh } from './index';

interface GoldenCage {
  name: string;
  verts: V3[];
  faces: number[][];
  creases: [number, number][];
}

const golden = JSON.parse(
  readFileSync(new URL('../../../native/tests/data/form_golden.json', import.meta.url), 'utf8'),
) as { cages: GoldenCage[] };

/** A golden cage refined once: the same irregular vertices and creases in a cage of more faces. */
function grown(name: string): CageData {
  const c = golden.cages.find((g) => g.name === name)!;
  const keys = (creases: [number, number][]) => new Set(creases.map(([a, b]) => (a < b ? `${a},${b}` : `${b},${a}`)));
  let cage = { verts: c.verts, faces: c.faces, creases: keys(c.creases) };
  cage = subdivideOnce(cage).cage;
  return { verts: cage.verts, faces: cage.faces, creases: [...cage.creases].map(ekPair) };
}

const valence = (c: CageData, v: number): number => c.faces.filter((f) => f.includes(v)).length;
const mostFaces = (c: CageData): number =>
  c.verts.reduce((best, _, v) => (valence(c, v) > valence(c, best) ? v : best), 0);

/** Two quads apart by 0.5 mm; moving the second one's left side onto the first one's right joins them. */
const apart: CageData = {
  verts: [
    [0, 0, 0],
    [10, 0, 0],
    [10, 10, 0],
    [0, 10, 0],
    [10.5, 0, 0.3],
    [20, 0, 1],
    [20, 10, 1],
    [10.5, 10, 0.3],
  ],
  faces: [
    [0, 1, 2, 3],
    [4, 5, 6, 7],
  ],
};

// large enough that the samples a drag moves stay few: they are looked up apart from the rest
const torus = primitive({ kind: 'torus', size: [60, 15, 0], faces: [24, 16, 1], caps: true });
const creasedTorus: CageData = { ...torus, creases: torus.faces.slice(0, 3).map((f) => [f[0], f[1]]) };

type Drag = [vertex: (c: CageData) => number, to: (p: V3) => V3];
const lift: (dz: number) => Drag[1] = (dz) => (p) => [p[0] + 0.37, p[1] - 0.21, p[2] + dz];

const cases: [string, CageData, Drag[]][] = [
  [
    'valence-7 vertex where creases meet',
    grown('creases meeting inside, mended faces and a pentagon'),
    [
      [mostFaces, lift(2)],
      [(c) => c.creases![0][0], lift(-1.5)],
      [mostFaces, lift(-2)],
    ],
  ],
  [
    'valence-5 apex of a bipyramid',
    grown('pentagonal bipyramid'),
    [
      [mostFaces, lift(3)],
      [(c) => c.faces[7][1], lift(0.5)],
    ],
  ],
  [
    'box with a crease ending inside',
    grown('uneven box with a crease ending inside'),
    [
      [(c) => c.creases![1][1], lift(1)],
      [(c) => c.creases![1][1], lift(-1)],
    ],
  ],
  [
    'torus with creases, not refined',
    creasedTorus,
    [
      [(c) => c.faces[40][2], lift(4)],
      [(c) => c.faces[40][2], lift(-2)],
      [(c) => c.faces[41][2], lift(1)],
    ],
  ],
  [
    'two quads joined and parted at a seam',
    apart,
    [
      [() => 4, (p) => [10, p[1], 0]],
      [() => 7, (p) => [10, p[1], 0]],
      [() => 7, (p) => [10.2, p[1], 0.1]],
    ],
  ],
];

/** The cage with one vertex moved (a new verts array, the same faces and creases). */
function moved(c: CageData, [vertex, to]: Drag): CageData {
  const v = vertex(c);
  const verts = c.verts.slice();
  verts[v] = to(verts[v]);
  return { verts, faces: c.faces, creases: c.creases };
}

const resolution = () => 3;

/** The mesh equals, to the last bit, tessellate of the cage's patches worked out afresh. */
function expectWhole(mesh: SurfaceMesh, cage: CageData): void {
  const fresh = new CageSurface();
  fresh.update(cage);
  const whole = tessellate(fresh.patches(), resolution());
  expect(mesh.positions).toEqual(whole.positions);
  expect(mesh.normals).toEqual(whole.normals);
  expect(mesh.indices).toEqual(whole.indices);
  expect(mesh.tri2face).toEqual(whole.tri2face);
}

describe('a cage kept across drags', () => {
  it.each(cases)('%s: the poles equal a fresh recompute and every changed patch is reported', (_, start, drags) => {
    const kept = new CageSurface();
    expect(kept.update(start).topology).toBe(true);
    let cage = start;
    for (const drag of drags) {
      cage = moved(cage, drag);
      const before = kept.poles.slice();
      const change = kept.update(cage);
      expect(change.topology).toBe(false);
      // followed around the moved vertex, not made whole again
      expect(change.patches).not.toBe('all');
      const reported = new Set(change.patches as number[]);
      expect(reported.size).toBeLessThan(kept.count);
      const fresh = new CageSurface();
      fresh.update(cage);
      expect(kept.poles).toEqual(fresh.poles);
      for (let p = 0; p < kept.count; p++) {
        const differs = kept.poles.subarray(48 * p, 48 * p + 48).some((x, i) => x !== before[48 * p + i]);
        if (differs) expect(reported.has(p), `patch ${p}`).toBe(true);
      }
    }
  });

  it.each(cases)('%s: the preview mesh equals tessellate of a fresh recompute', (_, start, drags) => {
    const preview = new SurfacePreview(resolution);
    expect(preview.update(start).changed).toBeNull();
    let cage = start;
    for (const drag of drags) {
      // the same cage again changes nothing
      const same = preview.update({ ...cage, verts: cage.verts.slice() });
      expect(same.changed).toEqual([]);
      const before = { positions: same.mesh.positions.slice(), normals: same.mesh.normals.slice() };
      cage = moved(cage, drag);
      const { mesh, changed } = preview.update(cage);
      expect(changed).not.toBeNull();
      expectWhole(mesh, cage);
      const reported = (i: number) => changed!.some(([from, to]) => i >= from && i < to);
      for (let i = 0; i < mesh.positions.length / 3; i++) {
        const differs = [0, 1, 2].some(
          (c) =>
            mesh.positions[3 * i + c] !== before.positions[3 * i + c] ||
            mesh.normals[3 * i + c] !== before.normals[3 * i + c],
        );
        if (differs) expect(reported(i), `sample ${i}`).toBe(true);
      }
    }
  });

  it('re-samples every patch when the whole cage moves, and follows single vertices after that', () => {
    const preview = new SurfacePreview(resolution);
    preview.update(creasedTorus);
    const shifted = { ...creasedTorus, verts: creasedTorus.verts.map(([x, y, z]) => [x + 0.3, y, z * 1.1] as V3) };
    const all = preview.update(shifted);
    expect(all.changed).toEqual([[0, all.mesh.positions.length / 3]]);
    expectWhole(all.mesh, shifted);
    const one = moved(shifted, [(c) => c.faces[10][0], lift(2)]);
    const step = preview.update(one);
    expect(step.changed!.length).toBeGreaterThan(0);
    expectWhole(step.mesh, one);
  });
});
