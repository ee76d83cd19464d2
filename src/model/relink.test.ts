import { afterEach, describe, expect, it } from 'vitest';
import { followModel, relink, sketchFollowers } from './relink';
import { anglePlane } from './planes';
import { emptySketch } from './types';
import type { Feature, PlaneDef, Sketch3dFeature, SketchFeature, V3, WorkAxisFeature, WorkPlaneFeature } from './types';

const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const expectV = (got: readonly number[], want: readonly number[]) =>
  want.forEach((w, i) => expect(got[i]).toBeCloseTo(w, 9));

const sk3 = (points: V3[]): Sketch3dFeature => ({ id: 'k', name: '3DSketch1', type: 'sketch3d', points });

/** A work axis through points 0 and 1 of the 3D sketch "k". */
const axisThrough = (a: V3, b: V3): WorkAxisFeature => ({
  id: 'ax',
  name: 'WorkAxis1',
  type: 'workAxis',
  origin: a,
  dir: [b[0] - a[0], b[1] - a[1], b[2] - a[2]],
  refs: [
    { kind: 'point', p: a, src: { el: 'sk3', sketch: 'k', vertex: 0 } },
    { kind: 'point', p: b, src: { el: 'sk3', sketch: 'k', vertex: 1 } },
  ],
});

/** An angled plane on XY turning about the work axis "ax". */
const angled = (axis: { origin: V3; dir: V3 }): WorkPlaneFeature => ({
  id: 'wp',
  name: 'WorkPlane1',
  type: 'workPlane',
  method: 'angle',
  base: XY,
  offset: 0,
  angle: 30,
  axis,
  axisFrom: 'ax',
  plane: anglePlane(XY, axis, 30),
});

const sketchOn = (plane: PlaneDef): SketchFeature => ({
  id: 's',
  name: 'Sketch1',
  type: 'sketch',
  plane,
  onPlane: 'wp',
  sketch: emptySketch(),
  geom: [],
  regions: [],
});

afterEach(() => {
  delete sketchFollowers.followProjected3d;
  delete sketchFollowers.followSketchModel;
});

