import { beforeEach, describe, expect, it } from 'vitest';
import { HINGE_MESSAGE, planeFromFace } from '../../model/planes';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { Feature, FeatureOf, PlaneDef, V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import {
  draftFeature,
  extrude,
  fillet,
  hole,
  line,
  moveBody,
  revolve,
  sketch3d,
  sketchOf,
  square,
  thread,
  workAxis,
  workPlane,
} from '../testing/ruleFeatures';
import { clickPick, MSG_PLANAR, onHit, refineHit } from './onHit';
import { MSG_CYLINDER, MSG_HOLE_FACE, MSG_SOLID_STITCH } from './onHitBody';
import { MSG_AXIS_PICK, MSG_BASE_OFF_LINE, MSG_HINGE_PICK, MSG_IN_LINE } from './onHitWork';
import { cylinderBody, draftOf, fakeHost, runCommand, squareBody } from '../testing/ruleKit';

const st = () => useStore.getState();
const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const YZ: PlaneDef = { origin: [0, 0, 0], xDir: [0, 0, -1], normal: [1, 0, 0] };

/** Body 0 a 10 mm square face in z = 0, body 1 a shaft of diameter 10 along z from 0 to 20. */
function setup() {
  const h = fakeHost();
  h.scene.bodies = [squareBody(), cylinderBody(5, 0, 20, true)];
  return h;
}

const faceHit = (point: V3, normal: V3 | undefined = [0, 0, 1], body = 0, index = 0): Hit => ({
  kind: 'face',
  body,
  index,
  point,
  normal,
  label: normal ? 'plane' : 'cylinder',
});
const shaftHit: Hit = { kind: 'face', body: 1, index: 0, point: [5, 0, 4], label: 'cylinder' };
const edgeHit = (index: number, point: V3): Hit => ({ kind: 'edge', body: 0, index, point, label: 'edge' });
const region = (sketch: string, index: number): Hit => ({ kind: 'region', sketch, index, point: [0, 0, 0] });
const curve = (sketch: string, geom: string): Hit => ({ kind: 'sketchLine', sketch, geom, point: [0, 0, 0] });
const planeHit = (plane: PlaneDef, work?: string): Hit => ({
  kind: 'plane',
  point: [1, 2, 0],
  plane,
  work,
  label: 'XY',
});

beforeEach(() => {
  resetStore();
  useStore.setState({
    features: [
      sketchOf('s1', [line('a1', [0, 0], [0, 5])], [square(0, 0), square(5, 5)]),
      sketchOf('s2', [line('l1', [0, 0], [1, 0]), line('l2', [0, 0], [0, 9], { construction: true })]),
    ],
  });
});

describe('without a command', () => {
  it('measuring adds a point with the face type and a planar normal, or the kind of an edge', () => {
    const { host } = setup();
    useStore.setState({ measure: { pts: [] } });
    onHit(host, faceHit([1, 1, 0]), 'replace');
    onHit(host, edgeHit(0, [5, 0, 0]), 'replace');
    expect(st().measure!.pts).toEqual([
      { p: [1, 1, 0], label: 'face (plane)', normal: [0, 0, 1] },
      { p: [5, 0, 0], label: 'edge' },
    ]);
  });

  it('choosing a sketch plane: a work plane remembers its id, a planar face attaches, a round face is refused', () => {
    const { host, started } = setup();
    useStore.setState({ pickingSketchPlane: true });
    onHit(host, planeHit(XY, 'w1'), 'replace');
    onHit(host, faceHit([3, 4, 0]), 'replace');
    onHit(host, shaftHit, 'replace');
    expect(started).toEqual([
      [XY, { onPlane: 'w1' }],
      [planeFromFace([3, 4, 0], [0, 0, 1]), { attach: { point: [3, 4, 0], normal: [0, 0, 1] } }],
    ]);
    expect(st().message).toEqual({ text: MSG_PLANAR, level: 'error' });
  });

  it.each<[string, 'replace' | 'add' | 'remove' | 'toggle', number[]]>([
    ['a plain click replaces', 'replace', [2]],
    ['Shift adds', 'add', [0, 2]],
    ['Ctrl only removes', 'remove', [0]],
  ])('%s the selection', (_n, mod, want) => {
    const { host } = setup();
    useStore.setState({ selection: [{ kind: 'face', body: 0, index: 0 }] });
    onHit(host, { ...faceHit([1, 1, 0]), index: 2 }, mod);
    expect(st().selection.map((s) => s.index)).toEqual(want);
    expect(st().selection.find((s) => s.index === 2) ?? null).toEqual(
      want.includes(2)
        ? { kind: 'face', body: 0, index: 2, point: [1, 1, 0], normal: [0, 0, 1], label: 'plane' }
        : null,
    );
  });

  it('a click on nothing clears the selection', () => {
    const { host } = setup();
    useStore.setState({ selection: [{ kind: 'face', body: 0, index: 0 }] });
    onHit(host, null, 'replace');
    expect(st().selection).toEqual([]);
  });
});

describe('profiles', () => {
  it("clicking the command's own pick of the only profile keeps it and makes it the user's; a second click removes it", () => {
    const { host } = setup();
    runCommand(extrude({ regions: [0] }), 'region');
    onHit(host, region('s1', 0), 'toggle');
    expect(draftOf()).toMatchObject({ regions: [0] });
    expect(st().command!.start).toMatchObject({ regions: [] });
    onHit(host, region('s1', 0), 'toggle');
    expect(draftOf()).toMatchObject({ regions: [] });
  });

  it('toggles when editing, even on the start profile', () => {
    const { host } = setup();
    runCommand(extrude({ regions: [0] }), 'region', { editId: 'fx' });
    onHit(host, region('s1', 0), 'toggle');
    expect(draftOf()).toMatchObject({ regions: [] });
  });

  it('adds a second profile of the same sketch', () => {
    const { host } = setup();
    runCommand(extrude({ regions: [0] }), 'region');
    onHit(host, region('s1', 1), 'toggle');
    expect(draftOf()).toMatchObject({ sketch: 's1', regions: [0, 1] });
  });

  it('a Ctrl-click on a profile of another sketch does nothing', () => {
    const { host } = setup();
    runCommand(extrude({ regions: [0] }), 'region');
    const before = draftOf();
    onHit(host, region('s2', 0), 'remove');
    expect(draftOf()).toBe(before);
  });

  it('a profile of another sketch switches to it; a revolve takes its construction line as axis', () => {
    const { host } = setup();
    runCommand(revolve({ regions: [0, 1] }), 'region');
    onHit(host, region('s2', 0), 'toggle');
    expect(draftOf()).toMatchObject({ sketch: 's2', regions: [0], axis: 'l2' });
  });

  it('a loft toggles sections across sketches', () => {
    const { host } = setup();
    const loft: Feature = { id: 'fl', name: 'Loft1', type: 'loft', sections: [], ruled: false, operation: 'new' };
    runCommand(loft, 'region');
    onHit(host, region('s1', 0), 'toggle');
    onHit(host, region('s2', 0), 'toggle');
    onHit(host, region('s1', 0), 'toggle');
    expect(draftOf()).toMatchObject({ sections: [{ sketch: 's2', region: 0 }] });
  });
});

describe('sketch curves', () => {
  it('the axis sets line and sketch and moves on to the profile', () => {
    const { host } = setup();
    runCommand(revolve({ axis: '' }), 'axis');
    onHit(host, curve('s1', 'a1'), 'toggle');
    expect(draftOf()).toMatchObject({ axis: 'a1', sketch: 's1', regions: [0] });
    expect(st().command!.pick).toBe('region');
  });

  it('a surface revolve goes back to its curves after the axis, emptied in a new sketch', () => {
    const { host } = setup();
    runCommand(revolve({ surface: true, curves: ['a1'], regions: [], axis: '' }), 'axis');
    onHit(host, curve('s2', 'l2'), 'toggle');
    expect(draftOf()).toMatchObject({ axis: 'l2', sketch: 's2', curves: [] });
    expect(st().command!.pick).toBe('curves');
  });

  it('surface curves toggle within the sketch and restart in another', () => {
    const { host } = setup();
    runCommand(revolve({ surface: true, curves: [], regions: [] }), 'curves');
    onHit(host, curve('s1', 'a1'), 'toggle');
    expect(draftOf()).toMatchObject({ sketch: 's1', curves: ['a1'] });
    onHit(host, curve('s2', 'l1'), 'remove');
    expect(draftOf()).toMatchObject({ sketch: 's1', curves: ['a1'] });
    onHit(host, curve('s2', 'l1'), 'toggle');
    expect(draftOf()).toMatchObject({ sketch: 's2', curves: ['l1'], axis: 'l2', regions: [] });
  });

  it('a sweep takes a whole 3D sketch as its path; Ctrl on it empties the path', () => {
    const { host } = setup();
    const sweep = { ...extrude(), id: 'fs', type: 'sweep', path: { sketch: 's2', geom: ['l1'] } } as unknown as Feature;
    runCommand(sweep, 'path');
    const k: Hit = { kind: 'sketch3d', sketch: 'k1', index: 0, point: [0, 0, 0] };
    onHit(host, k, 'toggle');
    expect(draftOf()).toMatchObject({ path: { sketch: 'k1', geom: [] } });
    onHit(host, k, 'remove');
    expect(draftOf()).toMatchObject({ path: { sketch: '', geom: [] } });
  });

  it('a lofted flange fills rail 1, then moves to rail 2 while that is empty', () => {
    const { host } = setup();
    const smLoft: FeatureOf<'smLoft'> = {
      id: 'fsl',
      name: 'Lofted Flange1',
      type: 'smLoft',
      path: { sketch: '', geom: [] },
      path2: { sketch: '', geom: [] },
      thickness: 1,
      flip: false,
    };
    runCommand(smLoft, 'path');
    onHit(host, curve('s1', 'a1'), 'toggle');
    expect(draftOf()).toMatchObject({ path: { sketch: 's1', geom: ['a1'] }, rail: 2 });
    onHit(host, curve('s2', 'l1'), 'toggle');
    onHit(host, curve('s2', 'l2'), 'toggle');
    expect(draftOf()).toMatchObject({
      path: { sketch: 's1', geom: ['a1'] },
      path2: { sketch: 's2', geom: ['l1', 'l2'] },
    });
  });
});

describe('edges and faces', () => {
  it('a fillet edge stored before the part grew is still recognised and a click removes it', () => {
    const { host } = setup();
    // stored 0.4 off edge 1 (x = 10)
    runCommand(fillet([{ body: 0, p: [10.4, 5, 0], d: [0, 1, 0] }]), 'edge');
    onHit(host, edgeHit(0, [5, 0, 0]), 'toggle');
    expect((draftOf() as FeatureOf<'fillet'>).edges).toHaveLength(2);
    onHit(host, edgeHit(1, [10, 5, 0]), 'toggle');
    expect((draftOf() as FeatureOf<'fillet'>).edges).toEqual([{ body: 0, p: [5, 0, 0], d: [1, 0, 0] }]);
  });

  it('a stored edge 0.6 away is another edge: the click adds', () => {
    const { host } = setup();
    runCommand(fillet([{ body: 0, p: [10.6, 5, 0] }]), 'edge');
    onHit(host, edgeHit(1, [10, 5, 0]), 'toggle');
    expect((draftOf() as FeatureOf<'fillet'>).edges).toHaveLength(2);
  });

  it('a flange takes the edge as its reference', () => {
    const { host } = setup();
    runCommand({ id: 'fg', name: 'Flange1', type: 'smFlange', edge: null, angle: 90, length: 10 }, 'edge');
    onHit(host, edgeHit(2, [5, 10, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ edge: { body: 0, p: [5, 10, 0], d: [-1, 0, 0] } });
  });

  it('a body move keeps its translation on the same body and resets it on another', () => {
    const { host } = setup();
    runCommand(moveBody({ body: 0, translate: [5, 0, 0] }), 'face');
    onHit(host, faceHit([1, 1, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ body: 0, translate: [5, 0, 0] });
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ body: 1, translate: [0, 0, 0] });
  });

  it('stitch takes surface bodies only', () => {
    const { host } = setup();
    useStore.setState({
      result: {
        features: [],
        meshes: [],
        bodies: [
          { volume: 1, area: 1, cog: [], bbox: [] },
          { volume: 0, area: 1, cog: [], bbox: [], surface: true },
        ],
      },
    });
    runCommand({ id: 'fst', name: 'Stitch1', type: 'stitch', bodies: [] }, 'face');
    onHit(host, faceHit([1, 1, 0]), 'toggle');
    expect(st().message).toEqual({ text: MSG_SOLID_STITCH, level: 'error' });
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ bodies: [1] });
  });

  it('a draft toggles faces found again on the same body', () => {
    const { host } = setup();
    runCommand(draftFeature({ faces: [{ body: 0, p: [2, 2, 0.3] }] }), 'face');
    onHit(host, faceHit([7, 7, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ faces: [] });
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ faces: [{ body: 1, p: [5, 0, 4], d: [0, 0, 1] }] });
  });

  it('the fixed plane of a draft comes from a face, then the faces are picked', () => {
    const { host } = setup();
    runCommand(draftFeature(), 'fixedPlane');
    onHit(host, faceHit([2, 3, 0], [0, 0, -1]), 'toggle');
    expect(draftOf()).toMatchObject({ fixedOrigin: [2, 3, 0], fixedNormal: [0, 0, -1], pull: [0, 0, -1] });
    expect(st().command!.pick).toBe('face');
  });
});

