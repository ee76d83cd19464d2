import { describe, expect, it } from 'vitest';
import type { Feature, V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import { line, sketch3d, sketchOf } from '../testing/ruleFeatures';
import { axisRefOfHit, lineOfHit, lineSrc, pointSrc, refOf, segmentOfPoint } from './refs';
import { arc, cylinderBody, poly, squareBody } from '../testing/ruleKit';

/** An S-shaped edge: neither straight nor round. */
const wavy = poly(Array.from({ length: 13 }, (_, i) => [(20 * i) / 12, 3 * Math.sin((Math.PI * i) / 6), 0] as V3));
const freeForm = { ...squareBody(), faces: [{ ...squareBody().faces[0], type: 'other' as const }] };
const bodies = [squareBody(), { ...cylinderBody(5, 0, 20, true), edges: [arc([0, 0, 0], 5, 24), wavy] }, freeForm];
const edge = (body: number, index: number, point: V3 = [1, 2, 3]): Hit => ({
  kind: 'edge',
  body,
  index,
  point,
  label: 'edge',
});
const face = (body: number, index: number, point: V3, normal?: V3): Hit => ({
  kind: 'face',
  body,
  index,
  point,
  normal,
  label: bodies[body].faces[index].type,
});

const planeOnYZ = { origin: [0, 0, 0] as V3, xDir: [0, 1, 0] as V3, normal: [1, 0, 0] as V3 };
const features: Feature[] = [
  sketchOf('s1', [line('g1', [1, 1], [4, 5]), { id: 'c1', k: 'circle', c: [0, 0], r: 2 }], [], planeOnYZ),
  sketch3d([
    [0, 0, 0],
    [3, 0, 0],
    [3, 4, 0],
  ]),
  { id: 'wp', name: 'Work Point1', type: 'workPoint', point: [7, 7, 7] },
];

describe('refOf', () => {
  it.each<[string, Hit, object]>([
    ['a straight edge keeps its unit direction', edge(0, 1, [10, 5, 0]), { body: 0, p: [10, 5, 0], d: [0, 1, 0] }],
    ['a circular edge its circle normal', edge(1, 0, [5, 0, 0]), { body: 1, p: [5, 0, 0], d: [0, 0, 1] }],
    ['another edge only its point', edge(1, 1, [10, 0, 0]), { body: 1, p: [10, 0, 0] }],
    ['a cylinder its axis', face(1, 0, [5, 0, 4]), { body: 1, p: [5, 0, 4], d: [0, 0, 1] }],
    ['a planar face its unit normal', face(0, 0, [2, 2, 0], [0, 0, 2]), { body: 0, p: [2, 2, 0], d: [0, 0, 1] }],
    ['an edge index the body lacks only its point', edge(0, 9, [1, 1, 1]), { body: 0, p: [1, 1, 1] }],
    [
      'a face of another surface its unit normal where it was clicked',
      { ...face(2, 0, [3, 4, 0]), surfaceNormal: [0, 0.6, 0.8] },
      { body: 2, p: [3, 4, 0], d: [0, 0.6, 0.8] },
    ],
    [
      'a face of another surface clicked without a normal only its point',
      face(2, 0, [3, 4, 0]),
      { body: 2, p: [3, 4, 0] },
    ],
  ])('%s', (_n, hit, want) => {
    const got = refOf(bodies, hit);
    expect(Object.keys(got).sort()).toEqual(Object.keys(want).sort());
    expect(got.body).toBe((want as { body: number }).body);
    got.p.forEach((v, i) => expect(v).toBeCloseTo((want as { p: V3 }).p[i], 5));
    if (got.d) got.d.forEach((v, i) => expect(Math.abs(v)).toBeCloseTo(Math.abs((want as { d: V3 }).d[i]), 5));
  });

  it('is a copy of the hit point, not the hit itself', () => {
    const hit = edge(0, 0, [1, 0, 0]);
    refOf(bodies, hit).p[0] = 99;
    expect(hit.point[0]).toBe(1);
  });
});

describe('lineOfHit and lineSrc', () => {
  it.each<[string, Hit, { origin: V3; dir: V3 } | null, object | null]>([
    [
      'a work axis',
      { kind: 'workAxis', sketch: 'ax', point: [0, 0, 0], axis: { origin: [1, 1, 1], dir: [0, 0, 1] } },
      { origin: [1, 1, 1], dir: [0, 0, 1] },
      { el: 'workAxis', id: 'ax' },
    ],
    [
      'a 3D sketch segment',
      { kind: 'sketch3d', sketch: 'k1', index: 1, point: [3, 2, 0] },
      { origin: [3, 0, 0], dir: [0, 4, 0] },
      { el: 'sk3', sketch: 'k1', seg: 1 },
    ],
    [
      'a 3D sketch point is no line',
      { kind: 'sketch3d', sketch: 'k1', index: 1, point: [3, 0, 0], label: 'vertex:1' },
      null,
      null,
    ],
    [
      'a straight edge: its chord',
      edge(0, 2, [5, 10, 0]),
      { origin: [10, 10, 0], dir: [-10, 0, 0] },
      { el: 'edge', body: 0, p: [5, 10, 0], d: [-1, 0, 0] },
    ],
    ['a wavy edge', edge(1, 1), null, null],
    [
      'a sketch line placed by its plane',
      { kind: 'sketchLine', sketch: 's1', geom: 'g1', point: [0, 2, 3] },
      { origin: [0, 1, 1], dir: [0, 3, 4] },
      { el: 'sketchLine', sketch: 's1', geom: 'g1' },
    ],
    [
      'a sketch circle',
      { kind: 'sketchLine', sketch: 's1', geom: 'c1', point: [0, 0, 0] },
      null,
      { el: 'sketchLine', sketch: 's1', geom: 'c1' },
    ],
    ['a face', face(0, 0, [1, 1, 0], [0, 0, 1]), null, null],
  ])('%s', (_n, hit, want, src) => {
    const got = lineOfHit(bodies, features, hit);
    if (!want) expect(got).toBeNull();
    else {
      got!.origin.forEach((v, i) => expect(v).toBeCloseTo(want.origin[i], 5));
      got!.dir.forEach((v, i) => expect(v).toBeCloseTo(want.dir[i], 5));
    }
    expect(lineSrc(bodies, hit)).toEqual(src);
  });
});

describe('pointSrc', () => {
  it.each<[string, V3, object | null]>([
    ['a work point', [7, 7, 7.000001], { el: 'workPoint', id: 'wp' }],
    ['a 3D sketch point', [3, 4, 0], { el: 'sk3', sketch: 'k1', vertex: 2 }],
    ['a corner of a body edge', [10, 10, 0], { el: 'vertex', body: 0, p: [10, 10, 0] }],
    ['the middle of an edge', [5, 10, 0], null],
    ['a point 1e-4 off a corner', [10, 10, 0.0001], null],
  ])('%s', (_n, p, want) => {
    expect(pointSrc(bodies, features, p)).toEqual(want);
  });
});

describe('axisRefOfHit', () => {
  it.each<[string, Hit, object | null]>([
    [
      'a point on a work point',
      { kind: 'point', point: [7, 7, 7] },
      { kind: 'point', p: [7, 7, 7], src: { el: 'workPoint', id: 'wp' } },
    ],
    ['a point in space', { kind: 'point', point: [1, 2, 3] }, { kind: 'point', p: [1, 2, 3] }],
    [
      'a 3D sketch point',
      { kind: 'sketch3d', sketch: 'k1', index: 0, point: [3, 0, 0], label: 'vertex:1' },
      { kind: 'point', p: [3, 0, 0], src: { el: 'sk3', sketch: 'k1', vertex: 1 } },
    ],
    [
      'an origin plane',
      { kind: 'plane', point: [1, 1, 0], plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } },
      { kind: 'plane', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] }, at: [1, 1, 0] },
    ],
    [
      'a round face: its axis',
      face(1, 0, [5, 0, 3]),
      {
        kind: 'line',
        origin: [0, 0, 0],
        dir: [0, 0, 1],
        what: 'axis of the round face',
        src: { el: 'face', body: 1, p: [5, 0, 3], d: [0, 0, 1] },
      },
    ],
    [
      'a straight edge',
      edge(0, 0, [5, 0, 0]),
      {
        kind: 'line',
        origin: [0, 0, 0],
        dir: [1, 0, 0],
        what: 'on the edge',
        src: { el: 'edge', body: 0, p: [5, 0, 0], d: [1, 0, 0] },
      },
    ],
    [
      'a circular edge: through its centre',
      edge(1, 0, [5, 0, 0]),
      { kind: 'line', what: "through the circle's centre", src: { el: 'edge', body: 1, p: [5, 0, 0] } },
    ],
    [
      'a work axis',
      { kind: 'workAxis', sketch: 'ax', point: [0, 0, 0], axis: { origin: [1, 1, 1], dir: [0, 0, 2] } },
      {
        kind: 'line',
        origin: [1, 1, 1],
        dir: [0, 0, 1],
        what: 'along the work axis',
        src: { el: 'workAxis', id: 'ax' },
      },
    ],
    [
      'a sketch line',
      { kind: 'sketchLine', sketch: 's1', geom: 'g1', point: [0, 2, 3] },
      { kind: 'line', what: 'on the line', src: { el: 'sketchLine', sketch: 's1', geom: 'g1' } },
    ],
    ['a region', { kind: 'region', sketch: 's1', index: 0, point: [0, 0, 0] }, null],
    ['a wavy edge', edge(1, 1), null],
  ])('%s', (_n, hit, want) => {
    const got = axisRefOfHit(bodies, features, hit);
    if (want === null) expect(got).toBeNull();
    else expect(got).toMatchObject(want);
  });

  it('a planar face is a plane through the click that follows the face', () => {
    const got = axisRefOfHit(bodies, features, face(0, 0, [2, 3, 0], [0, 0, 1]));
    expect(got).toMatchObject({
      kind: 'plane',
      at: [2, 3, 0],
      src: { el: 'face', body: 0, p: [2, 3, 0], d: [0, 0, 1] },
    });
    if (got?.kind === 'plane') expect(got.plane.normal).toEqual([0, 0, 1]);
  });

  it('a circular edge gives the line through its centre along its normal', () => {
    const got = axisRefOfHit(bodies, features, edge(1, 0, [5, 0, 0]));
    if (got?.kind !== 'line') throw new Error('no line');
    got.origin.forEach((v) => expect(v).toBeCloseTo(0, 4));
    expect(Math.abs(got.dir[2])).toBeCloseTo(1, 6);
  });
});

describe('3D sketch segments', () => {
  it.each<[number, number, number | undefined]>([
    [0, 3, 0],
    [1, 3, 1],
    [2, 3, 1],
    [0, 2, 0],
    [1, 2, 0],
    [0, 1, undefined],
  ])('point %i of %i points names segment %s', (i, count, seg) => {
    expect(segmentOfPoint(i, count)).toBe(seg);
  });

  it('a segment hit with a negative index is no line and no source', () => {
    const hit: Hit = { kind: 'sketch3d', sketch: 'k1', index: -1, point: [0, 0, 0] };
    expect(lineOfHit(bodies, features, hit)).toBeNull();
    expect(lineSrc(bodies, hit)).toBeNull();
    expect(axisRefOfHit(bodies, features, hit)).toBeNull();
  });
});