describe('relink', () => {
  it('returns a new list of the very same records when nothing moved', () => {
    const list: Feature[] = [
      sk3([
        [0, 0, 0],
        [10, 0, 0],
      ]),
      axisThrough([0, 0, 0], [10, 0, 0]),
    ];
    const out = relink(list);
    expect(out).not.toBe(list);
    out.forEach((f, i) => expect(f).toBe(list[i]));
  });

  it('carries a whole chain in one pass: 3D sketch, axis, angled plane, sketch on it', () => {
    const before: Feature[] = [
      sk3([
        [0, 0, 0],
        [10, 0, 0],
      ]),
      axisThrough([0, 0, 0], [10, 0, 0]),
      angled({ origin: [0, 0, 0], dir: [10, 0, 0] }),
    ];
    before.push(sketchOn((before[2] as WorkPlaneFeature).plane));
    const stable = relink(before);
    stable.forEach((f, i) => expect(f).toBe(before[i]));

    // move the 3D sketch's points: the axis now runs along y, 5 mm up x
    const moved = [
      sk3([
        [5, 0, 0],
        [5, 10, 0],
      ]),
      ...before.slice(1),
    ];
    const out = relink(moved);
    const ax = out[1] as WorkAxisFeature;
    expectV(ax.origin, [5, 0, 0]);
    expectV(ax.dir, [0, 1, 0]);
    expect(ax.refs![0]).toMatchObject({ p: [5, 0, 0] });
    const wp = out[2] as WorkPlaneFeature;
    expect(wp.axis).toEqual({ origin: ax.origin, dir: ax.dir });
    expect(wp.plane).toEqual(anglePlane(XY, { origin: ax.origin, dir: ax.dir }, 30));
    const sk = out[3] as SketchFeature;
    expect(sk.plane).toEqual(wp.plane);
    expect(sk.plane).not.toBe(wp.plane); // a copy, not shared

    // relinking the result changes nothing
    const again = relink(out);
    again.forEach((f, i) => expect(f).toBe(out[i]));
  });

  it('keeps an axis whose two points came together, old refs and line included', () => {
    const axis = axisThrough([0, 0, 0], [10, 0, 0]);
    const out = relink([
      sk3([
        [3, 3, 3],
        [3, 3, 3],
      ]),
      axis,
    ]);
    expect(out[1]).toBe(axis);
  });

  it('follows a sketch line with an angled plane, and stays when the line leaves the base', () => {
    const line = (a: [number, number], b: [number, number]): SketchFeature => ({
      ...sketchOn({ origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] }),
      id: 'sl',
      onPlane: undefined,
      geom: [{ id: 'L', k: 'line', a, b }],
    });
    // sketch on XZ: sketch x = world x, sketch y = normal × xDir = (0,0,-1)
    const wp: WorkPlaneFeature = {
      ...angled({ origin: [0, 0, 0], dir: [1, 0, 0] }),
      axisFrom: undefined,
      axisSrc: { el: 'sketchLine', sketch: 'sl', geom: 'L' },
    };
    delete wp.axisFrom;
    const out = relink([line([0, -4], [10, -4]), wp]);
    const moved = out[1] as WorkPlaneFeature;
    expectV(moved.axis!.origin, [0, 0, 4]);
    expectV(moved.axis!.dir, [10, 0, 0]);
    expect(moved.plane).toEqual(anglePlane(XY, moved.axis!, 30));

    // a line that now climbs out of XY (z changes along it) is no hinge: the plane stays
    const out2 = relink([line([0, 0], [10, -1]), wp]);
    expect(out2[1]).toBe(wp);
  });

  it('moves a sketch on a work plane only when the plane differs', () => {
    const wp = angled({ origin: [0, 0, 0], dir: [1, 0, 0] });
    const on = sketchOn(wp.plane);
    expect(relink([wp, on])[1]).toBe(on);
    const off = sketchOn({ ...wp.plane, origin: [0, 0, 1e-11] });
    expect(relink([wp, off])[1]).not.toBe(off);
  });

  it('hands sketches with entities projected from a 3D sketch to the sketcher', () => {
    const projected: SketchFeature = {
      ...sketchOn(XY),
      onPlane: undefined,
      sketch: { ...emptySketch(), entities: [{ id: 'e', kind: 'point', p: 'o', src3: { sketch: 'k', vertex: 0 } }] },
    };
    const seen: string[] = [];
    sketchFollowers.followProjected3d = (s) => {
      seen.push(s.id);
      return { ...s, name: 'moved' };
    };
    const out = relink([sk3([[0, 0, 0]]), projected, sketchOn(XY)]);
    expect(seen).toEqual(['s']);
    expect(out[1].name).toBe('moved');
  });
});

/** A work axis picked on a model edge along x at y = 0, z = 0. */
const edgeAxis: WorkAxisFeature = {
  id: 'ax',
  name: 'WorkAxis1',
  type: 'workAxis',
  origin: [0, 0, 0],
  dir: [1, 0, 0],
  refs: [{ kind: 'line', origin: [0, 0, 0], dir: [1, 0, 0], src: { el: 'edge', body: 0, p: [3, 0, 0], d: [1, 0, 0] } }],
};
const lineRec = (o: V3, d: V3) => [1, ...o, ...d, 0, 0, 0, 0, 0, 0, 0];
const planeRec = (o: V3, n: V3) => [3, ...o, ...n, 0, 0, 0, 0, 0, 0, 0];