describe('holes', () => {
  it('a second face with another normal starts a new set of positions', () => {
    const { host } = setup();
    runCommand(hole({ sketch: 's1' }), 'facePoint');
    onHit(host, faceHit([1, 1, 0]), 'toggle');
    onHit(host, faceHit([2, 2, 0]), 'toggle');
    expect(draftOf()).toMatchObject({
      positions: [
        [1, 1, 0],
        [2, 2, 0],
      ],
      normal: [0, 0, 1],
      body: 0,
    });
    expect((draftOf() as FeatureOf<'hole'>).sketch).toBeUndefined();
    onHit(host, faceHit([10, 3, 3], [1, 0, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ positions: [[10, 3, 3]], normal: [1, 0, 0] });
  });

  it('a round face is refused', () => {
    const { host } = setup();
    runCommand(hole(), 'facePoint');
    onHit(host, shaftHit, 'toggle');
    expect(st().message).toEqual({ text: MSG_HOLE_FACE, level: 'error' });
    expect(draftOf()).toMatchObject({ positions: [] });
  });
});

describe('threads', () => {
  it.each<[string, 'mm' | 'in', Partial<FeatureOf<'thread'>>, string]>([
    ['an M10 shaft in a millimetre document', 'mm', {}, 'M10x1.5-6g'],
    ['the same shaft in an inch document', 'in', {}, '3/8-16 UNC-2A'],
    ["the draft's own standard wins", 'in', { standard: 'iso' }, 'M10x1.5-6g'],
  ])('%s', (_n, units, patch, designation) => {
    const { host } = setup();
    useStore.setState({ units });
    runCommand(thread(patch), 'cylinder');
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ body: 1, radius: 5, length: 20, external: true, designation });
  });

  it('a flat face is refused', () => {
    const { host } = setup();
    runCommand(thread(), 'cylinder');
    onHit(host, faceHit([1, 1, 0]), 'toggle');
    expect(st().message).toEqual({ text: MSG_CYLINDER, level: 'error' });
    expect(draftOf()).toMatchObject({ radius: 0 });
  });
});

