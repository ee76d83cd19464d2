// Bezier patches sampled into one triangle mesh for the form view, each triangle tagged with the
// cage face it shows; normals where patches meet nearly tangentially are evened out, so patch
// borders draw no shading line while creases keep theirs.
import type { Patches } from './patches';

export interface SurfaceMesh {
  positions: Float32Array;
  normals: Float32Array;
  indices: Uint32Array;
  tri2face: Uint32Array;
}

const bern = (t: number): number[] => {
  const s = 1 - t;
  return [s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t];
};
const dBern = (t: number): number[] => {
  const s = 1 - t;
  return [-3 * s * s, 3 * s * s - 6 * s * t, 6 * s * t - 3 * t * t, 3 * t * t];
};

export function tessellate(patches: Patches, res = 8, smooth = true): SurfaceMesh {
  const side = res + 1;
  const n = patches.poles.length;
  const positions = new Float32Array(n * side * side * 3);
  const normals = new Float32Array(n * side * side * 3);
  const indices = new Uint32Array(n * res * res * 6);
  const tri2face = new Uint32Array(n * res * res * 2);
  const B = Array.from({ length: side }, (_, a) => bern(a / res));
  const D = Array.from({ length: side }, (_, a) => dBern(a / res));
  let tri = 0;
  for (let p = 0; p < n; p++) {
    const P = patches.poles[p];
    const base = p * side * side;
    for (let a = 0; a < side; a++) {
      for (let b = 0; b < side; b++) {
        const pt = [0, 0, 0];
        const du = [0, 0, 0];
        const dv = [0, 0, 0];
        for (let i = 0; i < 4; i++) {
          for (let j = 0; j < 4; j++) {
            const q = P[4 * i + j];
            const w = B[a][i] * B[b][j];
            const wu = D[a][i] * B[b][j];
            const wv = B[a][i] * D[b][j];
            for (let k = 0; k < 3; k++) {
              pt[k] += q[k] * w;
              du[k] += q[k] * wu;
              dv[k] += q[k] * wv;
            }
          }
        }
        let nx = du[1] * dv[2] - du[2] * dv[1];
        let ny = du[2] * dv[0] - du[0] * dv[2];
        let nz = du[0] * dv[1] - du[1] * dv[0];
        const l = Math.hypot(nx, ny, nz);
        if (l > 0) {
          nx /= l;
          ny /= l;
          nz /= l;
        }
        if (!Number.isFinite(nx)) [nx, ny, nz] = [0, 0, 1];
        const at = (base + a * side + b) * 3;
        positions.set(pt, at);
        normals[at] = nx;
        normals[at + 1] = ny;
        normals[at + 2] = nz;
      }
    }
    for (let a = 0; a < res; a++) {
      for (let b = 0; b < res; b++) {
        const q = base + a * side + b;
        indices.set([q, q + side, q + side + 1, q, q + side + 1, q + 1], tri * 3);
        tri2face[tri] = patches.face[p];
        tri2face[tri + 1] = patches.face[p];
        tri += 2;
      }
    }
  }
  if (smooth) smoothSeams(positions, normals);
  return { positions, normals, indices, tri2face };
}

/** Normals of points shared by several patches averaged where they lie within maxDeg of the average. */
export function smoothSeams(positions: Float32Array, normals: Float32Array, maxDeg = 6): void {
  const groups = new Map<string, number[]>();
  for (let i = 0; i < positions.length / 3; i++) {
    const key = `${Math.round(positions[3 * i] * 10000)},${Math.round(positions[3 * i + 1] * 10000)},${Math.round(positions[3 * i + 2] * 10000)}`;
    const g = groups.get(key);
    if (g) g.push(i);
    else groups.set(key, [i]);
  }
  const cos = Math.cos((maxDeg * Math.PI) / 180);
  for (const g of groups.values()) {
    if (g.length < 2) continue;
    let x = 0;
    let y = 0;
    let z = 0;
    for (const i of g) {
      x += normals[3 * i];
      y += normals[3 * i + 1];
      z += normals[3 * i + 2];
    }
    const l = Math.hypot(x, y, z);
    if (l < 1e-9) continue;
    x /= l;
    y /= l;
    z /= l;
    for (const i of g) {
      if (normals[3 * i] * x + normals[3 * i + 1] * y + normals[3 * i + 2] * z > cos) normals.set([x, y, z], 3 * i);
    }
  }
}
