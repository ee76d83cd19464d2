// Binary STL: an 80-byte header of zeros, the triangle count, then per triangle its unit normal,
// its three corners and two zero bytes. A degenerate triangle gets a zero normal.
import type { Mesh } from '../types';

export function toStl(mesh: Mesh): Uint8Array {
  const p = mesh.positions;
  const ix = mesh.indices;
  const count = Math.floor(ix.length / 3);
  const bytes = new Uint8Array(84 + 50 * count);
  const view = new DataView(bytes.buffer);
  view.setUint32(80, count, true);
  let at = 84;
  for (let t = 0; t < count; t++) {
    const a = ix[t * 3] * 3;
    const b = ix[t * 3 + 1] * 3;
    const c = ix[t * 3 + 2] * 3;
    const u = [p[b] - p[a], p[b + 1] - p[a + 1], p[b + 2] - p[a + 2]];
    const v = [p[c] - p[a], p[c + 1] - p[a + 1], p[c + 2] - p[a + 2]];
    const n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
    const l = Math.hypot(n[0], n[1], n[2]);
    const s = l > 0 && Number.isFinite(l) ? 1 / l : 0;
    for (const x of [n[0] * s, n[1] * s, n[2] * s]) {
      view.setFloat32(at, x, true);
      at += 4;
    }
    for (const corner of [a, b, c]) {
      for (let k = 0; k < 3; k++) {
        view.setFloat32(at, p[corner + k], true);
        at += 4;
      }
    }
    at += 2;
  }
  return bytes;
}
