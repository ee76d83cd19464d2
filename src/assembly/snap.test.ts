// Snap points on meshes the service made (testdata/meshes.json, written by e2e/assembly_meshes.mjs:
// a 40 × 20 × 5 plate with a Ø10 hole in its middle, a Ø20 × 20 piston whose axis runs down -Z) and
// on small hand-made edge sets for arcs and the scores of the follow-up.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { BodyMesh, FaceInfo } from '../model/report';
import { candidates, resnap, type SnapFrame } from './snap';
import type { V3 } from './types';

interface MeshJson {
  positions: number[];
  normals: number[];
  indices: number[];
  triFace: number[];
  faces: FaceInfo[];
  edges: number[][];
}
const json = JSON.parse(readFileSync(new URL('./testdata/meshes.json', import.meta.url), 'utf8')) as Record<
  string,
  MeshJson
>;
const meshOf = (m: MeshJson): BodyMesh => ({
  positions: new Float32Array(m.positions),
  normals: new Float32Array(m.normals),
  indices: new Uint32Array(m.indices),
  triFace: new Uint32Array(m.triFace),
  faces: m.faces,
  edges: m.edges.map((e) => new Float32Array(e)),
});
const plate = meshOf(json.plate);
const piston = meshOf(json.piston);

const faceOf = (mesh: BodyMesh, test: (f: FaceInfo) => boolean) => mesh.faces.findIndex(test);
const edgeAt = (mesh: BodyMesh, z: number, r: number) =>
  mesh.edges.findIndex(
    (e) => e.length > 9 && Math.abs(e[2] - z) < 1e-6 && Math.abs(Math.hypot(e[0] - 20, e[1] - 10) - r) < 1e-3,
  );

function expectV3(actual: readonly number[], expected: readonly number[], digits = 6) {
  expected.forEach((v, i) => expect(actual[i], `component ${i}`).toBeCloseTo(v, digits));
}

describe('snap points on the service’s meshes', () => {
  it('centres the plate’s top on the plate, not on its hole', () => {
    const top = faceOf(plate, (f) => f.type === 'plane' && f.dir[2] > 0.5);
    const [frame] = candidates(plate, 0, { face: top, p: [35, 15, 5] });
    expect(frame.label).toBe('Face centre');
    expect(frame.snap).toEqual({ kind: 'planeCenter', body: 0 });
    expectV3(frame.o, [20, 10, 5]);
    expectV3(frame.z, [0, 0, 1]);
  });

  it('centres a piston crown exactly on its outer circle', () => {
    const crown = faceOf(piston, (f) => f.type === 'plane' && f.dir[2] > 0.5);
    const [frame] = candidates(piston, 0, { face: crown, p: [3, 4, 20] });
    expectV3(frame.o, [0, 0, 20]);
  });

  it('gives a hole rim on the top face the top’s normal, even picked from the hole’s wall', () => {
    const wall = faceOf(plate, (f) => f.type === 'cylinder');
    const top = candidates(plate, 0, { face: wall, edge: edgeAt(plate, 5, 5), p: [25, 10, 5] });
    const bottom = candidates(plate, 0, { face: wall, edge: edgeAt(plate, 0, 5), p: [25, 10, 0] });
    expect(top.map((f) => [f.label, f.snap])).toEqual([
      ['Circle centre Ø10.00', { kind: 'circle', body: 0, radius: 5 }],
    ]);
    expectV3(top[0].o, [20, 10, 5]);
    expectV3(top[0].z, [0, 0, 1]);
    expectV3(bottom[0].o, [20, 10, 0]);
    expectV3(bottom[0].z, [0, 0, -1]);
  });

  it('gives a cylinder three axis frames, the ends pointing away from it', () => {
    const wall = faceOf(piston, (f) => f.type === 'cylinder');
    const frames = candidates(piston, 0, { face: wall, p: [10, 0, 5] });
    // the service's axis runs down -Z: "bottom" is the end with the smallest parameter along it
    expect(frames.map((f) => [f.label, f.snap.pos, f.snap.radius])).toEqual([
      ['Axis · end', 'bottom', 10],
      ['Axis · middle', 'middle', 10],
      ['Axis · end', 'top', 10],
    ]);
    expectV3(frames[0].o, [0, 0, 20]);
    expectV3(frames[0].z, [0, 0, 1]);
    expectV3(frames[1].o, [0, 0, 10]);
    expectV3(frames[1].z, [0, 0, -1]);
    expectV3(frames[2].o, [0, 0, 0]);
    expectV3(frames[2].z, [0, 0, -1]);
  });

  it('finds every snap point of an unchanged part where it was', () => {
    const frames: SnapFrame[] = [];
    plate.faces.forEach((_, face) => frames.push(...candidates(plate, 0, { face, p: [1, 1, 5] })));
    plate.edges.forEach((_, edge) => frames.push(...candidates(plate, 0, { face: 6, edge, p: [1, 1, 5] })));
    expect(frames.length).toBeGreaterThan(30);
    for (const f of frames) {
      const again = resnap(plate, f);
      if (f.snap.kind === 'point') expect(again).toBeNull();
      else {
        expect(again, f.label).not.toBeNull();
        expectV3(again!.o, f.o, 5);
        expectV3(again!.z, f.z, 5);
      }
    }
  });
});

