// Benchmark of the kernel document writer, which runs on every edit: a part of 300 features
// (sketches with their editable data, profile features, dress-ups, work geometry) and a mesh body
// of 80,000 triangles that a "Mesh to Solid" feature names. The mesh provider copies the typed
// arrays into plain lists on each call, as the mesh store does.
// Run: npx vitest bench --run bench/
import { bench, describe } from 'vitest';
import { kernelDoc, setMeshProvider } from '../src/kernel/api';
import type { Feature } from '../src/model/types';
import { benchGrid, benchPart } from './benchPart';

const features: Feature[] = benchPart(299);
features.push({ id: 'ms', name: 'MeshtoSolid1', type: 'meshSolid', mesh: 'm1' });
const { positions, indices } = benchGrid();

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
