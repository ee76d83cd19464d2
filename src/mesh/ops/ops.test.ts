import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { primitive } from '../create';
import { SHELLED_PLATE_VOLUME, cubeSoup, cylinder, gridPatch, shelledPlateSoup } from '../testing/meshes';
import type { Mesh, Vec3 } from '../types';
import {
  boundaryLoops,
  decimate,
  fillHoles,
  fitCylinder,
  fitPlane,
  growRegion,
  holeCount,
  meshStats,
  planeCut,
  removeSmallParts,
  repair,
  section,
  signedVolume,
  simplify2,
  smooth,
  toStl,
  transform,
  weld,
  type P2,
} from '.';
import { sideUses } from './edges';
import { dropWeldWasm, loadWeldWasm, weldWasmAnswers } from './wasmWeld';
import { weldInPlace } from './weld';

/** A disc of `n` rim edges: a fan round the centre, facing +Y. */
function disc(n: number, r = 10, at: [number, number, number] = [0, 0, 0]): Mesh {
  const pos = [...at];
  for (let i = 0; i < n; i++) {
    const a = (2 * Math.PI * i) / n;
    pos.push(at[0] + r * Math.cos(a), at[1], at[2] - r * Math.sin(a));
  }
  const idx: number[] = [];
  for (let i = 0; i < n; i++) idx.push(0, 1 + i, 1 + ((i + 1) % n));
  return { positions: Float32Array.from(pos), indices: Uint32Array.from(idx) };
}

function join(a: Mesh, b: Mesh): Mesh {
  const offset = a.positions.length / 3;
  const positions = new Float32Array(a.positions.length + b.positions.length);
  positions.set(a.positions);
  positions.set(b.positions, a.positions.length);
  return { positions, indices: Uint32Array.from([...a.indices, ...Array.from(b.indices, (i) => i + offset)]) };
}

/** The mesh as a triangle soup: every triangle with three corners of its own. */
function asSoup(m: Mesh): Mesh {
  const positions = new Float32Array(m.indices.length * 3);
  m.indices.forEach((v, i) => positions.set(m.positions.subarray(v * 3, v * 3 + 3), i * 3));
  return { positions, indices: Uint32Array.from({ length: m.indices.length }, (_, i) => i) };
}

/** Numbers in [0, 1) from a linear congruential generator started at `seed`: the same on every run. */
function seededRandom(seed: number): () => number {
  return () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) / 2 ** 32;
}

/** The shortest edge and the lowest height (twice the area over the longest edge) of any triangle. */
function thinnest(m: Mesh): { edge: number; height: number } {
  const p = (v: number) => [m.positions[v * 3], m.positions[v * 3 + 1], m.positions[v * 3 + 2]];
  let edge = Infinity;
  let height = Infinity;
  for (let t = 0; t < m.indices.length; t += 3) {
    const [a, b, c] = [0, 1, 2].map((k) => p(m.indices[t + k]));
    const ab = b.map((x, k) => x - a[k]);
    const ac = c.map((x, k) => x - a[k]);
    const lengths = [Math.hypot(...ab), Math.hypot(...ac), Math.hypot(...c.map((x, k) => x - b[k]))];
    const area2 = Math.hypot(
      ab[1] * ac[2] - ab[2] * ac[1],
      ab[2] * ac[0] - ab[0] * ac[2],
      ab[0] * ac[1] - ab[1] * ac[0],
    );
    edge = Math.min(edge, ...lengths);
    height = Math.min(height, area2 / Math.max(...lengths));
  }
  return { edge, height };
}

/**
 * The mesh's edges once welded in place, by how many triangles use them: open (one), crowded (three
 * or more); and how many vertices the welding joined.
 */
function edgeCensus(m: Mesh): { open: number; crowded: number; joined: number } {
  const w = weldInPlace(m);
  const uses = sideUses(w.indices, w.positions.length / 3);
  return {
    open: uses.filter((n) => n === 1).length,
    crowded: uses.filter((n) => n > 2).length,
    joined: m.positions.length / 3 - w.positions.length / 3,
  };
}