describe('points', () => {
  const point = (p: V3): Hit => ({ kind: 'point', point: p });

  it('a 3D sketch appends, recording each change', () => {
    const { host } = setup();
    runCommand(sketch3d([[0, 0, 0]]), 'point3d');
    onHit(host, point([1, 2, 3]), 'toggle');
    expect(draftOf()).toMatchObject({
      points: [
        [0, 0, 0],
        [1, 2, 3],
      ],
    });
    expect(st().command!.hist).toHaveLength(1);
  });

  it('a three-point work plane: refuses three points in line, makes the plane, then starts over', () => {
    const { host } = setup();
    runCommand(workPlane({ method: '3points', offset: 2 }), 'point3d');
    for (const p of [
      [0, 0, 0],
      [10, 0, 0],
      [20, 0, 0],
    ] as V3[])
      onHit(host, point(p), 'toggle');
    expect(st().message).toEqual({ text: MSG_IN_LINE, level: 'error' });
    expect(draftOf()).toMatchObject({
      pts: [
        [0, 0, 0],
        [10, 0, 0],
      ],
    });
    onHit(host, point([0, 10, 0]), 'toggle');
    const wp = draftOf() as FeatureOf<'workPlane'>;
    expect(wp.pts).toHaveLength(3);
    expect(wp.base).toEqual({ origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] });
    expect(wp.plane.origin).toEqual([0, 0, 2]);
    onHit(host, point([5, 5, 5]), 'toggle');
    expect(draftOf()).toMatchObject({ pts: [[5, 5, 5]] });
  });
});

