// Small assemblies for tests of the view handlers: hand-made body meshes (faces from triangles,
// edges as polylines) and an open assembly of them with their results in place, composed as the
// view shows it.
import type { BodyMesh, FaceInfo } from '../../model/report';
import { useStore } from '../../model/store';
import { compose, partKey, replaceAssembly } from '../refresh';
import { emptyAsm, useAsm } from '../state';
import type { AsmComponent, AsmDoc, M4, Occurrence, V3 } from '../types';

export interface FaceSpec {
  type: FaceInfo['type'];
  dir: V3;
  center?: V3;
  axisPt?: V3;
  radius?: number;
  tris: V3[][];
}

export function bodyMesh(faces: FaceSpec[], edges: V3[][]): BodyMesh {
  const positions: number[] = [];
  const triFace: number[] = [];
  faces.forEach((f, i) => {
    for (const t of f.tris) {
      positions.push(...t.flat());
      triFace.push(i);
    }
  });
  return {
    positions: new Float32Array(positions),
    normals: new Float32Array(positions.length),
    indices: Uint32Array.from({ length: positions.length / 3 }, (_, k) => k),
    triFace: new Uint32Array(triFace),
    faces: faces.map((f) => ({
      type: f.type,
      dir: f.dir,
      center: f.center ?? [0, 0, 0],
      axisPt: f.axisPt ?? [0, 0, 0],
      radius: f.radius ?? 0,
    })),
    edges: edges.map((e) => new Float32Array(e.flat())),
  };
}

/** A closed circle polyline (its last point is its first) in the plane z = c[2]. */
export function ring(c: V3, r: number, n = 24): V3[] {
  return Array.from({ length: n + 1 }, (_, i) => {
    const t = ((i % n) / n) * Math.PI * 2;
    return [c[0] + r * Math.cos(t), c[1] + r * Math.sin(t), c[2]];
  });
}

/** Two triangles over the rectangle [x0, x1] × [y0, y1] at height z. */
export function rect(x0: number, y0: number, x1: number, y1: number, z: number): V3[][] {
  return [
    [
      [x0, y0, z],
      [x1, y0, z],
      [x1, y1, z],
    ],
    [
      [x0, y0, z],
      [x1, y1, z],
      [x0, y1, z],
    ],
  ];
}

export const shifted = (x: number, y: number, z: number): M4 => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1];

/** Opens an assembly of one component per mesh, an occurrence of each at the given placements. */
export function openAssembly(parts: { name: string; mesh: BodyMesh; T: M4; grounded?: boolean }[]): AsmDoc {
  replaceAssembly();
  const components: AsmComponent[] = parts.map((p, i) => ({ id: `c${i + 1}`, name: p.name, part: { features: [] } }));
  const occurrences: Occurrence[] = parts.map((p, i) => ({
    id: `o${i + 1}`,
    comp: `c${i + 1}`,
    name: `${p.name}:1`,
    T: p.T,
    ...(p.grounded ? { grounded: true } : {}),
  }));
  const doc: AsmDoc = { components, occurrences, joints: [] };
  const results = Object.fromEntries(
    parts.map((p, i) => [
      `c${i + 1}`,
      {
        key: partKey(components[i]),
        res: {
          features: [],
          bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1], key: 'b' }],
          meshes: [p.mesh],
        },
      },
    ]),
  );
  useAsm.setState({ ...emptyAsm(), doc, results });
  useStore.setState({ result: null, meshes: [] });
  compose();
  return doc;
}
