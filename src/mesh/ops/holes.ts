// Holes: the closed loops of boundary edges (edges that only one triangle uses), and filling them
// with a fan round their centroid. Loops are followed edge by edge, so rims that touch at a vertex
// stay separate loops, and a boundary chain that does not close is no hole.
import type { Mesh } from '../types';

const edgeKey = (a: number, b: number): number => (a < b ? a * 4294967296 + b : b * 4294967296 + a);

/**
 * The boundary loops, each wound against its rim (the order that fills the hole facing out).
 * Only closed cycles are answered.
 */
export function boundaryLoops(mesh: Mesh): number[][] {
  const ix = mesh.indices;
  const uses = new Map<number, number>();
  for (let t = 0; t + 2 < ix.length; t += 3) {
    for (let k = 0; k < 3; k++) {
      const key = edgeKey(ix[t + k], ix[t + ((k + 1) % 3)]);
      uses.set(key, (uses.get(key) ?? 0) + 1);
    }
  }
  // every boundary edge a -> b gives the reversed step b -> a; a vertex may have several
  const out = new Map<number, number[]>();
  for (let t = 0; t + 2 < ix.length; t += 3) {
    for (let k = 0; k < 3; k++) {
      const a = ix[t + k];
      const b = ix[t + ((k + 1) % 3)];
      if (uses.get(edgeKey(a, b)) !== 1) continue;
      const list = out.get(b);
      if (list) list.push(a);
      else out.set(b, [a]);
    }
  }
  const loops: number[][] = [];
  for (const start of out.keys()) {
    // walk unused steps; whenever the walk comes back to a vertex on its path, that part is a loop
    const path: number[] = [start];
    const onPath = new Map<number, number>([[start, 0]]);
    let at = start;
    for (;;) {
      const steps = out.get(at);
      const next = steps?.pop();
      if (next === undefined) break;
      const seenAt = onPath.get(next);
      if (seenAt !== undefined) {
        const loop = path.splice(seenAt);
        for (const v of loop) onPath.delete(v);
        if (loop.length >= 3) loops.push(loop);
        path.push(next);
        onPath.set(next, path.length - 1);
        at = next;
        continue;
      }
      path.push(next);
      onPath.set(next, path.length - 1);
      at = next;
    }
    // what remains on the path is an open chain: no hole
  }
  return loops;
}

/** The number of closed boundary loops. */
export function holeCount(mesh: Mesh): number {
  return boundaryLoops(mesh).length;
}

/** Closes every hole of at most `maxEdges` edges with a fan round its centroid. */
export function fillHoles(mesh: Mesh, maxEdges = 5000): Mesh {
  const loops = boundaryLoops(mesh).filter((l) => l.length <= maxEdges);
  const nv = mesh.positions.length / 3;
  const positions = new Float32Array(mesh.positions.length + loops.length * 3);
  positions.set(mesh.positions);
  const added: number[] = [];
  loops.forEach((loop, i) => {
    const c = nv + i;
    let x = 0;
    let y = 0;
    let z = 0;
    for (const v of loop) {
      x += mesh.positions[v * 3];
      y += mesh.positions[v * 3 + 1];
      z += mesh.positions[v * 3 + 2];
    }
    positions[c * 3] = x / loop.length;
    positions[c * 3 + 1] = y / loop.length;
    positions[c * 3 + 2] = z / loop.length;
    for (let k = 0; k < loop.length; k++) added.push(loop[k], loop[(k + 1) % loop.length], c);
  });
  const indices = new Uint32Array(mesh.indices.length + added.length);
  indices.set(mesh.indices);
  indices.set(added, mesh.indices.length);
  return { positions, indices };
}