describe('work axes', () => {
  const point = (p: V3): Hit => ({ kind: 'point', point: p });

  it('a point, then a plane: the normal through the point', () => {
    const { host } = setup();
    runCommand(workAxis(), 'axisRef');
    onHit(host, point([3, 3, 3]), 'toggle');
    expect(draftOf()).toMatchObject({ refs: [{ kind: 'point', p: [3, 3, 3] }], origin: [0, 0, 0] });
    onHit(host, planeHit(YZ), 'toggle');
    expect(draftOf()).toMatchObject({ origin: [3, 3, 3], dir: [1, 0, 0] });
  });

  it('a plane, then a line: the line alone; a third pick after two starts over', () => {
    const { host } = setup();
    runCommand(workAxis(), 'axisRef');
    onHit(host, planeHit(XY), 'toggle');
    onHit(host, edgeHit(1, [10, 5, 0]), 'toggle');
    expect(draftOf()).toMatchObject({
      refs: [{ kind: 'line', what: 'on the edge' }],
      origin: [10, 0, 0],
      dir: [0, 1, 0],
    });
    onHit(host, point([1, 1, 1]), 'toggle');
    expect(draftOf()).toMatchObject({ refs: [{ kind: 'point', p: [1, 1, 1] }] });
    onHit(host, point([1, 1, 4]), 'toggle');
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ refs: [{ kind: 'line', what: 'axis of the round face' }], dir: [0, 0, 1] });
  });

  it('refuses what makes no axis, and two clicks on one point', () => {
    const { host } = setup();
    runCommand(workAxis(), 'axisRef');
    onHit(host, region('s1', 0), 'toggle');
    expect(st().message?.text).toBe(MSG_AXIS_PICK);
    onHit(host, point([1, 1, 1]), 'toggle');
    onHit(host, point([1, 1, 1]), 'toggle');
    expect(st().message?.text).toBe('Both clicks are on the same point - pick another point');
    expect(draftOf()).toMatchObject({ refs: [{ kind: 'point' }] });
  });

  it('a circular pattern turns about a round face, a flat face or an edge', () => {
    const { host } = setup();
    const pattern: Feature = {
      id: 'pc',
      name: 'P',
      type: 'patternCirc',
      body: 0,
      features: [],
      origin: [9, 9, 9],
      axis: [1, 0, 0],
      count: 4,
      angle: 360,
    };
    runCommand(pattern, 'axisRef');
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ origin: [0, 0, 0], axis: [0, 0, 1] });
    onHit(host, faceHit([2, 2, 0], [0, 0, -1]), 'toggle');
    expect(draftOf()).toMatchObject({ origin: [2, 2, 0], axis: [0, 0, -1] });
    onHit(host, edgeHit(1, [10, 5, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ origin: [10, 0, 0], axis: [0, 1, 0] });
  });
});

