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
