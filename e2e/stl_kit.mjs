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

/**
 * The surface of the box from `lo` to `hi` as triangles, every face a grid of `cells` squares along
 * each axis (two triangles each), facing out, or in when `inward`.
 */
function gridBox(lo, hi, cells, inward = false) {
  const tris = [];
  for (let axis = 0; axis < 3; axis++) {
    const u = (axis + 1) % 3;
    const w = (axis + 2) % 3;
    for (const high of [false, true]) {
      const at = (i, j) => {
        const p = [0, 0, 0];
        p[axis] = high ? hi[axis] : lo[axis];
        p[u] = lo[u] + ((hi[u] - lo[u]) * i) / cells[u];
        p[w] = lo[w] + ((hi[w] - lo[w]) * j) / cells[w];
        return p;
      };
      // u × w points along the axis: counter-clockwise seen from the high side
      const out = high !== inward;
      for (let i = 0; i < cells[u]; i++) {
        for (let j = 0; j < cells[w]; j++) {
          const [a, b, c, d] = [at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)];
          tris.push(out ? [a, b, c] : [a, c, b], out ? [a, c, d] : [a, d, c]);
        }
      }
    }
  }
  return tris;
}

/**
 * A closed hollow plate 120 × 12 × 60 with walls 2 thick: 1,748 triangles, the outside and the
 * cavity each on a grid with vertices on the plane X = 60 across its middle.
 */
export function shelledPlateStl() {
  return stl([
    ...gridBox([0, 0, 0], [120, 12, 60], [12, 2, 6]),
    ...gridBox([2, 2, 2], [118, 10, 58], [14, 7, 11], true),
  ]);
}
