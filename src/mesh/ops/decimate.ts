// Reduction by meshoptimizer's simplifier. Open borders are locked, so a scan's rim and the
// edges of a cut stay exactly where they were.
import { MeshoptSimplifier } from 'meshoptimizer';
import type { Mesh } from '../types';
import { compact } from './weld';

export async function decimate(mesh: Mesh, ratio: number): Promise<Mesh> {
  await MeshoptSimplifier.ready;
  const target = Math.max(3, Math.floor((mesh.indices.length * ratio) / 3) * 3);
  const [indices] = MeshoptSimplifier.simplify(mesh.indices, mesh.positions, 3, target, 0.05, ['LockBorder']);
  return compact({ positions: mesh.positions, indices: Uint32Array.from(indices) });
}
