// The view's bodies over a drag: a refresh that only moves occurrences keeps every drawn object
// (geometry, edges, materials) and gives it the new coordinates; a component rebuilt into a new
// result draws its bodies anew while the others stay.
import { describe, expect, it, vi } from 'vitest';
import type { RebuildResult } from '../model/report';
import { useStore } from '../model/store';
import { disposeBodyObj, makeBodyObj, updateBodyObjs, type BodyObj } from '../viewport/scene/bodies';
import * as THREE from 'three';

vi.mock('../kernel/api', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../kernel/api')>()),
  rebuild: () => Promise.reject(new Error('no rebuild expected')),
}));

const { bodyMap, partKey, refresh, replaceAssembly } = await import('./refresh');
const { useAsm } = await import('./state');

/** A triangle of width w in the XY plane with one edge along X, as the service reports it. */
function plate(w: number): RebuildResult {
  const positions = new Float32Array([0, 0, 0, w, 0, 0, 0, 10, 0]);
  return {
    features: [],
    bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, w, 10, 0], key: 'b' }],
    meshes: [
      {
        positions,
        normals: new Float32Array([0, 0, 1, 0, 0, 1, 0, 0, 1]),
        indices: new Uint32Array([0, 1, 2]),
        triFace: new Uint32Array([0]),
        faces: [{ type: 'plane', center: [w / 3, 3, 0], dir: [0, 0, 1], axisPt: [0, 0, 0], radius: 0 }],
        edges: [new Float32Array([0, 0, 0, w, 0, 0])],
      },
    ],
  };
}

const at = (x: number) => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1];
const mats = {
  face: new THREE.MeshBasicMaterial(),
  edge: new THREE.LineBasicMaterial(),
  hidden: new THREE.LineBasicMaterial(),
};

/** The view's bodies after the store's latest composition. */
const draw = (drawn: BodyObj[]) =>
  updateBodyObjs(drawn, useStore.getState().meshes, (m) => makeBodyObj(m, mats), disposeBodyObj);

const moveOcc = (id: string, x: number) => {
  const doc = useAsm.getState().doc!;
  useAsm.setState({ doc: { ...doc, occurrences: doc.occurrences.map((o) => (o.id === id ? { ...o, T: at(x) } : o)) } });
  refresh();
};

describe('the view over a composed assembly', () => {
  it('moves the drawn objects of a moved occurrence and rebuilds only a changed body', () => {
    const components = ['a', 'b'].map((id) => ({ id, name: id, part: { features: [] } }));
    const results = Object.fromEntries(components.map((c, i) => [c.id, { key: partKey(c), res: plate(10 + i) }]));
    const occurrences = [
      { id: 'a1', comp: 'a', name: 'A:1', T: at(0), grounded: true },
      { id: 'b1', comp: 'b', name: 'B:1', T: at(50) },
      { id: 'a2', comp: 'a', name: 'A:2', T: at(100) },
    ];
    replaceAssembly();
    useAsm.setState({ doc: { components, occurrences, joints: [] }, results });
    refresh();
    const first = draw([]);
    expect(first).toHaveLength(3);
    const geometries = first.map((b) => [b.mesh.geometry, b.edges.geometry, b.mesh.material]);

    moveOcc('b1', 70);
    const moved = draw(first);
    expect(moved.map((b) => [b.mesh.geometry, b.edges.geometry, b.mesh.material])).toEqual(geometries);
    moved.forEach((b, i) => expect(b).toBe(first[i]));
    // the geometry draws and picks the new place: coordinates, box and edge segments
    const g = moved[1].mesh.geometry;
    expect(g.getAttribute('position').array).toBe(useStore.getState().meshes[1].positions);
    expect(g.boundingBox!.min.x).toBeCloseTo(70);
    expect(g.boundingBox!.max.x).toBeCloseTo(81);
    expect(Array.from(moved[1].edges.geometry.getAttribute('position').array)).toEqual([70, 0, 0, 81, 0, 0]);
    expect(moved[1].data).toBe(useStore.getState().meshes[1]);
    expect(bodyMap()).toEqual([
      { occ: 'a1', body: 0 },
      { occ: 'b1', body: 0 },
      { occ: 'a2', body: 0 },
    ]);
    // untouched occurrences keep their coordinates too
    expect(moved[0].mesh.geometry.getAttribute('position').array).toBe(first[0].data.positions);

    // component b rebuilt into a new result: its body is drawn anew, a1 and a2 stay
    const s = useAsm.getState();
    useAsm.setState({ results: { ...s.results, b: { key: partKey(components[1]), res: plate(20) } } });
    refresh();
    const rebuilt = draw(moved);
    expect(rebuilt[0]).toBe(first[0]);
    expect(rebuilt[2]).toBe(first[2]);
    expect(rebuilt[1].mesh.geometry).not.toBe(geometries[1][0]);
    expect(rebuilt[1].mesh.geometry.boundingBox!.max.x).toBeCloseTo(90);

    // an occurrence hidden: the bodies after it shift, each drawn anew where the component differs
    const doc = useAsm.getState().doc!;
    useAsm.setState({
      doc: { ...doc, occurrences: doc.occurrences.map((o) => (o.id === 'a1' ? { ...o, hidden: true } : o)) },
    });
    refresh();
    const shifted = draw(rebuilt);
    expect(bodyMap().map((m) => m.occ)).toEqual(['b1', 'a2']);
    expect(shifted[0].mesh.geometry).not.toBe(rebuilt[0].mesh.geometry);
    expect(shifted[0].mesh.geometry.boundingBox!.max.x).toBeCloseTo(90);
    expect(shifted[1].mesh.geometry.boundingBox!.min.x).toBeCloseTo(100);
  });
});
