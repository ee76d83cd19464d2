// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installDocumentParts } from '../documents/tabs';
import { activeFileData, loadActive } from '../documents/tabs/snapshot';
import { useStore } from '../model/store';
import type { SketchFeature, WorkAxisFeature, WorkPlaneFeature } from '../model/types';
import { addMesh, fitAt, meshActions } from './actions';
import { primitive } from './create';
import { startEnvironment } from '../boot/compose';
import { offerFirst } from '../components/frame/frameKeys';
import { meshDocumentPart, meshEnvironment } from './install';
import { useMesh } from './store';
import { cylinder, gridPatch } from './testing/meshes';
import { resetMeshStore } from './testing/store';

const initialStore = useStore.getState();
let removeParts = () => {};

beforeEach(() => {
  useStore.setState(initialStore, true);
  resetMeshStore();
  removeParts = installDocumentParts([meshDocumentPart]);
});
afterEach(() => {
  removeParts();
  useStore.setState(initialStore, true);
});

const message = () => useStore.getState().message;

describe('fits', () => {
  it('fits a work axis to a cylinder side, named by its diameter', () => {
    const m = addMesh('Shaft', cylinder(5, 30, 64));
    useMesh.setState({ fit: 'cylinder' });
    fitAt(m.id, 0);
    const [axis] = useStore.getState().features as WorkAxisFeature[];
    expect(axis).toMatchObject({ type: 'workAxis', name: 'ScanAxis Ø10.00' });
    expect(Math.abs(axis.dir[1])).toBeCloseTo(1, 9);
    expect(message()?.text).toMatch(/^Cylinder Ø10\.000 mm fitted to 128 triangles · RMS 0\.000 mm$/);
    expect(useMesh.getState().fit).toBeNull();
  });

  it.each<[string, 'plane' | 'cylinder', () => ReturnType<typeof gridPatch>, number, string]>([
    [
      'a flat area as a cylinder',
      'cylinder',
      () => gridPatch(4, 10),
      0,
      'No cylinder found there - click on a shaft or bore',
    ],
    ['a plane on two triangles', 'plane', () => gridPatch(1, 10), 0, 'That area is not flat enough to fit a plane'],
    ['a triangle outside the mesh', 'plane', () => gridPatch(4, 10), 99, 'Pick a triangle on the scan'],
  ])('refuses %s', (_, fit, make, triangle, text) => {
    const m = addMesh('Scan', make());
    useMesh.setState({ fit });
    fitAt(m.id, triangle);
    expect(useStore.getState().features).toEqual([]);
    expect(message()).toMatchObject({ text, level: 'error' });
  });

  it('fits a work plane to a flat area', () => {
    const m = addMesh('Scan', gridPatch(4, 10));
    useMesh.setState({ fit: 'plane' });
    fitAt(m.id, 3);
    const [plane] = useStore.getState().features as WorkPlaneFeature[];
    expect(plane).toMatchObject({ type: 'workPlane', name: 'ScanPlane1', offset: 0 });
    expect(Math.abs(plane.plane.normal[1])).toBeCloseTo(1, 9);
    expect(message()?.text).toBe('Plane fitted to 32 triangles · flatness RMS 0.000 mm');
  });
});

describe('the fit tool', () => {
  it('says what to click, and Escape ends it', () => {
    const off = startEnvironment(meshEnvironment);
    try {
      // the fit's Escape is the mesh environment's, which owns the keys while it is shown
      useStore.setState({ env: 'mesh' });
      addMesh('Shaft', cylinder(5, 30, 32));
      meshActions.fitCylinder();
      expect(useMesh.getState().fit).toBe('cylinder');
      expect(message()?.text).toBe('Click on a cylindrical area of the scan (shaft or hole)');
      offerFirst(new KeyboardEvent('keydown', { key: 'Escape' }));
      expect(useMesh.getState().fit).toBeNull();
    } finally {
      off();
    }
  });
});

describe('section to sketch', () => {
  it('makes a closed sketch profile of a cylinder cut across Y', async () => {
    addMesh('Shaft', cylinder(5, 30, 32));
    useMesh.getState().setParams({ axis: 'Y', offset: 3, tolerance: 0.01 });
    await meshActions.sectionToSketch();
    const [sketch] = useStore.getState().features as SketchFeature[];
    expect(sketch).toMatchObject({ type: 'sketch', name: 'ScanSection1' });
    expect(sketch.plane.origin).toEqual([0, 3, 0]);
    expect(sketch.regions).toHaveLength(1);
    expect(message()?.text).toMatch(
      /^Section sketch created: \d+ lines, 1 closed profile\(s\) - edit it like any sketch$/,
    );
  });

  it('says so and makes nothing when the plane misses', async () => {
    addMesh('Shaft', cylinder(5, 30, 32));
    useMesh.getState().setParams({ offset: 100 });
    await meshActions.sectionToSketch();
    expect(useStore.getState().features).toEqual([]);
    expect(message()).toMatchObject({ text: 'The plane does not cut the mesh - change the offset', level: 'error' });
  });
});

describe('the mesh share of the document', () => {
  it('is saved with the design file and read back when it opens', () => {
    const box = primitive({
      kind: 'box',
      size: [20, 30, 40],
      pos: [0, 0, 0],
      rot: [0, 0, 0],
      segments: 32,
      color: '#336699',
    });
    addMesh('Box 1', box);
    const data = JSON.parse(JSON.stringify(activeFileData()));
    expect(data.meshes).toHaveLength(1);
    useMesh.setState({ meshes: [], selected: null });
    expect(loadActive(data, '/tmp/part.plovex')).toBe(true);
    const [entry] = useMesh.getState().meshes;
    expect(entry.name).toBe('Box 1');
    expect(entry.mesh).toEqual(box);
  });

  it('refuses a file whose meshes do not read, saying why, and keeps what was open', () => {
    addMesh('Box 1', gridPatch(1));
    const open = useMesh.getState().meshes;
    const data = JSON.parse(JSON.stringify(activeFileData()));
    data.meshes[0].indices = 'AAAA';
    expect(loadActive(data, '/tmp/part.plovex')).toBe(false);
    expect(useMesh.getState().meshes).toBe(open);
    expect(useStore.getState().path).not.toBe('/tmp/part.plovex');
    expect(message()).toMatchObject({ level: 'error' });
    expect(message()?.text).toMatch(/^Open failed: /);
  });

  it('marks the document changed when a mesh is removed, and undo brings it back', () => {
    addMesh('Box 1', gridPatch(1));
    useStore.setState({ dirty: false });
    meshActions.remove();
    expect(useMesh.getState().meshes).toEqual([]);
    expect(useStore.getState().dirty).toBe(true);
    useMesh.getState().undo();
    expect(useMesh.getState().meshes.map((m) => m.name)).toEqual(['Box 1']);
  });
});
