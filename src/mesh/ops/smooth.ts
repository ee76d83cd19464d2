// Taubin smoothing: a shrinking step and an inflating step per pass, so the shape smooths without
// shrinking. Vertices on open borders and unused vertices stay where they are.
import type { Mesh } from '../types';

function neighbourLists(mesh: Mesh): { start: Uint32Array; list: Uint32Array } {
  const nv = mesh.positions.length / 3;
  const ix = mesh.indices;
  const sets: Set<number>[] = Array.from({ length: nv }, () => new Set<number>());
  for (let t = 0; t + 2 < ix.length; t += 3) {
    const a = ix[t];
    const b = ix[t + 1];
    const c = ix[t + 2];
    sets[a].add(b).add(c);
    sets[b].add(a).add(c);
    sets[c].add(a).add(b);
  }
  const start = new Uint32Array(nv + 1);
  for (let v = 0; v < nv; v++) start[v + 1] = start[v] + sets[v].size;
  const list = new Uint32Array(start[nv]);
  for (let v = 0; v < nv; v++) list.set([...sets[v]], start[v]);
  return { start, list };
}

function borderVertices(mesh: Mesh): Uint8Array {
  const ix = mesh.indices;
  const uses = new Map<number, number>();
  const key = (a: number, b: number) => (a < b ? a * 4294967296 + b : b * 4294967296 + a);
  for (let t = 0; t + 2 < ix.length; t += 3) {
    for (let k = 0; k < 3; k++) {
      const e = key(ix[t + k], ix[t + ((k + 1) % 3)]);
      uses.set(e, (uses.get(e) ?? 0) + 1);
    }
  }
  const border = new Uint8Array(mesh.positions.length / 3);
  for (const [e, n] of uses) {
    if (n !== 1) continue;
    border[Math.floor(e / 4294967296)] = 1;
    border[e % 4294967296] = 1;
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
