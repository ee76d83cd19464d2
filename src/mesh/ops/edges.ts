// Which triangle sides lie on an open border: a side is a border when no other triangle side joins
// the same two vertices. Sides are bucketed by their smaller vertex in typed arrays (a counting
// sort), so a mesh of millions of triangles is sorted out without a map entry per edge.

/**
 * Per triangle side (three per triangle, side k running from corner k to corner k + 1), 1 when it
 * is the only side between its two vertices. `vertices` bounds every index.
 */
export function borderSides(indices: Uint32Array, vertices: number): Uint8Array {
  const sides = Math.floor(indices.length / 3) * 3;
  const start = new Int32Array(vertices + 1);
  const lowOf = (s: number): number => {
    const a = indices[s];
    const b = indices[s % 3 === 2 ? s - 2 : s + 1];
    return a < b ? a : b;
  };
  for (let s = 0; s < sides; s++) start[lowOf(s) + 1]++;
  for (let v = 0; v < vertices; v++) start[v + 1] += start[v];
  const fill = start.slice(0, vertices);
  const high = new Int32Array(sides);
  const side = new Int32Array(sides);
  for (let s = 0; s < sides; s++) {
    const a = indices[s];
    const b = indices[s % 3 === 2 ? s - 2 : s + 1];
    const at = fill[a < b ? a : b]++;
    high[at] = a < b ? b : a;
    side[at] = s;
  }
  const border = new Uint8Array(sides);
  for (let v = 0; v < vertices; v++) {
    const from = start[v];
    const to = start[v + 1];
    if (to - from <= 32) {
      for (let i = from; i < to; i++) {
        let alone = true;
        for (let j = from; j < to && alone; j++) if (j !== i && high[j] === high[i]) alone = false;
        if (alone) border[side[i]] = 1;
      }
      continue;
    }
    const uses = new Map<number, number>();
    for (let i = from; i < to; i++) uses.set(high[i], (uses.get(high[i]) ?? 0) + 1);
    for (let i = from; i < to; i++) if (uses.get(high[i]) === 1) border[side[i]] = 1;
  }
  return border;
}