/**
 * The two weldings of a soup: in TypeScript, and in WebAssembly (loaded from the build), which
 * must answer every soup below itself rather than leave it to TypeScript. Meshes in any other
 * index order go to the TypeScript welding in both.
 */
describe.each([
  ['in TypeScript', false],
  ['in WebAssembly', true],
])('welding %s', (_, inWasm) => {
  beforeAll(async () => {
    if (inWasm) expect(await loadWeldWasm()).toBe(true);
    else dropWeldWasm();
  });
  afterAll(dropWeldWasm);

  /** The soup welding's answer, checked to come from the implementation under test. */
  function bySoupWelding<T>(answer: () => T): T {
    const before = weldWasmAnswers();
    const out = answer();
    expect(weldWasmAnswers() - before).toBe(inWasm ? 1 : 0);
    return out;
  }

  describe('welding and repair', () => {
    it('welds the 36 corners of a cube soup to 8 vertices and 12 triangles without holes', () => {
      const w = weld(cubeSoup());
      expect(meshStats(w)).toEqual({ vertices: 8, triangles: 12 });
      expect(holeCount(w)).toBe(0);
      expect(signedVolume(w)).toBeCloseTo(1000, 6);
    });

    it('drops a triangle repeated in another order and a triangle with two equal corners', () => {
      const m: Mesh = {
        positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0]),
        indices: Uint32Array.from([0, 1, 2, 2, 0, 1, 0, 2, 3]),
      };
      expect(meshStats(weld(m))).toEqual({ vertices: 3, triangles: 1 });
    });

    it.each([
      ['a 0.1 % speck is dropped', 1, 0],
      ['a 1 % part is kept', 10, 10],
    ])('repair: %s', (_, speckTriangles, kept) => {
      // 968 triangles of surface plus a floating part far away
      const main = gridPatch(22);
      const count = main.indices.length / 3;
      const speck: Mesh =
        speckTriangles === 1
          ? { positions: Float32Array.from([0, 50, 0, 1, 50, 0, 0, 50, -1]), indices: Uint32Array.from([0, 1, 2]) }
          : disc(speckTriangles, 1, [0, 50, 0]);
      const fixed = repair(join(main, speck));
      expect(meshStats(fixed).triangles).toBe(count + kept);
    });

    it.each([
      ['an indexed mesh', gridPatch(22)],
      ['a soup', asSoup(gridPatch(22))],
    ])('repair of %s drops a speck that comes first as it drops one that comes last', (_, main) => {
      const speck: Mesh = {
        positions: Float32Array.from([0, 50, 0, 1, 50, 0, 0, 50, -1]),
        indices: Uint32Array.from([0, 1, 2]),
      };
      const fixed = repair(join(speck, main));
      expect(meshStats(fixed).triangles).toBe(main.indices.length / 3);
      expect(fixed).toEqual(repair(join(main, speck)));
    });

    it.each([
      ['at 0.2 % of the triangles is kept', 1497, 3],
      ['under 0.2 % of the triangles is dropped', 1498, 0],
    ])('repair: a part of two pieces joined by a third triangle %s', (_, fanTriangles, kept) => {
      // two triangles apart, then one that joins them: the part's three triangles counted across the join
      const part: Mesh = {
        positions: Float32Array.from([0, 50, 0, 1, 50, 0, 0, 50, -1, 5, 50, 0, 6, 50, 0, 5, 50, -1, 6, 50, -1]),
        indices: Uint32Array.from([0, 1, 2, 3, 4, 5, 2, 3, 6]),
      };
      const fixed = bySoupWelding(() => repair(asSoup(join(disc(fanTriangles), part))));
      expect(meshStats(fixed).triangles).toBe(fanTriangles + kept);
    });

    it('keeps parts at the given share', () => {
      const m = join(gridPatch(10), gridPatch(1));
      expect(meshStats(removeSmallParts(m, 0.009)).triangles).toBe(202);
      expect(meshStats(removeSmallParts(m, 0.01)).triangles).toBe(200);
    });
  });

  describe('welding a soup in one pass', () => {
    /** The same mesh ending in a collapsed triangle that names vertex 0 again: welded vertex by vertex. */
    const indexed = (m: Mesh): Mesh => ({ positions: m.positions, indices: Uint32Array.from([...m.indices, 0, 0, 0]) });
    const soup = (points: number[][], indices?: number[]): Mesh => ({
      positions: Float32Array.from(points.flat()),
      indices: Uint32Array.from(indices ?? points.map((_, i) => i)),
    });

    it.each<[string, Mesh, number[], number[]]>([
      [
        'a vertex no triangle names gives its position to the later vertices at its point',
        soup(
          [
            [0.4, 0, 0],
            [0.1, 0, 0],
            [5, 0, 0],
            [0, 5, 0],
          ],
          [1, 2, 3],
        ),
        [0.4, 0, 0, 5, 0, 0, 0, 5, 0],
        [0, 1, 2],
      ],
      [
        'points that only a collapsed triangle met are left out and the others numbered by first use',
        soup([
          [0, 0, 0],
          [0.2, 0, 0],
          [9, 9, 9],
          [5, 0, 0],
          [0, 5, 0],
          [9, 9, 9],
        ]),
        [5, 0, 0, 0, 5, 0, 9, 9, 9],
        [0, 1, 2],
      ],
      [
        'a repeat in another order and a triangle naming a missing vertex are dropped',
        soup(
          [
            [0, 0, 0],
            [5, 0, 0],
            [0, 5, 0],
            [0, 5, 0],
            [0, 0, 0],
            [5, 0, 0],
          ],
          [0, 1, 2, 3, 4, 5, 6, 7, 8],
        ),
        [0, 0, 0, 5, 0, 0, 0, 5, 0],
        [0, 1, 2],
      ],
    ])('%s', (_, mesh, positions, indices) => {
      for (const m of [mesh, indexed(mesh)]) {
        const w = m === mesh ? bySoupWelding(() => weld(m, 1)) : weld(m, 1);
        expect(Array.from(w.positions)).toEqual(Array.from(Float32Array.from(positions)));
        expect(Array.from(w.indices)).toEqual(indices);
      }
    });

    it.each([
      ['in the order of a mesher', (t: number) => t],
      ['in no order', (t: number, n: number) => (t * 7919) % n],
    ])('welds a soup of 72,600 corners %s as the vertex-by-vertex welding does', (_, order) => {
      const grid = gridPatch(110);
      const n = grid.indices.length / 3;
      const shuffled = Uint32Array.from(
        { length: n * 3 },
        (_, i) => grid.indices[order(Math.floor(i / 3), n) * 3 + (i % 3)],
      );
      const m = asSoup({ positions: grid.positions, indices: shuffled });
      const w = bySoupWelding(() => weld(m, 1e-4));
      expect(meshStats(w)).toEqual({ vertices: 111 * 111, triangles: n });
      expect(w).toEqual(weld(indexed(m), 1e-4));
      expect(bySoupWelding(() => repair(m))).toEqual(repair(indexed(m)));
    });

    it('drops repeats of triangles met thousands of triangles before, in another corner order', () => {
      // a soup of 20,000 triangles, then the first and a middle one again, each turned round
      const grid = gridPatch(100);
      const repeated = [0, 5000].flatMap((t) => [
        grid.indices[t * 3 + 1],
        grid.indices[t * 3 + 2],
        grid.indices[t * 3],
      ]);
      const m = asSoup({ positions: grid.positions, indices: Uint32Array.from([...grid.indices, ...repeated]) });
      const w = bySoupWelding(() => weld(m, 1e-4));
      expect(meshStats(w)).toEqual({ vertices: 101 * 101, triangles: grid.indices.length / 3 });
      expect(w).toEqual(weld(indexed(m), 1e-4));
    });

    it('welds and repairs seeded random soups as the vertex-by-vertex welding does', () => {
      const random = seededRandom(7);
      for (let n = 0; n < 200; n++) {
        // corners on a coarse grid, some nudged within the tolerance, so that triangles collapse,
        // repeat and share points; some vertices named by no triangle
        const points: number[][] = [];
        const indices: number[] = [];
        for (let t = 0, count = 1 + Math.floor(random() * 60); t < count; t++) {
          for (let k = 0; k < 3; k++) {
            if (random() < 0.1) points.push([random() * 3, 0, 0]);
            indices.push(points.length);
            points.push([Math.floor(random() * 3), Math.floor(random() * 3) + random() * 0.2, random() < 0.5 ? 0 : 1]);
          }
        }
        const m = soup(points, indices);
        for (const tolerance of [0.5, 1]) {
          expect(bySoupWelding(() => weld(m, tolerance))).toEqual(weld(indexed(m), tolerance));
        }
        expect(bySoupWelding(() => repair(m))).toEqual(repair(indexed(m)));
      }
    });

    it('repairs seeded soups of a surface with small parts among its triangles as the vertex-by-vertex welding does', () => {
      const random = seededRandom(11);
      const surface = asSoup(gridPatch(24, 24));
      const surfaceTriangles = surface.indices.length / 3;
      let dropped = 0;
      for (let n = 0; n < 60; n++) {
        // specks of one to four triangles on a coarse grid above the surface, so that some share
        // points, repeat or collapse; now and then one touching the surface; placed anywhere in
        // the surface's triangle order, the first ones too
        const triangles: number[][][] = [];
        for (let t = 0; t < surfaceTriangles; t++) {
          triangles.push(
            [0, 1, 2].map((k) => Array.from(surface.positions.subarray(t * 9 + k * 3, t * 9 + k * 3 + 3))),
          );
        }
        for (let s = 0, specks = 1 + Math.floor(random() * 12); s < specks; s++) {
          const at = random() < 0.2 ? 0 : Math.floor(random() * triangles.length);
          const height = random() < 0.1 ? 0 : 30;
          const speck: number[][][] = [];
          for (let t = 0, count = 1 + Math.floor(random() * 6); t < count; t++) {
            speck.push([0, 1, 2].map(() => [Math.floor(random() * 6), height, Math.floor(random() * 6)]));
          }
          triangles.splice(at, 0, ...speck);
        }
        const m = soup(triangles.flat());
        const repaired = bySoupWelding(() => repair(m));
        expect(repaired).toEqual(repair(indexed(m)));
        dropped += meshStats(weld(m, 1e-4)).triangles - meshStats(repaired).triangles;
      }
      expect(dropped).toBeGreaterThan(0);
    });
  });
});

