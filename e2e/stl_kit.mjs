// Binary STL files for the mesh tests, made in the test: a soup of given triangles, a closed cube
// and a shelled plate.
import { loadWorkbenchModule } from './harness.mjs';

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
 * A closed hollow plate 120 × 12 × 60 with walls 2 thick: 1,748 triangles, the outside and the
 * cavity each on a grid with vertices on the plane X = 60 across its middle. The plate is the
 * workbench's own test mesh, loaded from its source.
 */
export async function shelledPlateStl() {
  const { shelledPlateSoup } = await loadWorkbenchModule('/src/mesh/testing/meshes.ts');
  const { positions } = shelledPlateSoup([14, 7, 11]);
  const corner = (v) => [positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]];
  return stl(Array.from({ length: positions.length / 9 }, (_, t) => [0, 1, 2].map((k) => corner(t * 3 + k))));
}