// A mesh of edges only, with its positions spanning `size` mm (which sets the follow-up's reach).
function edgeMesh(edges: number[][][], size = 10): BodyMesh {
  return {
    positions: new Float32Array([0, 0, 0, size, 0, 0]),
    normals: new Float32Array(6),
    indices: new Uint32Array(0),
    triFace: new Uint32Array(0),
    faces: [],
    edges: edges.map((pts) => new Float32Array(pts.flat())),
  };
}
const circle = (c: V3, r: number, n = 24, sweep = 360) =>
  Array.from({ length: n + (sweep < 360 ? 1 : 0) }, (_, i) => {
    const t = (((i * sweep) / n) * Math.PI) / 180;
    return [c[0] + r * Math.cos(t), c[1] + r * Math.sin(t), c[2]];
  });

describe('edges and the follow-up', () => {
  it('takes an arc as a circle, never an edge of fewer than four points', () => {
    const mesh = edgeMesh([circle([3, 4, 0], 6, 8, 90), circle([3, 4, 0], 6, 2, 90)]);
    const [arc] = candidates(mesh, 0, { edge: 0, p: [0, 0, 0] });
    expect(arc.snap.kind).toBe('circle');
    expectV3(arc.o, [3, 4, 0], 5);
    expect(candidates(mesh, 0, { edge: 1, p: [0, 0, 0] })[0].snap.kind).toBe('edgePoint');
  });

  it.each([
    ['a rim of another radius 5 mm away (11.25) beats the recorded radius 20 mm away (20)', 20, [5, 0, 0]],
    ['the recorded radius 10 mm away (10) beats another radius 5 mm away (11.25)', 10, [10, 0, 0]],
  ])('%s', (_, far, expected) => {
    const mesh = edgeMesh([circle([5, 0, 0], 3), circle([far, 0, 0], 2)]);
    const origin = {
      o: [0, 0, 0] as V3,
      z: [0, 0, 1] as V3,
      x: [1, 0, 0] as V3,
      snap: { kind: 'circle' as const, body: 0, radius: 2 },
    };
    expectV3(resnap(mesh, origin)!.o, expected);
  });

  it('follows a hole that moved 10 mm to its new rim', () => {
    const origin = {
      o: [0, 0, 5] as V3,
      z: [0, 0, 1] as V3,
      x: [1, 0, 0] as V3,
      snap: { kind: 'circle' as const, body: 0, radius: 2 },
    };
    expectV3(resnap(edgeMesh([circle([10, 0, 5], 2)]), origin)!.o, [10, 0, 5]);
  });

  it('keeps a point on a curved edge on that edge, not on a straight edge nearby', () => {
    // a quarter of an ellipse (no circle) and a straight edge running along the old X
    const curve = Array.from({ length: 9 }, (_, i) => {
      const t = ((i / 8) * Math.PI) / 2;
      return [8 * Math.cos(t), 3 * Math.sin(t), 0];
    });
    const mesh = edgeMesh([
      curve,
      [
        [0.5, 0.2, 0],
        [6, 0.2, 0],
      ],
    ]);
    for (const f of candidates(mesh, 0, { edge: 0, p: [0, 0, 0] })) {
      expect(f.snap.kind).toBe('edgePoint');
      expectV3(resnap(mesh, f)!.o, f.o);
    }
  });

  it('never moves a point picked on a face', () => {
    expect(resnap(plate, { o: [1, 2, 5], z: [0, 0, 1], x: [1, 0, 0], snap: { kind: 'point', body: 0 } })).toBeNull();
  });
});
