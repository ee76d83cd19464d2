// Benchmark of a tab switch against copying the parked document: a part of 300 features (sketches
// with their editable data, extrusions, fillets) whose rebuild result holds one body of 80,000
// triangles. Parking and restoring hand over references, so a switch must stay far below a deep
// copy of the snapshot (at least 50 times faster); both run in the same process and run.
// Run: npx vitest bench --run bench/tab-switch.bench.ts
import { bench, describe } from 'vitest';
import { followActiveDocument, newTab, switchTab, useDocs, type Snapshot } from '../src/documents/tabs';
import type { BodyMesh, RebuildResult } from '../src/model/report';
import { useStore } from '../src/model/store';
import type { Feature } from '../src/model/types';
import { benchGrid, benchPart } from './benchPart';

const features: Feature[] = benchPart(300);

// one body meshed as a 200 x 200 grid of quads: 80,000 triangles
const grid = benchGrid();
const mesh: BodyMesh = {
  positions: grid.positions,
  normals: new Float32Array(grid.positions.length).fill(0.5),
  indices: grid.indices,
  triFace: new Uint32Array(grid.indices.length / 3).map((_, k) => k % 6),
  faces: Array.from({ length: 6 }, (_, k) => ({
    type: 'plane' as const,
    center: [k, 0, 0] as [number, number, number],
    dir: [0, 0, 1] as [number, number, number],
    axisPt: [0, 0, 0] as [number, number, number],
    radius: 0,
  })),
  edges: Array.from({ length: 12 }, () => new Float32Array(3 * 64)),
};
const result: RebuildResult = {
  features: features.map((f) => ({ id: f.id, ok: true })),
  bodies: [{ volume: 1000, area: 600, cog: [0, 0, 0], bbox: [0, 0, 0, 10, 10, 10], surface: false, key: 'e0' }],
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
