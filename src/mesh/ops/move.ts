// Moving and turning over: flipping the winding, mapping every position, placing on the origin.
import type { Mesh, Vec3 } from '../types';
import { bbox } from './measure';

/** Swaps the second and third corner of every triangle. */
export function flip(mesh: Mesh): Mesh {
  const indices = mesh.indices.slice();
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const b = indices[t + 1];
    indices[t + 1] = indices[t + 2];
    indices[t + 2] = b;
  }
  return { positions: mesh.positions, indices };
}

/** Maps every position through `f`; triangles and colours stay. */
export function transform(mesh: Mesh, f: (p: Vec3) => Vec3): Mesh {
  const src = mesh.positions;
  const positions = new Float32Array(src.length);
  for (let i = 0; i + 2 < src.length; i += 3) {
    const q = f([src[i], src[i + 1], src[i + 2]]);
    positions[i] = q[0];
    positions[i + 1] = q[1];
    positions[i + 2] = q[2];
  }
  return mesh.colors ? { positions, indices: mesh.indices, colors: mesh.colors } : { positions, indices: mesh.indices };
}

/** Centres the mesh on the origin in X and Z and stands it on Y = 0. */
export function center(mesh: Mesh): Mesh {
  const b = bbox(mesh);
  const dx = (b[0] + b[3]) / 2;
  const dz = (b[2] + b[5]) / 2;
  return transform(mesh, ([x, y, z]) => [x - dx, y - b[1], z - dz]);
}
