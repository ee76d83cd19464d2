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
  // the weights of the 16 poles at every sample (position, d/du, d/dv), the same for every patch
  const weights = new Float64Array(side * side * 48);
  for (let a = 0; a < side; a++) {
    for (let b = 0; b < side; b++) {
      const at = (a * side + b) * 48;
      for (let k = 0; k < 16; k++) {
        const i = k >> 2;
        const j = k & 3;
        weights[at + 3 * k] = B[a][i] * B[b][j];
        weights[at + 3 * k + 1] = D[a][i] * B[b][j];
        weights[at + 3 * k + 2] = B[a][i] * D[b][j];
      }
    }
  }
  const pole = new Float64Array(48);
  let tri = 0;
  for (let p = 0; p < n; p++) {
    const P = patches.poles[p];
    for (let k = 0; k < 16; k++) {
      pole[3 * k] = P[k][0];
      pole[3 * k + 1] = P[k][1];
      pole[3 * k + 2] = P[k][2];
    }
    const base = p * side * side;
    for (let a = 0; a < side; a++) {
      for (let b = 0; b < side; b++) {
        let px = 0;
        let py = 0;
        let pz = 0;
        let ux = 0;
        let uy = 0;
        let uz = 0;
        let vx = 0;
        let vy = 0;
        let vz = 0;
        const at0 = (a * side + b) * 48;
        for (let k = 0; k < 48; k += 3) {
          const qx = pole[k];
          const qy = pole[k + 1];
          const qz = pole[k + 2];
          const w = weights[at0 + k];
          const wu = weights[at0 + k + 1];
          const wv = weights[at0 + k + 2];
          px += qx * w;
          py += qy * w;
          pz += qz * w;
          ux += qx * wu;
          uy += qy * wu;
          uz += qz * wu;
          vx += qx * wv;
          vy += qy * wv;
          vz += qz * wv;
        }
        let nx = uy * vz - uz * vy;
        let ny = uz * vx - ux * vz;
        let nz = ux * vy - uy * vx;
        const l = Math.hypot(nx, ny, nz);
        if (l > 0) {
          nx /= l;
          ny /= l;
          nz /= l;
        }
        if (!Number.isFinite(nx)) [nx, ny, nz] = [0, 0, 1];
        const at = (base + a * side + b) * 3;
        positions[at] = px;
        positions[at + 1] = py;
        positions[at + 2] = pz;
        normals[at] = nx;
        normals[at + 1] = ny;
        normals[at + 2] = nz;
      }
    }
    for (let a = 0; a < res; a++) {
      for (let b = 0; b < res; b++) {
        const q = base + a * side + b;
        const at = tri * 3;
        indices[at] = q;
        indices[at + 1] = q + side;
        indices[at + 2] = q + side + 1;
        indices[at + 3] = q;
        indices[at + 4] = q + side + 1;
        indices[at + 5] = q + 1;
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
  // points are the same when they agree to 0.1 µm: grouped through an open-addressed table of the
  // first point of each group, found by a numeric hash of the rounded coordinates
  const count = positions.length / 3;
  const q = new Float64Array(positions.length);
  for (let i = 0; i < positions.length; i++) q[i] = Math.round(positions[i] * 10000);
  let capacity = 16;
  while (capacity < 2 * count) capacity *= 2;
  const mask = capacity - 1;
  const first = new Int32Array(capacity).fill(-1);
  const group = new Int32Array(count);
  const size: number[] = [];
  for (let i = 0; i < count; i++) {
    const x = q[3 * i];
    const y = q[3 * i + 1];
    const z = q[3 * i + 2];
    let slot = ((x * 73856093) ^ (y * 19349663) ^ (z * 83492791)) & mask;
    for (;;) {
      const j = first[slot];
      if (j < 0) {
        first[slot] = i;
        group[i] = size.length;
        size.push(1);
        break;
      }
      if (q[3 * j] === x && q[3 * j + 1] === y && q[3 * j + 2] === z) {
        group[i] = group[j];
        size[group[i]]++;
        break;
      }
      slot = (slot + 1) & mask;
    }
  }
  const sum = new Float64Array(size.length * 3);
  for (let i = 0; i < count; i++) {
    const g = group[i];
    if (size[g] < 2) continue;
    sum[3 * g] += normals[3 * i];
    sum[3 * g + 1] += normals[3 * i + 1];
    sum[3 * g + 2] += normals[3 * i + 2];
  }
  // each group's mean direction once: the sums made unit, NaN where they nearly cancel
  for (let g = 0; g < size.length; g++) {
    if (size[g] < 2) continue;
    const l = Math.hypot(sum[3 * g], sum[3 * g + 1], sum[3 * g + 2]);
    if (l < 1e-9) {
      sum[3 * g] = NaN;
      continue;
    }
    sum[3 * g] /= l;
    sum[3 * g + 1] /= l;
    sum[3 * g + 2] /= l;
  }
  const cos = Math.cos((maxDeg * Math.PI) / 180);
  for (let i = 0; i < count; i++) {
    const g = group[i];
    if (size[g] < 2) continue;
    const x = sum[3 * g];
    if (Number.isNaN(x)) continue;
    const y = sum[3 * g + 1];
    const z = sum[3 * g + 2];
    if (normals[3 * i] * x + normals[3 * i + 1] * y + normals[3 * i + 2] * z > cos) {
      normals[3 * i] = x;
      normals[3 * i + 1] = y;
      normals[3 * i + 2] = z;
    }
  }
}