describe('holes', () => {
  it('finds one hole in a grid patch and fills it closed and facing out', () => {
    const g = gridPatch(5);
    expect(holeCount(g)).toBe(1);
    const filled = fillHoles(g);
    expect(holeCount(filled)).toBe(0);
    // the fan over the rim lies in the patch's plane, wound the other way: it cancels the area
    expect(boundaryLoops(filled)).toEqual([]);
  });

  it.each([
    [100, 0],
    [6000, 1],
  ])('a rim of %i edges is left with %i hole(s) after filling', (edges, left) => {
    expect(holeCount(fillHoles(disc(edges)))).toBe(left);
  });

  it('keeps two rims that touch at a vertex as two holes and fills both', () => {
    // two squares meeting corner to corner: their rims share vertex 2
    const m: Mesh = {
      positions: Float32Array.from([0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 2, 0, 1, 2, 0, 2, 1, 0, 2]),
      indices: Uint32Array.from([0, 2, 1, 0, 3, 2, 2, 5, 4, 2, 6, 5]),
    };
    const loops = boundaryLoops(m);
    expect(loops.map((l) => l.length).sort()).toEqual([4, 4]);
    const filled = fillHoles(m);
    expect(holeCount(filled)).toBe(0);
    expect(meshStats(filled).triangles).toBe(4 + 8);
  });

  it('does not count an open chain as a hole', () => {
    // a strip whose border runs into a vertex with no way on: after removing one triangle of a
    // closed tetrahedron the rim is a closed loop of 3, but a lone non-manifold fin is a chain
    const tetra: Mesh = {
      positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5]),
      indices: Uint32Array.from([0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2, 0, 1, 4, 1, 0, 4]),
    };
    // the fin (0,1,4)+(1,0,4) is closed on itself; the tetrahedron is closed: no holes at all
    expect(holeCount(tetra)).toBe(0);
    const open: Mesh = { positions: tetra.positions, indices: tetra.indices.slice(0, 9) };
    expect(holeCount(open)).toBe(1);
  });
  /** The closed cube of 8 vertices. */
  const cube = () => weld(cubeSoup());
  /** The cube with extra triangles over vertices of its own: `more` lists corners, -1 a copy of vertex 0. */
  const cubeWith = (more: number[]): Mesh => {
    const c = cube();
    return {
      positions: Float32Array.from([...c.positions, ...c.positions.slice(0, 3)]),
      indices: Uint32Array.from([...c.indices, ...more.map((v) => (v < 0 ? 8 : v))]),
    };
  };

  it.each<[string, number, () => Mesh]>([
    ['a closed cube soup, every triangle with corners of its own', 0, () => cubeSoup()],
    [
      'the cube soup less one triangle',
      1,
      () => {
        const c = cubeSoup();
        return { positions: c.positions, indices: c.indices.slice(0, -3) };
      },
    ],
    [
      'a closed cube whose corner 0 is two vertices at one place, a seam',
      0,
      () => {
        const c = cubeWith([]);
        const indices = c.indices.slice();
        for (let i = 0; i < 18; i++) if (indices[i] === 0) indices[i] = 8;
        return { positions: c.positions, indices };
      },
    ],
    ['a closed cube with a sliver on an edge, one side of zero length', 0, () => cubeWith([0, -1, 1])],
    [
      'a sheet of two sides, a triangle and its reverse',
      0,
      () => ({
        positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0]),
        indices: Uint32Array.from([0, 1, 2, 0, 2, 1]),
      }),
    ],
    [
      'two closed tetrahedra on one edge, an edge of four triangles',
      0,
      () => ({
        positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1]),
        // the second is the first turned half round X, its apexes 4 and 5
        indices: Uint32Array.from([0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3, 0, 4, 1, 0, 1, 5, 0, 5, 4, 1, 4, 5]),
      }),
    ],
    ['a grid patch', 1, () => gridPatch(4)],
    [
      'two triangles apart',
      2,
      () => ({
        positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 0, 0, 6, 0, 0, 5, 1, 0]),
        indices: Uint32Array.from([0, 1, 2, 3, 4, 5]),
      }),
    ],
  ])('counts the real rims of %s: %i, and none once they are filled', (_, holes, make) => {
    const m = make();
    expect(holeCount(m)).toBe(holes);
    expect(edgeCensus(m).open > 0).toBe(holes > 0);
    expect(holeCount(fillHoles(m))).toBe(0);
    expect(edgeCensus(fillHoles(m)).open).toBe(0);
  });
});