describe('planes', () => {
  it('a mirror takes a face with its body, or a plane', () => {
    const { host } = setup();
    const mirror: Feature = {
      id: 'fmi',
      name: 'Mirror1',
      type: 'mirror',
      body: 3,
      origin: [0, 0, 0],
      normal: [1, 0, 0],
      merge: true,
      features: [],
    };
    runCommand(mirror, 'plane');
    onHit(host, faceHit([2, 2, 0]), 'toggle');
    expect(draftOf()).toMatchObject({ origin: [2, 2, 0], normal: [0, 0, 1], body: 0 });
    onHit(host, shaftHit, 'toggle');
    expect(draftOf()).toMatchObject({ origin: [2, 2, 0] });
  });

  it('a work plane on a face follows the face and keeps its offset', () => {
    const { host } = setup();
    runCommand(workPlane({ offset: 3 }), 'plane');
    onHit(host, faceHit([2, 2, 0]), 'toggle');
    expect(draftOf()).toMatchObject({
      base: { origin: [2, 2, 0], normal: [0, 0, 1] },
      baseSrc: { el: 'face', body: 0, p: [2, 2, 0], d: [0, 0, 1] },
      plane: { origin: [2, 2, 3], normal: [0, 0, 1] },
    });
  });

  it('an edge in the base turns the work plane to an angle plane, keeping the angle', () => {
    const { host } = setup();
    runCommand(workPlane({ offset: 3, angle: 90 }), 'plane');
    onHit(host, edgeHit(0, [5, 0, 0]), 'toggle');
    const wp = draftOf() as FeatureOf<'workPlane'>;
    expect(wp).toMatchObject({ method: 'angle', angle: 90, offset: 0, axis: { origin: [0, 0, 0], dir: [1, 0, 0] } });
    expect(wp.axisSrc).toEqual({ el: 'edge', body: 0, p: [5, 0, 0], d: [1, 0, 0] });
    wp.plane.normal.forEach((v, i) => expect(Math.abs(v)).toBeCloseTo([0, 1, 0][i], 9));
  });

  it('an angle plane refuses a base off its line, a line off its base and a line-less pick', () => {
    const { host } = setup();
    const axis = { origin: [0, 0, 0] as V3, dir: [1, 0, 0] as V3 };
    runCommand(workPlane({ method: 'angle', axis, angle: 30 }), 'plane');
    onHit(host, faceHit([2, 2, 5]), 'toggle');
    expect(st().message?.text).toBe(MSG_BASE_OFF_LINE);
    runCommand(workPlane(), 'plane');
    onHit(
      host,
      { kind: 'workAxis', sketch: 'ax', point: [0, 0, 0], axis: { origin: [0, 0, 0], dir: [0, 0, 1] } },
      'toggle',
    );
    expect(st().message?.text).toBe(HINGE_MESSAGE);
    onHit(host, { kind: 'sketch3d', sketch: 'k1', index: 0, point: [0, 0, 0], label: 'vertex:0' }, 'toggle');
    expect(st().message?.text).toBe(MSG_HINGE_PICK);
    expect(draftOf()).toMatchObject({ base: XY, plane: XY });
  });

  it('a split takes origin and normal', () => {
    const { host } = setup();
    runCommand(
      { id: 'fsp', name: 'Split1', type: 'split', body: 0, origin: [0, 0, 0], normal: [1, 0, 0], keep: 'both' },
      'plane',
    );
    onHit(host, planeHit({ origin: [0, 4, 0], xDir: [1, 0, 0], normal: [0, 1, 0] }), 'toggle');
    expect(draftOf()).toMatchObject({ origin: [0, 4, 0], normal: [0, 1, 0] });
  });
});

