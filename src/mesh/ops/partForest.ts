// Connected parts of a mesh as a union-find forest over its vertices: triangles join their
// corners, and the root of every tree is the smallest vertex of its part, so the forest settles
// in one pass in vertex order.

/** The root of a vertex's tree; path halving keeps later finds short. */
export function rootOf(parent: Int32Array, v: number): number {
  while (parent[v] !== v) {
    parent[v] = parent[parent[v]];
    v = parent[v];
  }
  return v;
}

/** Joins the part of `v` with the part whose root is `root`; answers the root of both, the smaller. */
export function joinedRoot(parent: Int32Array, v: number, root: number): number {
  const r = rootOf(parent, v);
  if (r < root) parent[root] = r;
  else if (r > root) parent[r] = root;
  return r < root ? r : root;
}

/** Joins a triangle's three vertices into one part; the smallest vertex of a part is its root. */
export function joinTriangle(parent: Int32Array, i: number, j: number, k: number): void {
  const a = rootOf(parent, i);
  const b = rootOf(parent, j);
  if (a !== b) parent[a < b ? b : a] = a < b ? a : b;
  const r = rootOf(parent, a < b ? a : b);
  const c = rootOf(parent, k);
  if (r !== c) parent[r < c ? c : r] = r < c ? r : c;
}

/** The forest of the parts that the triangles of `indices` join, over `vertices` vertices. */
export function partForest(vertices: number, indices: Uint32Array): Int32Array {
  const parent = new Int32Array(vertices);
  for (let v = 0; v < vertices; v++) parent[v] = v;
  for (let t = 0; t + 2 < indices.length; t += 3) joinTriangle(parent, indices[t], indices[t + 1], indices[t + 2]);
  return parent;
}

/** Per vertex, the number of triangles of its part, from a forest whose roots are smallest. */
export function sizesOfParts(parent: Int32Array, indices: Uint32Array): Int32Array {
  const vertices = parent.length;
  // roots are the smallest vertex of their part, so one pass in order settles every vertex
  for (let v = 0; v < vertices; v++) parent[v] = parent[parent[v]];
  const size = new Int32Array(vertices);
  for (let t = 0; t + 2 < indices.length; t += 3) size[parent[indices[t]]]++;
  for (let v = 0; v < vertices; v++) size[v] = size[parent[v]];
  return size;
}

/** Per vertex, the number of triangles whose first corner it is. */
export function cornerTally(vertices: number, indices: Uint32Array): Int32Array {
  const tally = new Int32Array(vertices);
  for (let t = 0; t + 2 < indices.length; t += 3) tally[indices[t]]++;
  return tally;
}
