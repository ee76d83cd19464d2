import { describe, expect, it } from 'vitest';
import type { BodyMesh, FaceInfo } from '../model/report';
import type { Sel } from '../model/session';
import type { PlaneDef, SketchData } from '../model/types';
import { lookAtNormal, sketchCentre } from './viewRequests';

const face = (type: FaceInfo['type'], dir: [number, number, number]): FaceInfo => ({
  type,
  center: [0, 0, 0],
  dir,
  axisPt: [0, 0, 0],
  radius: 0,
});
const body = (faces: FaceInfo[]) => ({ faces }) as unknown as BodyMesh;

describe('Look At', () => {
  const meshes = [body([face('cylinder', [0, 0, 1]), face('plane', [0, 1, 0])])];
  it.each<[string, Sel[], [number, number, number] | null]>([
    ['nothing selected', [], null],
    ['only a cylinder', [{ kind: 'face', body: 0, index: 0 }], null],
    [
      'an edge, then a plane',
      [
        { kind: 'edge', body: 0, index: 1 },
        { kind: 'face', body: 0, index: 1 },
      ],
      [0, 1, 0],
    ],
    ['a plane picked with its normal', [{ kind: 'face', body: 0, index: 1, normal: [0, -1, 0] }], [0, -1, 0]],
    ['a face of a body that is gone', [{ kind: 'face', body: 3, index: 1 }], null],
  ])('%s', (_name, selection, normal) => {
    expect(lookAtNormal(selection, meshes)).toEqual(normal);
  });
});

describe('the centre of a sketch', () => {
  // the XZ plane as sketches use it: x along X, normal +Y, so the sketch's y runs along -Z
  const plane: PlaneDef = { origin: [0, 5, 0], xDir: [1, 0, 0], normal: [0, 1, 0] };
  const sketchOf = (pts: [number, number][]) =>
    ({ points: pts.map(([x, y], i) => ({ id: `p${i}`, x, y })), entities: [], constraints: [] }) as SketchData;

  it('is the middle of the points box, placed in the plane', () => {
    const c = sketchCentre({
      plane,
      sketch: sketchOf([
        [0, 0],
        [10, 4],
        [2, -2],
      ]),
    });
    expect(c.map((v) => +v.toFixed(9) + 0)).toEqual([5, 5, -1]);
  });

  it("is the plane's origin without points", () => {
    expect(sketchCentre({ plane, sketch: sketchOf([]) })).toEqual([0, 5, 0]);
  });
});
