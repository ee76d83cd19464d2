// Meshes the mesh tests build on: a triangle soup of a cube, a grid patch, a tube.
import type { Mesh } from '../types';
import { primitive } from '../create';

/** A cube of side `s` from (0,0,0), its 12 triangles each with three corners of their own. */
export function cubeSoup(s = 10): Mesh {
  const c = (i: number) => [(i & 1) * s, ((i >> 1) & 1) * s, ((i >> 2) & 1) * s];
  const faces = [
    [0, 2, 3, 1],
    [4, 5, 7, 6],
    [0, 1, 5, 4],
    [2, 6, 7, 3],
    [0, 4, 6, 2],
    [1, 3, 7, 5],
  ];
  const pos: number[] = [];
  for (const [a, b, cc, d] of faces) for (const v of [a, b, cc, a, cc, d]) pos.push(...c(v));
  return { positions: Float32Array.from(pos), indices: Uint32Array.from({ length: pos.length / 3 }, (_, i) => i) };
}

/** An n x n grid of squares in the XZ plane (2 n² triangles facing +Y), one open rim of 4 n edges. */
export function gridPatch(n: number, size = 1): Mesh {
  const pos: number[] = [];
  for (let j = 0; j <= n; j++) for (let i = 0; i <= n; i++) pos.push((i * size) / n, 0, (j * size) / n);
  const idx: number[] = [];
  for (let j = 0; j < n; j++) {
    for (let i = 0; i < n; i++) {
      const a = j * (n + 1) + i;
      idx.push(a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2);
    }
  }
  return { positions: Float32Array.from(pos), indices: Uint32Array.from(idx) };
}

/** A closed cylinder of radius r along Y, with `segments` round it. */
export function cylinder(r: number, height: number, segments: number): Mesh {
  return primitive({
    kind: 'cylinder',
    size: [2 * r, height, 2 * r],
    pos: [0, 0, 0],
    rot: [0, 0, 0],
    segments,
    color: '#808080',
  });
}

type Corner = [number, number, number];

/**
 * The surface of the box from `lo` to `hi` as a triangle soup, every face a grid of `cells` squares
 * along each axis (two triangles each), facing out, or in when `inward`.
 */
export function gridBoxSoup(lo: Corner, hi: Corner, cells: Corner, inward = false): Corner[][] {
  const tris: Corner[][] = [];
  for (let axis = 0; axis < 3; axis++) {
    const u = (axis + 1) % 3;
    const w = (axis + 2) % 3;
    for (const high of [false, true]) {
      const at = (i: number, j: number): Corner => {
        const p: Corner = [0, 0, 0];
        p[axis] = high ? hi[axis] : lo[axis];
        p[u] = lo[u] + ((hi[u] - lo[u]) * i) / cells[u];
        p[w] = lo[w] + ((hi[w] - lo[w]) * j) / cells[w];
        return p;
      };
      // u × w points along the axis: counter-clockwise seen from the high side
      const out = high !== inward;
      for (let i = 0; i < cells[u]; i++) {
        for (let j = 0; j < cells[w]; j++) {
          const [a, b, c, d] = [at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)];
          tris.push(out ? [a, b, c] : [a, c, b], out ? [a, c, d] : [a, d, c]);
        }
      }
    }
  }
  return tris;
}

/** A triangle soup as a mesh: every triangle with three corners of its own. */
export function soupMesh(tris: Corner[][]): Mesh {
  const positions = Float32Array.from(tris.flat(2));
  return { positions, indices: Uint32Array.from({ length: positions.length / 3 }, (_, i) => i) };
}

/**
 * A closed hollow plate 120 x 12 x 60 with walls 2 thick, as an STL brings it (a soup): outside
 * and cavity tessellated on grids whose lines run through its middle planes X = 60, Y = 6, Z = 30
 * (the cavity's cells along each axis are even numbers for that). The cavity cells [14, 7, 11]
 * give 1,748 triangles with grid lines on X = 60 only.
 */
export function shelledPlateSoup(cavityCells: Corner = [8, 2, 4]): Mesh {
  return soupMesh([
    ...gridBoxSoup([0, 0, 0], [120, 12, 60], [12, 2, 6]),
    ...gridBoxSoup([2, 2, 2], [118, 10, 58], cavityCells, true),
  ]);
}

/** The enclosed volume of the shelled plate, mm³. */
export const SHELLED_PLATE_VOLUME = 120 * 12 * 60 - 116 * 8 * 56;