describe('followModel', () => {
  it('answers null when a model edge is reported within 1e-4 of where it was', () => {
    expect(followModel([edgeAxis], [{ id: 'ax', refs: [lineRec([0, 5e-5, 0], [-1, 0, 0])] }])).toBeNull();
  });

  it('moves an axis to its edge, and answers null on its own output', () => {
    const out = followModel([edgeAxis], [{ id: 'ax', refs: [lineRec([0, 2, 0], [-1, 0, 0])] }])!;
    const ax = out[0] as WorkAxisFeature;
    expectV(ax.origin, [0, 2, 0]);
    expectV(ax.dir, [1, 0, 0]); // aligned to the old direction
    expect(ax.refs![0].src).toEqual({ el: 'edge', body: 0, p: [3, 2, 0], d: [1, 0, 0] });
    expect(followModel(out, [{ id: 'ax', refs: [lineRec([0, 2, 0], [-1, 0, 0])] }])).toBeNull();
  });

  it.each<[string, unknown[] | undefined]>([
    ['no refs', undefined],
    ['a null entry', [null]],
    ['an entry holding a null', [[1, 0, 2, 0, 1, 0, 0, null, 0, 0, 0, 0, 0, 0]]],
    ['a short entry', [[1, 0, 2, 0, 1, 0, 0]]],
    ['a non-finite point', [[1, 0, NaN, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0]]],
  ])('takes %s as not found, never as a point at 0', (_, refs) => {
    expect(followModel([edgeAxis], [{ id: 'ax', refs }])).toBeNull();
  });

  const basePlane: WorkPlaneFeature = {
    id: 'wp',
    name: 'WorkPlane1',
    type: 'workPlane',
    base: { origin: [0, 0, 10], xDir: [1, 0, 0], normal: [0, 0, 1] },
    offset: 5,
    plane: { origin: [0, 0, 15], xDir: [1, 0, 0], normal: [0, 0, 1] },
    baseSrc: { el: 'face', body: 0, p: [2, 2, 10], d: [0, 0, 1] },
  };

  it('re-bases an offset plane on its moved face and projects the picked point', () => {
    const out = followModel([basePlane], [{ id: 'wp', refs: [planeRec([0, 0, 12], [0, 0, 1]), null] }])!;
    const wp = out[0] as WorkPlaneFeature;
    expectV(wp.base.origin, [0, 0, 12]);
    expectV(wp.plane.origin, [0, 0, 17]);
    expect(wp.baseSrc).toMatchObject({ p: [2, 2, 12] });
    expect(followModel(out, [{ id: 'wp', refs: [planeRec([0, 0, 12], [0, 0, 1]), null] }])).toBeNull();
  });

  it('counts a reversed face normal as a move', () => {
    const out = followModel([basePlane], [{ id: 'wp', refs: [planeRec([0, 0, 10], [0, 0, -1])] }])!;
    const wp = out[0] as WorkPlaneFeature;
    expectV(wp.base.normal, [0, 0, -1]);
    expectV(wp.plane.origin, [0, 0, 5]);
  });

  it('turns an angled plane about its moved hinge edge, unless the hinge leaves the base', () => {
    const axis = { origin: [0, 0, 10] as V3, dir: [1, 0, 0] as V3 };
    const wp: WorkPlaneFeature = {
      ...basePlane,
      method: 'angle',
      angle: 90,
      offset: 0,
      axis,
      axisSrc: { el: 'edge', body: 0, p: [1, 0, 10] },
      plane: anglePlane(basePlane.base, axis, 90),
    };
    const out = followModel([wp], [{ id: 'wp', refs: [null, lineRec([0, 3, 10], [2, 0, 0])] }])!;
    const moved = out[0] as WorkPlaneFeature;
    expectV(moved.axis!.origin, [0, 3, 10]);
    expectV(moved.plane.origin, [0, 3, 10]);
    expect(moved.axisSrc).toEqual(wp.axisSrc); // the picked point stays
    expect(followModel([wp], [{ id: 'wp', refs: [null, lineRec([0, 3, 10], [1, 0, 1])] }])).toBeNull();
  });

  it('moves an axis picked on a face normal with its plane', () => {
    const ax: WorkAxisFeature = {
      id: 'ax',
      name: 'WorkAxis1',
      type: 'workAxis',
      origin: [1, 1, 0],
      dir: [0, 0, 1],
      refs: [{ kind: 'plane', plane: XY, at: [1, 1, 0], src: { el: 'face', body: 0, p: [1, 1, 0] } }],
    };
    const out = followModel([ax], [{ id: 'ax', refs: [planeRec([0, 0, 4], [0, 0, 1])] }])!;
    const moved = out[0] as WorkAxisFeature;
    expectV(moved.origin, [1, 1, 4]);
    expect(moved.refs![0]).toMatchObject({ at: [1, 1, 4], src: { p: [1, 1, 4] } });
  });

  it('hands sketches to the sketcher with their checked refs, then relinks', () => {
    const sk = { ...sketchOn(XY), onPlane: undefined };
    let got: unknown;
    sketchFollowers.followSketchModel = (s, refs) => {
      got = refs;
      return { ...s, plane: { ...s.plane, origin: [0, 0, 1] } };
    };
    const out = followModel([sk], [{ id: 's', refs: [lineRec([0, 0, 0], [1, 0, 0]), null, [1, null]] }])!;
    expect(got).toEqual([lineRec([0, 0, 0], [1, 0, 0]), null, null]);
    expect((out[0] as SketchFeature).plane.origin).toEqual([0, 0, 1]);
  });
});
