// Holes: the closed loops of boundary edges (edges that only one triangle uses), and filling them
// with a fan round their centroid. Loops are followed edge by edge, so rims that touch at a vertex
// stay separate loops, and a boundary chain that does not close is no hole. Holes are counted and
// filled on the mesh welded in place: two vertices at one place (a seam of the numbering) make no
// open edge, as the mesh written and read again would show. An edge that three or more triangles
// share is no boundary edge either: it is not open, so the count, and Mesh to Solid's check that
// rests on it, leave it alone.
import type { Mesh } from '../types';
import { borderSides } from './edges';
import { weldInPlace } from './weld';

/**
 * The boundary loops, each wound against its rim (the order that fills the hole facing out).
 * Only closed cycles are answered.
 */
export function boundaryLoops(mesh: Mesh): number[][] {
  const ix = mesh.indices;
  const nv = Math.floor(mesh.positions.length / 3);
  const border = borderSides(ix, nv);
  // every border side a -> b gives the reversed step b -> a; a vertex may have several, taken
  // last first; the walks start at the vertices in the order their first step was met
  const start = new Int32Array(nv + 1);
  const starts: number[] = [];
  for (let s = 0; s < border.length; s++) {
    if (!border[s]) continue;
    const b = ix[s % 3 === 2 ? s - 2 : s + 1];
    if (start[b + 1]++ === 0) starts.push(b);
  }
  if (!starts.length) return [];
  for (let v = 0; v < nv; v++) start[v + 1] += start[v];
  const steps = new Int32Array(start[nv]);
  const left = new Int32Array(nv);
  for (let s = 0; s < border.length; s++) {
    if (!border[s]) continue;
    const b = ix[s % 3 === 2 ? s - 2 : s + 1];
    steps[start[b] + left[b]++] = ix[s];
  }
  const onPath = new Int32Array(nv).fill(-1);
  const loops: number[][] = [];
  for (const first of starts) {
    // walk unused steps; whenever the walk comes back to a vertex on its path, that part is a loop
    const path: number[] = [first];
    onPath[first] = 0;
    let at = first;
    while (left[at] > 0) {
      const next = steps[start[at] + --left[at]];
      const seenAt = onPath[next];
      if (seenAt >= 0) {
        const loop = path.splice(seenAt);
        for (const v of loop) onPath[v] = -1;
        if (loop.length >= 3) loops.push(loop);
      }
      path.push(next);
      onPath[next] = path.length - 1;
      at = next;
    }
    // what remains on the path is an open chain: no hole
    for (const v of path) onPath[v] = -1;
  }
  return loops;
}

/** The number of closed boundary loops of the mesh welded in place. */
export function holeCount(mesh: Mesh): number {
  return boundaryLoops(weldInPlace(mesh)).length;
}

/**
 * Closes every hole of at most `maxEdges` edges with a fan round its centroid; the answer is the
 * mesh welded in place, with the fans.
 */
export function fillHoles(input: Mesh, maxEdges = 5000): Mesh {
  const mesh = weldInPlace(input);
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
