import { describe, expect, it } from 'vitest';
import type { BodyMesh } from '../../model/report';
import type { Command } from '../../model/session';
import type { Feature, PlaneDef } from '../../model/types';
import type { Hit } from '../pick/types';
import {
  ghostShown,
  highlightItems,
  originPlanesShown,
  refInputs,
  runInBox,
  sketchInputs,
  workPlaneInputs,
  type InputState,
} from './sceneInputs';

const XY: PlaneDef = { origin: [0, 0, 0], normal: [0, 0, 1], xDir: [1, 0, 0] };
const region = { loops: [] } as never;
const sketch = (id: string, extra: object = {}): Feature =>
  ({
    id,
    name: id,
    type: 'sketch',
    plane: XY,
    sketch: { points: [] },
    geom: [{ id: 'g1', k: 'line' }],
    regions: [region],
    ...extra,
  }) as never;
const extrude = (id: string, sk: string, regions: number[] = [0]): Feature =>
  ({ id, name: id, type: 'extrude', sketch: sk, regions }) as never;

function state(features: Feature[], patch: Partial<InputState> = {}): InputState {
  return {
    features,
    marker: null,
    command: null,
    selection: [],
    mode: 'model',
    editSketchId: null,
    env: 'model',
    meshes: [],
    ...patch,
  };
}
const cmd = (draft: object, pick: Command['pick'], extra: object = {}): Command =>
  ({ kind: (draft as { type: string }).type, draft, pick, ...extra }) as Command;
const ids = (s: InputState) => sketchInputs(s).map((x) => x.id);

describe('which sketches show', () => {
  const doc = [sketch('s1'), extrude('e1', 's1'), sketch('s2'), sketch('s3', { hidden: false }), extrude('e3', 's3')];
  it.each([
    ['consumed sketches hide, unconsumed and shown ones stay', state(doc), ['s2', 's3']],
    ['a hidden flag hides even an unconsumed sketch', state([sketch('s1', { hidden: true })]), []],
    ['past the marker nothing consumes s1', state(doc, { marker: 1 }), ['s1']],
    ['suppressed sketches never show', state([sketch('s1', { suppressed: true })]), []],
    ['the sketch open in the editor is left out', state(doc, { mode: 'sketch', editSketchId: 's2' }), ['s3']],
    [
      'picking regions shows every sketch with profiles',
      state(doc, { command: cmd(extrude('x', 's1', []), 'region') }),
      ['s1', 's2', 's3'],
    ],
    [
      'a hole shows only its own sketch',
      state(doc, { command: cmd({ id: 'h', type: 'hole', sketch: 's1' }, 'facePoint') }),
      ['s1'],
    ],
    ['nothing in the render studio', state(doc, { env: 'render' }), []],
  ])('%s', (_name, s, want) => {
    expect(ids(s)).toEqual(want);
  });

  it('marks the draft regions of its own sketch and fills them only while picking regions', () => {
    const s = state([sketch('s1'), sketch('s2')], { command: cmd(extrude('x', 's1', [0, 2]), 'region') });
    const [a, b] = sketchInputs(s);
    expect(a).toMatchObject({ selectedRegions: [0, 2], showRegions: true, pickingProfiles: true, curvePick: null });
    expect(b.selectedRegions).toEqual([]);
    const edge = sketchInputs(state([sketch('s1')], { command: cmd({ id: 'f', type: 'fillet', edges: [] }, 'edge') }));
    expect(edge.map((x) => [x.id, x.showRegions, x.pickingProfiles])).toEqual([['s1', false, false]]);
  });

  it('shows the selected regions without a command, with regions filled at rest', () => {
    const [a] = sketchInputs(state([sketch('s1')], { selection: [{ kind: 'region', sketch: 's1', index: 1 }] }));
    expect(a).toMatchObject({ selectedRegions: [1], showRegions: true, pickingProfiles: false });
  });

  it.each([
    [
      'the axis of a revolve on its own sketch picks lines',
      { type: 'revolve', sketch: 's1', axis: '', regions: [] },
      'axis',
      's1',
      'lines',
    ],
    ['so does its region step', { type: 'revolve', sketch: 's1', axis: 'g1', regions: [] }, 'region', 's1', 'lines'],
    [
      'another sketch of a revolve picks no lines',
      { type: 'revolve', sketch: 's1', axis: '', regions: [] },
      'axis',
      's2',
      null,
    ],
    ['a work plane picking its hinge picks lines', { type: 'workPlane', plane: XY }, 'plane', 's2', 'lines'],
    ['a work axis picking references picks lines', { type: 'workAxis' }, 'axisRef', 's2', 'lines'],
    [
      'a sweep path picks curves',
      { type: 'sweep', sketch: 's1', regions: [], path: { sketch: 's2', geom: [] } },
      'path',
      's2',
      'curves',
    ],
  ] as const)('%s', (_name, draft, pick, id, kind) => {
    const s = state([sketch('s1'), sketch('s2')], { command: cmd({ id: 'd', ...draft }, pick) });
    expect(sketchInputs(s).find((x) => x.id === id)?.curvePick ?? null).toBe(kind);
  });

  it('marks the path, second rail, axis and surface curves of the draft', () => {
    const draft = {
      id: 'd',
      type: 'smLoft',
      path: { sketch: 's2', geom: ['a'] },
      path2: { sketch: 's2', geom: ['b'] },
    };
    expect(sketchInputs(state([sketch('s2')], { command: cmd(draft, 'path') }))[0].selectedCurves).toEqual(['a', 'b']);
    const rev = { id: 'r', type: 'revolve', sketch: 's1', axis: 'g1', regions: [], surface: true, curves: ['g2'] };
    expect(sketchInputs(state([sketch('s1')], { command: cmd(rev, 'curves') }))[0].selectedCurves).toEqual([
      'g1',
      'g2',
    ]);
  });
});

