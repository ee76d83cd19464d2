// Benchmark of the kernel document writer, which runs on every edit: a part of 300 features
// (sketches with their editable data, profile features, dress-ups, work geometry) and a mesh body
// of 80,000 triangles that a "Mesh to Solid" feature names. The mesh provider copies the typed
// arrays into plain lists on each call, as the mesh store does.
// Run: npx vitest bench --run bench/
import { bench, describe } from 'vitest';
import { kernelDoc, setMeshProvider } from '../src/kernel/api';
import { emptySketch, type Feature, type SketchFeature } from '../src/model/types';

function sketch(i: number): SketchFeature {
  const s = emptySketch();
  const geom: SketchFeature['geom'] = [];
  for (let k = 0; k < 12; k++) {
    s.points.push({ id: `p${i}_${k}`, x: Math.cos(k) * 20 + i, y: Math.sin(k) * 20 });
    if (k) {
      s.entities.push({ id: `l${i}_${k}`, kind: 'line', p1: `p${i}_${k - 1}`, p2: `p${i}_${k}` });
      s.constraints.push({ id: `c${i}_${k}`, kind: 'distance', refs: [`l${i}_${k}`], value: 10.5 + k, name: `d${k}` });
      geom.push({ id: `l${i}_${k}`, k: 'line', a: [k * 1.1, k * 0.7], b: [k * 1.3, k * 0.9], construction: false });
    }
  }
  const loop = geom.map((g) => ({ k: 'line' as const, a: g.a, b: g.b }));
  return {
    id: `s${i}`,
    name: `Sketch${i}`,
    type: 'sketch',
    plane: { origin: [0, 0, i * 0.1], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: s,
    geom,
    regions: [{ loops: [loop], area: 123.4, poly: geom.map((g) => g.a!), holes: [], island: false }],
  };
}

const features: Feature[] = [];
for (let i = 0; features.length < 299; i++) {
  features.push(sketch(i));
  features.push({
    id: `e${i}`,
    name: `Extrusion${i}`,
    type: 'extrude',
    sketch: `s${i}`,
    regions: [0],
    distance: 10 + i / 7,
    distance2: 0,
    direction: 'one',
    through: false,
    reverse: false,
    operation: 'join',
  });
  features.push({
    id: `f${i}`,
    name: `Fillet${i}`,
    type: 'fillet',
    radius: 1.5,
    edges: [
      { body: 0, p: [i / 3, 1 / 7, 2], d: [0, 0, 1] },
      { body: 0, p: [i, 5.5, 2.25] },
    ],
  });
}
features.push({ id: 'ms', name: 'MeshtoSolid1', type: 'meshSolid', mesh: 'm1' });

// an 80,000-triangle grid, slightly curved so the coordinates are not round numbers
const N = 200;
const positions = new Float32Array((N + 1) * (N + 1) * 3);
for (let y = 0, v = 0; y <= N; y++)
  for (let x = 0; x <= N; x++, v++) positions.set([x * 0.37, y * 0.37, Math.sin(x / 17) * Math.cos(y / 13) * 5], v * 3);
const indices = new Uint32Array(N * N * 6);
for (let y = 0, t = 0; y < N; y++)
  for (let x = 0; x < N; x++) {
    const a = y * (N + 1) + x;
    indices.set([a, a + 1, a + N + 1, a + 1, a + N + 2, a + N + 1], t);
    t += 6;
  }

setMeshProvider((ids) =>
  ids.includes('m1') ? [{ id: 'm1', positions: Array.from(positions), indices: Array.from(indices) }] : [],
);

describe(`kernelDoc: ${features.length} features, ${indices.length / 3} triangles`, () => {
  bench('features and mesh', () => {
    kernelDoc(features);
  });
  bench('features only', () => {
    kernelDoc(features.slice(0, -1));
  });
});