describe('plane cut and section', () => {
  it('keeps the side the normal points to, with one hole per cut loop', () => {
    const c = weld(cubeSoup());
    const top = planeCut(c, [0, 4, 0], [0, 1, 0]);
    expect(holeCount(top)).toBe(1);
    let minY = Infinity;
    for (let i = 1; i < top.positions.length; i += 3) minY = Math.min(minY, top.positions[i]);
    expect(minY).toBeCloseTo(4, 5);
    expect(signedVolume(fillHoles(top))).toBeCloseTo(600, 3);
  });

  describe('through the vertices of a tessellation', () => {
    const plate = repair(shelledPlateSoup());
    const r = Math.SQRT1_2;
    // every plane runs through the plate's centre, so each keeps half its volume
    it.each<[string, Vec3, Vec3]>([
      ['X = 60', [60, 0, 0], [1, 0, 0]],
      ['X = 60, the other side', [60, 0, 0], [-1, 0, 0]],
      ['Y = 6', [0, 6, 0], [0, 1, 0]],
      ['x + z = 90, aslant', [60, 0, 30], [r, 0, r]],
      ['X = 60 + 1e-7, a hair past the vertices', [60 + 1e-7, 0, 0], [1, 0, 0]],
      ['X = 60 - 1e-7, a hair short of them', [60 - 1e-7, 0, 0], [1, 0, 0]],
    ])('%s: no sliver, no zero-length or crowded edge, two rims on the plane', (_, o, n) => {
      const cut = planeCut(plate, o, n);
      const { edge, height } = thinnest(cut);
      expect(edge).toBeGreaterThan(0.1);
      expect(height).toBeGreaterThan(0.1);
      expect(edgeCensus(cut)).toMatchObject({ crowded: 0, joined: 0 });
      const loops = boundaryLoops(cut);
      expect([loops.length, holeCount(cut)]).toEqual([2, 2]);
      for (const v of loops.flat()) {
        const d = [0, 1, 2].reduce((sum, k) => sum + (cut.positions[v * 3 + k] - o[k]) * n[k], 0);
        expect(Math.abs(d)).toBeLessThan(1e-3);
      }
      const closed = fillHoles(cut);
      // the fans of the outer rim and of the cavity's meet at their centres, a vertex they share
      expect(edgeCensus(closed)).toMatchObject({ open: 0, crowded: 0 });
      expect(signedVolume(closed)).toBeCloseTo(SHELLED_PLATE_VOLUME / 2, 2);
    });
  });

  it('sections a cylinder into one closed loop', () => {
    const lines = section(cylinder(5, 10, 32), [0, 1, 0], [0, 1, 0]);
    expect(lines).toHaveLength(1);
    const [loop] = lines;
    // two triangles of every side quad cross the plane
    expect(loop).toHaveLength(65);
    expect(loop[0]).toEqual(loop[64]);
    for (const p of loop) expect(p[1]).toBeCloseTo(1, 5);
  });

  it('answers no lines for a plane that misses', () => {
    expect(section(cylinder(5, 10, 32), [0, 50, 0], [0, 1, 0])).toEqual([]);
  });
});

