// Hand-built body meshes for tests and benchmarks of the 3D view, in the reply's decoded form.
// Evaluated inside the page (plain functions without closures), so typed arrays are the page's own.

/** A box from `min` to `max`: 6 planar faces (+x, -x, +y, -y, +z, -z), 12 straight edges, and extra edge polylines. */
export function boxMesh(min, max, extraEdges = []) {
  const [x0, y0, z0] = min;
  const [x1, y1, z1] = max;
  const faces = [
    [
      [1, 0, 0],
      [
        [x1, y0, z0],
        [x1, y1, z0],
        [x1, y1, z1],
        [x1, y0, z1],
      ],
    ],
    [
      [-1, 0, 0],
      [
        [x0, y0, z0],
        [x0, y0, z1],
        [x0, y1, z1],
        [x0, y1, z0],
      ],
    ],
    [
      [0, 1, 0],
      [
        [x0, y1, z0],
        [x0, y1, z1],
        [x1, y1, z1],
        [x1, y1, z0],
      ],
    ],
    [
      [0, -1, 0],
      [
        [x0, y0, z0],
        [x1, y0, z0],
        [x1, y0, z1],
        [x0, y0, z1],
      ],
    ],
    [
      [0, 0, 1],
      [
        [x0, y0, z1],
        [x1, y0, z1],
        [x1, y1, z1],
        [x0, y1, z1],
      ],
    ],
    [
      [0, 0, -1],
      [
        [x0, y0, z0],
        [x0, y1, z0],
        [x1, y1, z0],
        [x1, y0, z0],
      ],
    ],
  ];
  const positions = [];
  const normals = [];
  const indices = [];
  const triFace = [];
  faces.forEach(([n, quad], f) => {
    const base = positions.length / 3;
    for (const p of quad) {
      positions.push(...p);
      normals.push(...n);
    }
    indices.push(base, base + 1, base + 2, base, base + 2, base + 3);
    triFace.push(f, f);
  });
  const c = [
    [x0, y0, z0],
    [x1, y0, z0],
    [x1, y1, z0],
    [x0, y1, z0],
    [x0, y0, z1],
    [x1, y0, z1],
    [x1, y1, z1],
    [x0, y1, z1],
  ];
  const pairs = [
    [0, 1],
    [1, 2],
    [2, 3],
    [3, 0],
    [4, 5],
    [5, 6],
    [6, 7],
    [7, 4],
    [0, 4],
    [1, 5],
    [2, 6],
    [3, 7],
  ];
  const edges = pairs.map(([a, b]) => new Float32Array([...c[a], ...c[b]]));
  for (const e of extraEdges) edges.push(new Float32Array(e));
  return {
    positions: new Float32Array(positions),
    normals: new Float32Array(normals),
    indices: new Uint32Array(indices),
    triFace: new Uint32Array(triFace),
    faces: faces.map(([n]) => ({ type: 'plane', center: [0, 0, 0], dir: n, axisPt: [0, 0, 0], radius: 0 })),
    edges,
  };
}

/**
 * A wavy sheet of about `triangles` triangles over [-size, size]² in x and y, facing +z, split into
 * `faceCount` strips of faces, with one edge polyline along each strip border.
 */
export function sheetMesh(triangles, size = 100, faceCount = 64) {
  const n = Math.max(2, Math.round(Math.sqrt(triangles / 2)));
  const verts = (n + 1) * (n + 1);
  const positions = new Float32Array(verts * 3);
  const normals = new Float32Array(verts * 3);
  for (let j = 0; j <= n; j++) {
    for (let i = 0; i <= n; i++) {
      const k = (j * (n + 1) + i) * 3;
      const x = -size + (2 * size * i) / n;
      const y = -size + (2 * size * j) / n;
      positions[k] = x;
      positions[k + 1] = y;
      positions[k + 2] = 2 * Math.sin(x / 7) * Math.cos(y / 9);
      normals[k + 2] = 1;
    }
  }
  const indices = new Uint32Array(n * n * 6);
  const triFace = new Uint32Array(n * n * 2);
  let t = 0;
  for (let j = 0; j < n; j++) {
    for (let i = 0; i < n; i++) {
      const a = j * (n + 1) + i;
      indices.set([a, a + 1, a + n + 2, a, a + n + 2, a + n + 1], t * 3);
      const f = Math.min(faceCount - 1, Math.floor((j / n) * faceCount));
      triFace[t++] = f;
      triFace[t++] = f;
    }
  }
  const edges = [];
  for (let f = 1; f < faceCount; f++) {
    const j = Math.round((f / faceCount) * n);
    const e = new Float32Array((n + 1) * 3);
    e.set(positions.subarray(j * (n + 1) * 3, (j + 1) * (n + 1) * 3));
    edges.push(e);
  }
  const faces = [];
  for (let f = 0; f < faceCount; f++)
    faces.push({ type: 'other', center: [0, 0, 0], dir: [0, 0, 1], axisPt: [0, 0, 0], radius: 0 });
  return { positions, normals, indices, triFace, faces, edges };
}
