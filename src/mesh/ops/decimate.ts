// Reduction by meshoptimizer's simplifier. Open borders are locked, so a scan's rim and the
// edges of a cut stay exactly where they were. The simplifier (WebAssembly) is loaded on first
// use, so that opening the workbench does not compile it.
import type { Mesh } from '../types';
import { compact } from './weld';

export async function decimate(mesh: Mesh, ratio: number): Promise<Mesh> {
  const { MeshoptSimplifier } = await import('meshoptimizer/simplifier');
  await MeshoptSimplifier.ready;
  const target = Math.max(3, Math.floor((mesh.indices.length * ratio) / 3) * 3);
  const [indices] = MeshoptSimplifier.simplify(mesh.indices, mesh.positions, 3, target, 0.05, ['LockBorder']);
  return compact({ positions: mesh.positions, indices: Uint32Array.from(indices) });
}