describe('simplify2', () => {
  it.each<[string, P2[], number, P2[]]>([
    [
      'a straight run keeps its ends',
      [
        [0, 0],
        [1, 0.01],
        [2, 0],
      ],
      0.1,
      [
        [0, 0],
        [2, 0],
      ],
    ],
    [
      'a corner stays',
      [
        [0, 0],
        [1, 1],
        [2, 0],
      ],
      0.1,
      [
        [0, 0],
        [1, 1],
        [2, 0],
      ],
    ],
    [
      'a closed chord measures from the first point',
      [
        [0, 0],
        [1, 0],
        [0, 0],
      ],
      0.5,
      [
        [0, 0],
        [1, 0],
        [0, 0],
      ],
    ],
  ])('%s', (_, pts, tol, want) => {
    expect(simplify2(pts, tol)).toEqual(want);
  });

  it('keeps every point of a 30,000-point run that splits one point at a time, without deep recursion', () => {
    // each span's farthest point is the one next to its start: the split tree is as deep as the run
    const n = 30_000;
    const pts: P2[] = Array.from({ length: n }, (_, i) => [i, (i % 2 ? 1 : -1) * (n - i)]);
    expect(simplify2(pts, 0.5)).toHaveLength(n);
  });
});

describe('fits', () => {
  it('fits a plane to a flat region with no error', () => {
    const g = gridPatch(4, 10);
    const region = growRegion(g, 0, 6);
    expect(region).toHaveLength(32);
    const f = fitPlane(g, region);
    expect(Math.abs(f.normal[1])).toBeCloseTo(1, 9);
    expect(f.rms).toBeLessThan(1e-6);
  });

  it('fits a cylinder of radius 5 to its side', () => {
    const c = cylinder(5, 20, 64);
    const region = growRegion(c, 0, 25);
    expect(region).toHaveLength(128);
    const f = fitCylinder(c, region);
    expect(f.radius).toBeGreaterThan(5 - 1e-5);
    expect(f.radius).toBeLessThan(5 + 1e-5);
    expect(Math.abs(f.axis[1])).toBeCloseTo(1, 9);
  });

  it('answers a radius that is not finite for a flat area, never a NaN axis origin in range', () => {
    const g = gridPatch(4, 10);
    const f = fitCylinder(g, growRegion(g, 0, 25));
    expect(Number.isFinite(f.radius)).toBe(false);
  });

  it('stops growing at the limit', () => {
    const g = gridPatch(10);
    expect(growRegion(g, 0, 6, 50)).toHaveLength(50);
  });
});

