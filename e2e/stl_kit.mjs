// Binary STL files for the mesh tests, made in the test: a soup of given triangles and a closed cube.

/** A binary STL of the given triangles, each a list of three corners (normals left zero). */
export function stl(triangles) {
  const buf = Buffer.alloc(84 + 50 * triangles.length);
  buf.writeUInt32LE(triangles.length, 80);
  let at = 84;
  for (const tri of triangles) {
    at += 12;
    for (const v of tri) for (const x of v) at = buf.writeFloatLE(x, at);
    at += 2;
  }
  return buf;
}

/** A closed 10 mm cube: 12 triangles, each with its own three corners. */
export function cubeStl() {
  const c = (i) => [(i & 1) * 10, ((i >> 1) & 1) * 10, ((i >> 2) & 1) * 10];
  const faces = [
    [0, 2, 3, 1],
    [4, 5, 7, 6],
    [0, 1, 5, 4],
    [2, 6, 7, 3],
    [0, 4, 6, 2],
    [1, 3, 7, 5],
  ];
  return stl(
    faces.flatMap(([a, b, cc, d]) => [
      [c(a), c(b), c(cc)],
      [c(a), c(cc), c(d)],
    ]),
  );
}
