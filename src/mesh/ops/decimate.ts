// Reduction by meshoptimizer's simplifier. Open borders are locked, so a scan's rim and the
// edges of a cut stay exactly where they were. The simplifier (WebAssembly) is loaded on first
// use, so that opening the workbench does not compile it.
//
// The simplifier works on the mesh welded in place, so that vertices sharing a place are one and
// it sees the surface as it is. It may still collapse an edge whose ends share more neighbours than
// the edge's own two triangles, which leaves an edge of three or four triangles or opens a new
// hole: a closed mesh would no longer be closed. Such a result is not taken: the vertices round
// the faulty edges are locked, in a wider ring each time (a collapse onto a locked vertex
// is still allowed, so the ring must reach the vertices that would fold onto it), and the reduction is run again, so
// that the rest of the mesh is still reduced as far as asked.
import type { Mesh } from '../types';
import { sideUses } from './edges';
import { compact, weldInPlace } from './weld';

/** How often the reduction is run again with more vertices locked before the mesh is kept as it is. */
const ATTEMPTS = 12;

const edgeKey = (a: number, b: number, vertices: number): number => (a < b ? a * vertices + b : b * vertices + a);

/** The uses of every edge that does not join exactly two triangles. */
function oddEdges(indices: Uint32Array, vertices: number): Map<number, number> {
  const uses = sideUses(indices, vertices);
  const odd = new Map<number, number>();
  for (let s = 0; s < uses.length; s++) {
    if (uses[s] !== 2) odd.set(edgeKey(indices[s], indices[s % 3 === 2 ? s - 2 : s + 1], vertices), uses[s]);
  }
  return odd;
}

/**
 * The corners of the result's triangles on faulty edges: edges that do not join exactly two
 * triangles where the mesh before had no such edge, or had it with another count (a scan's rim
 * stays open, an edge of three triangles it had stays so). The corners off the edge are where the
 * collapses that folded it came from.
 */
function faultyVertices(result: Uint32Array, vertices: number, oddBefore: Map<number, number>): number[] {
  const uses = sideUses(result, vertices);
  const faulty: number[] = [];
  for (let s = 0; s < uses.length; s++) {
    if (uses[s] === 2) continue;
    const a = result[s];
    const b = result[s % 3 === 2 ? s - 2 : s + 1];
    if (oddBefore.get(edgeKey(a, b, vertices)) === uses[s]) continue;
    const t = s - (s % 3);
    faulty.push(result[t], result[t + 1], result[t + 2]);
  }
  return faulty;
}

/** Each vertex's neighbours across the triangles' sides, in compressed rows. */
function neighbours(indices: Uint32Array, vertices: number): { start: Int32Array; next: Int32Array } {
  const start = new Int32Array(vertices + 1);
  for (let s = 0; s < indices.length; s++) start[indices[s] + 1] += 2;
  for (let v = 0; v < vertices; v++) start[v + 1] += start[v];
  const fill = start.slice(0, vertices);
  const next = new Int32Array(start[vertices]);
  for (let t = 0; t + 2 < indices.length; t += 3) {
    for (let k = 0; k < 3; k++) {
      const v = indices[t + k];
      next[fill[v]++] = indices[t + ((k + 1) % 3)];
      next[fill[v]++] = indices[t + ((k + 2) % 3)];
    }
  }
  return { start, next };
}

/** Locks `seeds` and every vertex within `rings` steps of them. */
function lockAround(lock: Uint8Array, seeds: number[], rings: number, near: ReturnType<typeof neighbours>): void {
  let front = seeds.filter((v) => !lock[v]);
  for (const v of front) lock[v] = 1;
  for (let r = 0; r < rings && front.length; r++) {
    const grown: number[] = [];
    for (const v of front) {
      for (let i = near.start[v]; i < near.start[v + 1]; i++) {
        const w = near.next[i];
        if (!lock[w]) {
          lock[w] = 1;
          grown.push(w);
        }
      }
    }
    front = grown;
  }
}

/**
 * The mesh reduced towards `ratio` of its triangles, welded in place, with no edge left open or
 * shared by more triangles than before; a mesh whose faults the locking cannot settle (a surface
 * of spikes) is answered welded but not reduced.
 */
export async function decimate(input: Mesh, ratio: number): Promise<Mesh> {
  const { MeshoptSimplifier } = await import('meshoptimizer/simplifier');
  await MeshoptSimplifier.ready;
  const mesh = weldInPlace(input);
  const { positions, indices } = mesh;
  const vertices = Math.floor(positions.length / 3);
  const target = Math.min(indices.length, Math.max(3, Math.floor((input.indices.length * ratio) / 3) * 3));
  const oddBefore = oddEdges(indices, vertices);
  const lock = new Uint8Array(vertices);
  let near: ReturnType<typeof neighbours> | null = null;
  for (let attempt = 0; attempt < ATTEMPTS; attempt++) {
    const [reduced] = MeshoptSimplifier.simplifyWithAttributes(
      indices,
      positions,
      3,
      new Float32Array(0),
      0,
      [],
      lock,
      target,
      0.05,
      ['LockBorder'],
    );
    const faulty = faultyVertices(reduced, vertices, oddBefore);
    if (!faulty.length) return compact({ positions, indices: Uint32Array.from(reduced) });
    near ??= neighbours(indices, vertices);
    lockAround(lock, faulty, attempt + 1, near);
  }
  return mesh;
}