describe('binary STL', () => {
  it('writes 134 bytes for one triangle with its unit normal', () => {
    const bytes = toStl({
      positions: Float32Array.from([0, 0, 0, 1, 0, 0, 0, 1, 0]),
      indices: Uint32Array.from([0, 1, 2]),
    });
    expect(bytes.length).toBe(134);
    const v = new DataView(bytes.buffer);
    expect(v.getUint32(80, true)).toBe(1);
    expect([v.getFloat32(84, true), v.getFloat32(88, true), v.getFloat32(92, true)]).toEqual([0, 0, 1]);
  });

  it('writes a zero normal for a degenerate triangle', () => {
    const bytes = toStl({
      positions: Float32Array.from([0, 0, 0, 1, 1, 1, 2, 2, 2]),
      indices: Uint32Array.from([0, 1, 2]),
    });
    const v = new DataView(bytes.buffer);
    expect([v.getFloat32(84, true), v.getFloat32(88, true), v.getFloat32(92, true)]).toEqual([0, 0, 0]);
  });
});

describe('smoothing and reduction', () => {
  it('keeps border vertices and the triangles while smoothing', () => {
    const g = gridPatch(6);
    const bumped = { ...g, positions: g.positions.map((v, i) => (i === 3 * 24 + 1 ? 1 : v)) };
    const s = smooth(bumped, 5);
    expect(s.indices).toBe(bumped.indices);
    expect(s.positions[3 * 24 + 1]).toBeLessThan(0.5);
    // vertex 0 is on the rim
    expect(Array.from(s.positions.slice(0, 3))).toEqual([0, 0, 0]);
  });

  describe('of a closed mesh', () => {
    const random = seededRandom(5);
    const sphere = primitive({
      kind: 'sphere',
      size: [100, 40, 60],
      pos: [0, 0, 0],
      rot: [10, 20, 30],
      segments: 128,
      color: '#808080',
    });
    it.each<[string, () => Mesh, number]>([
      [
        'the shelled plate cut at X = 60 and filled',
        () => fillHoles(planeCut(repair(shelledPlateSoup()), [60, 0, 0], [1, 0, 0])),
        0.5,
      ],
      ['a sphere of 128 segments', () => sphere, 0.2],
      [
        'the sphere with a scan’s noise',
        () => transform(sphere, ([x, y, z]) => [x + random() - 0.5, y + random() - 0.5, z + random() - 0.5]),
        0.2,
      ],
    ])('keeps %s closed: every edge between two triangles', async (_, make, ratio) => {
      const m = make();
      expect(edgeCensus(m)).toMatchObject({ open: 0, crowded: 0 });
      const r = await decimate(m, ratio);
      expect(meshStats(r).triangles).toBeLessThan(meshStats(m).triangles * Math.min(1, ratio + 0.25));
      expect(edgeCensus(r)).toEqual({ open: 0, crowded: 0, joined: 0 });
      expect(holeCount(r)).toBe(0);
    });
  });

  it('reduces 10,000 triangles at 50 % to at most 5,000, keeping every border vertex', async () => {
    const g = gridPatch(Math.round(Math.sqrt(5000)));
    const bumpy = { ...g, positions: g.positions.map((v, i) => (i % 3 === 1 ? Math.sin(i) * 1e-4 : v)) };
    const before = meshStats(bumpy).triangles;
    const rim = new Set<string>();
    for (const loop of boundaryLoops(bumpy)) {
      for (const v of loop) rim.add(Array.from(bumpy.positions.slice(v * 3, v * 3 + 3)).join());
    }
    const r = await decimate(bumpy, 0.5);
    expect(meshStats(r).triangles).toBeLessThanOrEqual(before / 2);
    const kept = new Set<string>();
    for (let v = 0; v < r.positions.length / 3; v++) kept.add(Array.from(r.positions.slice(v * 3, v * 3 + 3)).join());
    for (const p of rim) expect(kept.has(p)).toBe(true);
  });
});
