// How many triangle sides share each side's edge: one for a side on an open border, two inside a
// closed surface, more where the surface is not a manifold. Sides are bucketed by their smaller
// vertex in typed arrays (a counting sort), so a mesh of millions of triangles is sorted out
// without a map entry per edge.

const otherEnd = (indices: Uint32Array, s: number): number => indices[s % 3 === 2 ? s - 2 : s + 1];

/**
 * Per triangle side (three per triangle, side k running from corner k to corner k + 1), how many
 * sides join the same two vertices, itself included (at most 255). `vertices` bounds every index.
 */
export function sideUses(indices: Uint32Array, vertices: number): Uint8Array {
  const sides = Math.floor(indices.length / 3) * 3;
  const start = new Int32Array(vertices + 1);
  const lowOf = (s: number): number => {
    const a = indices[s];
    const b = otherEnd(indices, s);
    return a < b ? a : b;
  };
  for (let s = 0; s < sides; s++) start[lowOf(s) + 1]++;
  for (let v = 0; v < vertices; v++) start[v + 1] += start[v];
  const fill = start.slice(0, vertices);
  const high = new Int32Array(sides);
  const side = new Int32Array(sides);
  for (let s = 0; s < sides; s++) {
    const a = indices[s];
    const b = otherEnd(indices, s);
    const at = fill[a < b ? a : b]++;
    high[at] = a < b ? b : a;
    side[at] = s;
  }
  const uses = new Uint8Array(sides);
  for (let v = 0; v < vertices; v++) {
    const from = start[v];
    const to = start[v + 1];
    if (to - from <= 32) {
      for (let i = from; i < to; i++) {
        let n = 0;
        for (let j = from; j < to; j++) if (high[j] === high[i]) n++;
        uses[side[i]] = Math.min(n, 255);
      }
      continue;
    }
    const count = new Map<number, number>();
    for (let i = from; i < to; i++) count.set(high[i], (count.get(high[i]) ?? 0) + 1);
    for (let i = from; i < to; i++) uses[side[i]] = Math.min(count.get(high[i]) as number, 255);
  }
  return uses;
}

/**
 * Per triangle side, 1 when it is the only side between its two vertices. `vertices` bounds every
 * index.
 */
export function borderSides(indices: Uint32Array, vertices: number): Uint8Array {
  return sideUses(indices, vertices).map((n) => (n === 1 ? 1 : 0));
}