describe('picks refined before the click', () => {
  it('a 3D sketch takes a point in space where nothing was hit', () => {
    const { host, scene } = setup();
    runCommand(sketch3d([[0, 0, 4]]), 'point3d');
    scene.ray = { origin: [3.2, 6.7, 50], dir: [0, 0, -1] };
    clickPick(host, { x: 100, y: 100 }, 'toggle');
    expect(draftOf()).toMatchObject({
      points: [
        [0, 0, 4],
        [3, 7, 4],
      ],
    });
  });

  it('a work point snaps to a corner; a work axis takes a corner as a point', () => {
    const { host, scene } = setup();
    scene.snap = [10, 10, 0];
    runCommand({ id: 'fp', name: 'Work Point1', type: 'workPoint', point: [0, 0, 0] }, 'point3d');
    expect(refineHit(host, { x: 0, y: 0 }, faceHit([9.5, 9.5, 0]))).toMatchObject({ kind: 'face', point: [10, 10, 0] });
    runCommand(workAxis(), 'axisRef');
    expect(refineHit(host, { x: 0, y: 0 }, faceHit([9.5, 9.5, 0]))).toEqual({ kind: 'point', point: [10, 10, 0] });
  });

  it('a click on nothing in a command changes nothing', () => {
    const { host } = setup();
    runCommand(extrude(), 'region');
    const before = st().command;
    clickPick(host, { x: 1, y: 1 }, 'toggle');
    expect(st().command).toBe(before);
  });
});
