// Welding, compacting and removal of small disconnected parts: the steps of repairing a triangle
// soup (a scan or an STL whose triangles each carry their own corners).
import type { Mesh } from '../types';
import { bbox } from './measure';
import { TripleTable } from './tripleTable';

/** Keeps only the vertices that a triangle uses, numbered in the order of first use. */
export function compact(mesh: Mesh): Mesh {
  const { positions, indices, colors } = mesh;
  const map = new Int32Array(positions.length / 3).fill(-1);
  let used = 0;
  const out = new Uint32Array(indices.length);
  for (let i = 0; i < indices.length; i++) {
    const v = indices[i];
    if (map[v] < 0) map[v] = used++;
    out[i] = map[v];
  }
  const pos = new Float32Array(used * 3);
  const col = colors ? new Float32Array(used * 3) : undefined;
  for (let v = 0; v < map.length; v++) {
    const n = map[v];
    if (n < 0) continue;
    pos[n * 3] = positions[v * 3];
    pos[n * 3 + 1] = positions[v * 3 + 1];
    pos[n * 3 + 2] = positions[v * 3 + 2];
    if (col && colors) {
      col[n * 3] = colors[v * 3];
      col[n * 3 + 1] = colors[v * 3 + 1];
      col[n * 3 + 2] = colors[v * 3 + 2];
    }
  }
  return col ? { positions: pos, indices: out, colors: col } : { positions: pos, indices: out };
}

/**
 * Merges vertices whose coordinates round to the same multiples of `tolerance`, keeping the first
 * one's position; drops triangles with two equal corners and repeats of a triangle in any order.
 */
export function weld(mesh: Mesh, tolerance = 1e-5): Mesh {
  const { positions, indices } = mesh;
  const nv = positions.length / 3;
  const remap = new Uint32Array(nv);
  const firstOf: number[] = [];
  const corners = new TripleTable(nv);
  const inv = 1 / tolerance;
  for (let v = 0; v < nv; v++) {
    const id = corners.idOf(
      Math.round(positions[v * 3] * inv),
      Math.round(positions[v * 3 + 1] * inv),
      Math.round(positions[v * 3 + 2] * inv),
    );
    if (id < 0) firstOf.push(v);
    remap[v] = id < 0 ? v : firstOf[id];
  }
  const kept = new Uint32Array(indices.length);
  let n = 0;
  const triangles = new TripleTable(indices.length / 3);
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const a = remap[indices[t]];
    const b = remap[indices[t + 1]];
    const c = remap[indices[t + 2]];
    if (a === b || b === c || a === c) continue;
    const lo = Math.min(a, b, c);
    const hi = Math.max(a, b, c);
    if (triangles.idOf(lo, a + b + c - lo - hi, hi) >= 0) continue;
    kept[n++] = a;
    kept[n++] = b;
    kept[n++] = c;
  }
  return compact({ positions, indices: kept.slice(0, n) });
}

function findRoot(parent: Uint32Array, v: number): number {
  let r = v;
  while (parent[r] !== r) r = parent[r];
  // path halving keeps later finds short
  while (parent[v] !== r) {
    const next = parent[v];
    parent[v] = r;
    v = next;
  }
  return r;
}

/** Keeps the triangles whose connected part holds at least `share` of all triangles. */
export function removeSmallParts(mesh: Mesh, share = 0.01): Mesh {
  const { positions, indices } = mesh;
  const nv = positions.length / 3;
  const parent = new Uint32Array(nv);
  for (let v = 0; v < nv; v++) parent[v] = v;
  const union = (a: number, b: number) => {
    const ra = findRoot(parent, a);
    const rb = findRoot(parent, b);
    if (ra !== rb) parent[ra] = rb;
  };
  for (let t = 0; t + 2 < indices.length; t += 3) {
    union(indices[t], indices[t + 1]);
    union(indices[t], indices[t + 2]);
  }
  const count = new Map<number, number>();
  for (let t = 0; t + 2 < indices.length; t += 3) {
    const r = findRoot(parent, indices[t]);
    count.set(r, (count.get(r) ?? 0) + 1);
  }
  const minimum = share * (indices.length / 3);
  const kept: number[] = [];
  for (let t = 0; t + 2 < indices.length; t += 3) {
    if ((count.get(findRoot(parent, indices[t])) ?? 0) >= minimum)
      kept.push(indices[t], indices[t + 1], indices[t + 2]);
  }
  return compact({ positions, indices: Uint32Array.from(kept) });
}

/** Welds at a millionth of the bounding-box diagonal, then drops parts under 0.2 % of the triangles. */
export function repair(mesh: Mesh): Mesh {
  const b = bbox(mesh);
  const diagonal = Math.hypot(b[3] - b[0], b[4] - b[1], b[5] - b[2]) || 1;
  return removeSmallParts(weld(mesh, diagonal * 1e-6), 0.002);
}
