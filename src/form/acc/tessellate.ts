// Bezier patches sampled into one triangle mesh for the form view, each triangle tagged with the
// cage face it shows; normals where patches meet nearly tangentially are evened out, so patch
// borders draw no shading line while creases keep theirs.
import type { Patches } from './patches';
import { smoothSeams } from './seams';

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

/** The weights of the 16 poles at every sample of a patch side res (position, d/du, d/dv). */
function sampleWeights(res: number): Float64Array {
  const side = res + 1;
  const B = Array.from({ length: side }, (_, a) => bern(a / res));
  const D = Array.from({ length: side }, (_, a) => dBern(a / res));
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
  return weights;
}

let lastWeights: { res: number; weights: Float64Array } = { res: -1, weights: new Float64Array(0) };

/** The (res + 1)² samples of patch p: positions and unit normals, before any seam smoothing. */
export class PatchSampler {
  readonly side: number;
  private readonly weights: Float64Array;

  constructor(readonly res: number) {
    this.side = res + 1;
    if (lastWeights.res !== res) lastWeights = { res, weights: sampleWeights(res) };
    this.weights = lastWeights.weights;
  }

  sample(poles: Float64Array, p: number, positions: Float32Array, normals: Float32Array): void {
    const side = this.side;
    const weights = this.weights;
    const pole = 48 * p;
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
          const qx = poles[pole + k];
          const qy = poles[pole + k + 1];
          const qz = poles[pole + k + 2];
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
  }
}

/** A mesh of count patches sampled res times per side, its triangles and their faces filled in. */
export function emptyMesh(count: number, res: number, face: readonly number[]): SurfaceMesh {
  const side = res + 1;
  const indices = new Uint32Array(count * res * res * 6);
  const tri2face = new Uint32Array(count * res * res * 2);
  let tri = 0;
  for (let p = 0; p < count; p++) {
    const base = p * side * side;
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
        tri2face[tri] = face[p];
        tri2face[tri + 1] = face[p];
        tri += 2;
      }
    }
  }
  return {
    positions: new Float32Array(count * side * side * 3),
    normals: new Float32Array(count * side * side * 3),
    indices,
    tri2face,
  };
}

export function tessellate(patches: Patches, res = 8, smooth = true): SurfaceMesh {
  const mesh = emptyMesh(patches.count, res, patches.face);
  const sampler = new PatchSampler(res);
  for (let p = 0; p < patches.count; p++) sampler.sample(patches.poles, p, mesh.positions, mesh.normals);
  if (smooth) smoothSeams(mesh.positions, mesh.normals);
  return mesh;
}
