// Benchmark of a tab switch against copying the parked document: a part of 300 features (sketches
// with their editable data, extrusions, fillets) whose rebuild result holds one body of 80,000
// triangles. Parking and restoring hand over references, so a switch must stay far below a deep
// copy of the snapshot (at least 50 times faster); both run in the same process and run.
// Run: npx vitest bench --run bench/tab-switch.bench.ts
import { bench, describe } from 'vitest';
import { followActiveDocument, newTab, switchTab, useDocs, type Snapshot } from '../src/components/docs';
import type { BodyMesh, RebuildResult } from '../src/model/report';
import { useStore } from '../src/model/store';
import { emptySketch, type Feature, type SketchFeature } from '../src/model/types';

function sketch(i: number): SketchFeature {
  const s = emptySketch();
  for (let k = 0; k < 12; k++) {
    s.points.push({ id: `p${i}_${k}`, x: Math.cos(k) * 20 + i, y: Math.sin(k) * 20 });
    if (k) {
      s.entities.push({ id: `l${i}_${k}`, kind: 'line', p1: `p${i}_${k - 1}`, p2: `p${i}_${k}` });
      s.constraints.push({ id: `c${i}_${k}`, kind: 'distance', refs: [`l${i}_${k}`], value: 10.5 + k });
    }
  }
  return {
    id: `s${i}`,
    name: `Sketch${i}`,
    type: 'sketch',
    plane: { origin: [0, 0, i * 0.1], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: s,
    geom: [],
    regions: [],
  };
}

const features: Feature[] = [];
for (let i = 0; features.length < 300; i++) {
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
  features.push({ id: `f${i}`, name: `Fillet${i}`, type: 'fillet', radius: 1.5, edges: [{ body: 0, p: [i, 1, 2] }] });
}

// one body meshed as a 200 x 200 grid of quads: 80,000 triangles
const N = 200;
const vertices = (N + 1) * (N + 1);
const mesh: BodyMesh = {
  positions: new Float32Array(vertices * 3).map((_, k) => (k % 7) * 0.37),
  normals: new Float32Array(vertices * 3).fill(0.5),
  indices: new Uint32Array(N * N * 6).map((_, k) => k % vertices),
  triFace: new Uint32Array(N * N * 2).map((_, k) => k % 6),
  faces: Array.from({ length: 6 }, (_, k) => ({ type: k, area: 100 + k }) as unknown as BodyMesh['faces'][number]),
  edges: Array.from({ length: 12 }, () => new Float32Array(3 * 64)),
};
const result: RebuildResult = {
  features: features.map((f) => ({ id: f.id, ok: true })),
  bodies: [
    {
      volume: 1000,
      area: 600,
      cog: [0, 0, 0],
      bbox: [0, 0, 0, 10, 10, 10],
      surface: false,
      key: 'e0',
    } as unknown as RebuildResult['bodies'][number],
  ],
  meshes: [mesh],
};

followActiveDocument();
useStore.setState({ docName: 'Large', features, past: [features.slice(0, -1)], result, meshes: [mesh] });
newTab('part', 'Small');
const large: Snapshot = useDocs.getState().tabs[0].snap!;
const ids = useDocs.getState().tabs.map((t) => t.id);
let next = 0;

describe(`tab switch: ${features.length} features, ${mesh.indices.length / 3} triangles`, () => {
  bench('switchTab (park one document, restore the other)', () => {
    switchTab(ids[next]);
    next = 1 - next;
  });
  bench('structuredClone of the parked snapshot', () => {
    structuredClone(large);
  });
});
