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
    const ux = p[b] - p[a];
    const uy = p[b + 1] - p[a + 1];
    const uz = p[b + 2] - p[a + 2];
    const vx = p[c] - p[a];
    const vy = p[c + 1] - p[a + 1];
    const vz = p[c + 2] - p[a + 2];
    const nx = uy * vz - uz * vy;
    const ny = uz * vx - ux * vz;
    const nz = ux * vy - uy * vx;
    const l = Math.hypot(nx, ny, nz);
    const s = l > 0 && Number.isFinite(l) ? 1 / l : 0;
    view.setFloat32(at, nx * s, true);
    view.setFloat32(at + 4, ny * s, true);
    view.setFloat32(at + 8, nz * s, true);
    at += 12;
    for (let k = 0; k < 3; k++) {
      const corner = k === 0 ? a : k === 1 ? b : c;
      view.setFloat32(at, p[corner], true);
      view.setFloat32(at + 4, p[corner + 1], true);
      view.setFloat32(at + 8, p[corner + 2], true);
      at += 12;
    }
    at += 2;
  }
  return bytes;
}
