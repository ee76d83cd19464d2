// Sizes and counts of a mesh.
import type { Mesh } from '../types';

/** [min x, min y, min z, max x, max y, max z]; all zero for an empty mesh. */
export function bbox(mesh: Mesh): [number, number, number, number, number, number] {
  const p = mesh.positions;
  if (p.length < 3) return [0, 0, 0, 0, 0, 0];
  let x0 = Infinity;
  let y0 = Infinity;
  let z0 = Infinity;
  let x1 = -Infinity;
  let y1 = -Infinity;
  let z1 = -Infinity;
  for (let i = 0; i + 2 < p.length; i += 3) {
    const x = p[i];
    const y = p[i + 1];
    const z = p[i + 2];
    if (x < x0) x0 = x;
    if (x > x1) x1 = x;
    if (y < y0) y0 = y;
    if (y > y1) y1 = y;
    if (z < z0) z0 = z;
    if (z > z1) z1 = z;
  }
  return [x0, y0, z0, x1, y1, z1];
}

export function meshStats(mesh: Mesh): { vertices: number; triangles: number } {
  return { vertices: Math.floor(mesh.positions.length / 3), triangles: Math.floor(mesh.indices.length / 3) };
}

/** The enclosed volume of a closed mesh (negative when it is wound inwards), mm³. */
export function signedVolume(mesh: Mesh): number {
  const p = mesh.positions;
  const ix = mesh.indices;
  let sum = 0;
  for (let t = 0; t + 2 < ix.length; t += 3) {
    const a = ix[t] * 3;
    const b = ix[t + 1] * 3;
    const c = ix[t + 2] * 3;
    const cx = p[b + 1] * p[c + 2] - p[b + 2] * p[c + 1];
    const cy = p[b + 2] * p[c] - p[b] * p[c + 2];
    const cz = p[b] * p[c + 1] - p[b + 1] * p[c];
    sum += p[a] * cx + p[a + 1] * cy + p[a + 2] * cz;
  }
  return sum / 6;
}