describe('work planes', () => {
  const wp = (id: string, extra: object = {}) =>
    ({ id, name: id, type: 'workPlane', base: XY, offset: 0, plane: XY, ...extra }) as never;
  it('draws visible unsuppressed ones, not the one edited, and the draft as selected', () => {
    const features = [wp('w1'), wp('w2', { hidden: true }), wp('w3', { suppressed: true }), wp('w4')];
    const draft = { ...(wp('w4') as object), offset: 5 };
    const s = state(features, {
      command: cmd(draft, 'plane', { editId: 'w4' }),
      selection: [{ kind: 'plane', work: 'w1' }],
    });
    expect(workPlaneInputs(s).map((w) => [w.id, w.selected])).toEqual([
      ['w1', true],
      ['w4', true],
    ]);
    expect(workPlaneInputs({ ...s, env: 'render' })).toEqual([]);
  });
});

describe('reference geometry', () => {
  const box: BodyMesh = {
    positions: new Float32Array([0, 0, 0, 40, 30, 10]),
    normals: new Float32Array(6),
    indices: new Uint32Array(0),
    triFace: new Uint32Array(0),
    faces: [],
    edges: [],
  } as unknown as BodyMesh;
  const tapped = (extra: object) =>
    ({
      id: 'h1',
      type: 'hole',
      body: 0,
      positions: [[10, 10, 10]],
      normal: [0, 0, 1],
      diameter: 8.5,
      depth: 6,
      through: false,
      tap: { major: 10, pitch: 1.5, length: 0, modeled: false },
      ...extra,
    }) as never;

  it('lists axes, points, coordinate systems and 3D sketches, skipping hidden and suppressed ones', () => {
    const features = [
      { id: 'a', type: 'workAxis', origin: [0, 0, 0], dir: [0, 0, 1] },
      { id: 'p', type: 'workPoint', point: [1, 2, 3], hidden: true },
      { id: 'u', type: 'ucs', origin: [0, 0, 0], xDir: [1, 0, 0], yDir: [0, 1, 0], suppressed: true },
      { id: 'k', type: 'sketch3d', points: [[0, 0, 0]] },
    ] as never[];
    expect(refInputs(state(features)).map((r) => [r.kind, r.id, r.selected])).toEqual([
      ['axis', 'a', false],
      ['poly', 'k', false],
    ]);
    expect(refInputs(state(features), 'k').find((r) => r.id === 'k')?.selected).toBe(true);
  });

  it('draws the draft in place of the feature it edits, as selected', () => {
    const features = [{ id: 'a', type: 'workAxis', origin: [0, 0, 0], dir: [0, 0, 1] }] as never[];
    const draft = { id: 'a', type: 'workAxis', origin: [5, 0, 0], dir: [0, 1, 0] };
    const refs = refInputs(state(features, { command: cmd(draft, 'axisRef', { editId: 'a' }) }));
    expect(refs).toEqual([{ id: 'a', kind: 'axis', origin: [5, 0, 0], dir: [0, 1, 0], selected: true }]);
  });

  it.each([
    ['a blind hole threads its depth', {}, 6],
    ['a tap length wins over the depth', { tap: { major: 10, pitch: 1.5, length: 4, modeled: false } }, 4],
    ['a through hole threads to the far side of its body', { through: true }, 10],
    ['a tap longer than the body is clipped to it', { tap: { major: 10, pitch: 1.5, length: 25, modeled: false } }, 10],
  ])('%s', (_name, extra, length) => {
    const [t] = refInputs(state([tapped(extra)], { meshes: [box] }));
    expect(t).toMatchObject({ kind: 'thread', origin: [10, 10, 10], dir: [-0, -0, -1], radius: 5 });
    expect((t as { length: number }).length).toBeCloseTo(length, 6);
  });

  it('draws no cosmetic thread for a modelled tap or a modelled thread', () => {
    const thread = {
      id: 't',
      type: 'thread',
      origin: [0, 0, 0],
      axis: [0, 0, 1],
      radius: 5,
      length: 12,
      modeled: true,
    };
    const features = [tapped({ tap: { major: 10, pitch: 1.5, modeled: true } }), thread] as never[];
    expect(refInputs(state(features, { meshes: [box] }))).toEqual([]);
    const cosmetic = refInputs(state([{ ...thread, modeled: false }] as never[]));
    expect(cosmetic).toEqual([
      { id: 't', kind: 'thread', origin: [0, 0, 0], dir: [0, 0, 1], radius: 5, length: 12, selected: false },
    ]);
  });

  it('measures how far a ray runs inside a box', () => {
    const b = { lo: [0, 0, 0], hi: [10, 10, 10] } as const;
    expect(runInBox([5, 5, 5], [0, 0, 1], b as never)).toBeCloseTo(5);
    expect(runInBox([5, 5, 20], [0, 0, 1], b as never)).toBe(0);
    expect(runInBox([5, 20, 5], [1, 0, 0], b as never)).toBe(0);
  });
});

