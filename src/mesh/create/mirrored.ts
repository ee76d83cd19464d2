// A mirrored copy: one coordinate reflected about a plane, the triangles turned so they still face out.
import type { Mesh } from '../types';

export function mirrored(mesh: Mesh, axis: 0 | 1 | 2, offset: number): Mesh {
  const positions = mesh.positions.slice();
  for (let i = axis; i < positions.length; i += 3) positions[i] = 2 * offset - positions[i];
  const indices = mesh.indices.slice();
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const b = indices[t + 1];
    indices[t + 1] = indices[t + 2];
    indices[t + 2] = b;
  }
  return mesh.colors ? { positions, indices, colors: mesh.colors.slice() } : { positions, indices };
}
