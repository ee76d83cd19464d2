// Taubin smoothing: a shrinking step and an inflating step per pass, so the shape smooths without
// shrinking. Vertices on open borders and unused vertices stay where they are.
import type { Mesh } from '../types';
import { borderSides } from './edges';

/**
 * Per vertex, the vertices sharing a triangle with it, each once, in the order the triangles
 * name them; as one list with the start of every vertex's run.
 */
function neighbourLists(mesh: Mesh): { start: Uint32Array; list: Uint32Array } {
  const nv = mesh.positions.length / 3;
  const ix = mesh.indices;
  const corners = Math.floor(ix.length / 3) * 3;
  // every corner names its two partners: a run of 2 × (uses) per vertex, then repeats are dropped
  const room = new Uint32Array(nv + 1);
  for (let i = 0; i < corners; i++) room[ix[i] + 1] += 2;
  for (let v = 0; v < nv; v++) room[v + 1] += room[v];
  const all = new Uint32Array(room[nv]);
  const fill = room.slice(0, nv);
  for (let t = 0; t < corners; t += 3) {
    const a = ix[t];
    const b = ix[t + 1];
    const c = ix[t + 2];
    all[fill[a]++] = b;
    all[fill[a]++] = c;
    all[fill[b]++] = a;
    all[fill[b]++] = c;
    all[fill[c]++] = a;
    all[fill[c]++] = b;
  }
  const start = new Uint32Array(nv + 1);
  const list = new Uint32Array(all.length);
  const mark = new Int32Array(nv).fill(-1);
  let n = 0;
  for (let v = 0; v < nv; v++) {
    for (let j = room[v]; j < room[v + 1]; j++) {
      const u = all[j];
      if (mark[u] === v) continue;
      mark[u] = v;
      list[n++] = u;
    }
    start[v + 1] = n;
  }
  return { start, list: list.subarray(0, n) };
}

function borderVertices(mesh: Mesh): Uint8Array {
  const ix = mesh.indices;
  const border = new Uint8Array(mesh.positions.length / 3);
  const sides = borderSides(ix, border.length);
  for (let s = 0; s < sides.length; s++) {
    if (!sides[s]) continue;
    border[ix[s]] = 1;
    border[ix[s % 3 === 2 ? s - 2 : s + 1]] = 1;
  }
  return border;
}

export function smooth(mesh: Mesh, iterations = 5, lambda = 0.5, mu = -0.53): Mesh {
  const { start, list } = neighbourLists(mesh);
  const fixed = borderVertices(mesh);
  const nv = mesh.positions.length / 3;
  let pos = mesh.positions.slice();
  const step = (factor: number) => {
    const next = pos.slice();
    for (let v = 0; v < nv; v++) {
      const n = start[v + 1] - start[v];
      if (n === 0 || fixed[v]) continue;
      for (let k = 0; k < 3; k++) {
        let sum = 0;
        for (let j = start[v]; j < start[v + 1]; j++) sum += pos[list[j] * 3 + k];
        next[v * 3 + k] = pos[v * 3 + k] + factor * (sum / n - pos[v * 3 + k]);
      }
    }
    pos = next;
  };
  for (let i = 0; i < iterations; i++) {
    step(lambda);
    step(mu);
  }
  return { positions: pos, indices: mesh.indices };
}