describe('highlights, origin planes and ghosting', () => {
  const face: Hit = { kind: 'face', point: [0, 0, 0], body: 0, index: 3, label: 'plane' };
  it('highlights selected faces and edges and the hovered one, nothing in the studio', () => {
    const selection = [
      { kind: 'edge' as const, body: 0, index: 2 },
      { kind: 'region' as const, sketch: 's', index: 0 },
    ];
    expect(highlightItems({ selection, env: 'model' }, face)).toEqual([
      { kind: 'edge', body: 0, index: 2 },
      { kind: 'face', body: 0, index: 3, hover: true },
    ]);
    expect(highlightItems({ selection, env: 'render' }, face)).toEqual([]);
  });

  it.each([
    [false, false, 'model', false],
    [true, false, 'model', true],
    [false, true, 'model', true],
    [false, true, 'sheet', true],
    [true, false, 'sheet', true],
    [true, true, 'render', false],
    [true, true, 'drawing', false],
  ] as const)(
    'origin planes asked %s, picking a plane %s, in %s: %s',
    (showOriginPlanes, pickingSketchPlane, env, shown) => {
      expect(originPlanesShown({ showOriginPlanes, pickingSketchPlane, env })).toBe(shown);
    },
  );

  it('ghosts while a draft has regions or a loft has sections', () => {
    expect(ghostShown({ command: cmd(extrude('x', 's', []), 'region') })).toBe(true);
    expect(ghostShown({ command: cmd({ id: 'l', type: 'loft', sections: [] }, 'region') })).toBe(true);
    expect(ghostShown({ command: cmd({ id: 'f', type: 'fillet', edges: [] }, 'edge') })).toBe(false);
    expect(ghostShown({ command: null })).toBe(false);
  });
});
