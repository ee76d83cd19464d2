// Every command kind's table through the one dispatch: the default draft in a millimetre and an
// inch document, the pick mode it starts and edits with, the start checks in their order, and the
// picks a draft still lacks.
import { describe, expect, it } from 'vitest';
import { missingPick } from '../store/effective';
import type { RebuildResult } from '../report';
import type { CommandKind } from '../session';
import { emptySketch, type Feature, type FeatureOf, type GeomOut, type SheetStyle } from '../types';
import { COMMAND_KINDS, PICK_OF, defaultDraft, editPick, startRefusal, type DraftContext } from '.';

const geom: GeomOut[] = [
  { id: 'l1', k: 'line', a: [0, 0], b: [10, 0] },
  { id: 'l2', k: 'line', a: [0, 0], b: [0, 10], construction: true },
  { id: 'p1', k: 'point', a: [1, 1] },
  { id: 'p2', k: 'point', a: [2, 2] },
];
const sketch: FeatureOf<'sketch'> = {
  id: 's1',
  name: 'Sketch1',
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: emptySketch(),
  geom,
  regions: [{ loops: [] }],
};
const sheet: SheetStyle = { thickness: 1.2, bendRadius: 0.8, kFactor: 0.4 };
const bodies = (n: number): RebuildResult => ({
  features: [],
  bodies: Array.from({ length: n }, () => ({ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1] })),
  meshes: [],
});
const ctx = (over: Partial<DraftContext> = {}): DraftContext => ({
  features: [sketch],
  selection: [],
  result: bodies(1),
  sheet,
  ...over,
});

type Row = [CommandKind, pick: string, needs: 'body' | 'sketch' | 'both' | '-', mm: object, inch?: object];

// the numbers each kind starts with, and where an inch document starts elsewhere
const ROWS: Row[] = [
  ['sketch3d', 'point3d', '-', { points: [] }],
  [
    'extrude',
    'region',
    'sketch',
    { sketch: 's1', regions: [0], distance: 10, distance2: 10, direction: 'one', operation: 'join' },
    { distance: 9.525, distance2: 9.525 },
  ],
  ['revolve', 'region', 'sketch', { sketch: 's1', regions: [0], axis: 'l2', angle: 360, reverse: false }],
  ['loft', 'region', '-', { sections: [], ruled: false, operation: 'join' }],
  ['sweep', 'region', 'sketch', { sketch: 's1', regions: [0], path: { sketch: '', geom: [] } }],
  ['patch', 'region', '-', { sketch: 's1', regions: [0] }],
  ['stitch', 'face', 'body', { bodies: [], tolerance: 0.01 }, { tolerance: 0.01 }],
  ['pipe', 'path', '-', { diameter: 20, thickness: 2 }, { diameter: 20.6375, thickness: 1.5875 }],
  ['coil', 'region', 'sketch', { axis: 'l2', pitch: 10, turns: 5 }, { pitch: 9.525, turns: 5 }],
  ['rib', 'path', 'both', { body: 0, path: { sketch: 's1', geom: [] }, thickness: 3 }, { thickness: 3.175 }],
  ['emboss', 'region', 'both', { regions: [0], depth: 1, body: 0 }, { depth: 1.5875 }],
  ['fillet', 'edge', 'body', { edges: [], radius: 2 }, { radius: 1.5875 }],
  ['chamfer', 'edge', 'body', { edges: [], distance: 1 }, { distance: 1.5875 }],
  ['shell', 'face', 'body', { faces: [], thickness: 2 }, { thickness: 1.5875 }],
  ['draft', 'face', 'body', { pull: [0, 1, 0], angle: 3, fixedOrigin: [0, 0, 0], fixedNormal: [0, 1, 0] }],
  [
    'thread',
    'cylinder',
    'body',
    { axis: [0, 0, 1], pitch: 1.25, length: 10, external: true, modeled: false, designation: '' },
    { standard: 'ansi', pitch: 1.27, length: 9.525 },
  ],
  ['split', 'plane', 'body', { body: 0, normal: [1, 0, 0], keep: 'both' }],
  ['combine', 'none', 'body', { base: 0, tools: [1], operation: 'join', keepTools: false }],
  ['moveBody', 'face', 'body', { body: 0, translate: [0, 0, 0], rotateAxis: [0, 0, 1], angle: 0, copy: false }],
  ['thicken', 'face', 'body', { faces: [], distance: 2, mode: 'face' }, { distance: 1.5875 }],
  ['deleteFace', 'face', 'body', { faces: [] }],
  [
    'hole',
    'facePoint',
    'body',
    { sketch: 's1', diameter: 6.6, depth: 10, cbDiameter: 11, cbDepth: 6.4, csDiameter: 13, csAngle: 90 },
    { diameter: 6.7564, depth: 12.7, cbDiameter: 11.1252, cbDepth: 6.35, csDiameter: 13.4874, csAngle: 82 },
  ],
  ['mirror', 'plane', 'body', { features: [], body: 0, normal: [1, 0, 0], merge: true }],
  [
    'patternRect',
    'none',
    'body',
    { dir1: [1, 0, 0], dir2: [0, 0, 1], count1: 3, spacing1: 20, count2: 1, spacing2: 20 },
    { spacing1: 20.6375, spacing2: 20.6375 },
  ],
  ['patternCirc', 'axisRef', 'body', { axis: [0, 0, 1], count: 6, angle: 360 }],
  ['patternSketch', 'none', 'body', { sketch: 's1', features: [] }],
  [
    'smFace',
    'region',
    'sketch',
    { regions: [0], thickness: 1.2, bendRadius: 0.8, kFactor: 0.4 },
    { thickness: 1.2, bendRadius: 0.8 },
  ],
  ['smFlange', 'edge', 'body', { edge: null, angle: 90, length: 20 }, { length: 20 }],
  ['smContour', 'path', 'sketch', { width: 50, thickness: 1.2 }, { width: 50, thickness: 1.2 }],
  ['smLoft', 'path', 'sketch', { thickness: 1.2, rail: 1, flip: false }],
  ['smCut', 'region', 'both', { sketch: 's1', regions: [0] }],
  ['workPlane', 'plane', '-', { offset: 20, plane: { origin: [0, 20, 0] } }, { offset: 20 }],
  ['workAxis', 'axisRef', '-', { origin: [0, 0, 0], dir: [0, 0, 1] }],
  ['workPoint', 'point3d', '-', { point: [0, 0, 0] }],
  ['ucs', 'none', '-', { xDir: [1, 0, 0], yDir: [0, 1, 0] }],
];

const close = (v: object) =>
  JSON.parse(JSON.stringify(v), (_k, x) => (typeof x === 'number' ? expect.closeTo(x, 9) : x)) as object;

describe('default drafts', () => {
  it('has one row per command kind', () => {
    expect(ROWS.map((r) => r[0]).sort()).toEqual([...COMMAND_KINDS].sort());
    expect(COMMAND_KINDS).toHaveLength(35);
  });

  it.each(ROWS)('%s starts picking "%s" with its numbers in mm and in inches', (kind, pick, _needs, mm, inch) => {
    const made = defaultDraft(kind, ctx(), 'mm');
    expect(made.pick).toBe(pick);
    expect(made.draft).toMatchObject({ type: kind, ...close(mm) });
    expect(made.draft.id).toMatch(/^f/);
    const inInches = defaultDraft(kind, ctx(), 'in').draft;
    expect(inInches).toMatchObject(close(inch ?? mm));
  });

  it('names a new feature over the active features only', () => {
    const first = defaultDraft('extrude', ctx(), 'mm').draft;
    expect(first.name).toBe('Extrusion1');
    expect(defaultDraft('extrude', ctx({ features: [sketch, first] }), 'mm').draft.name).toBe('Extrusion2');
    expect(defaultDraft('draft', ctx(), 'mm').draft.name).toBe('FaceDraft1');
    expect(defaultDraft('thicken', ctx(), 'mm').draft.name).toBe('Thicken/Offset1');
  });

  it('makes a new shape "new" while the part has no body', () => {
    for (const kind of ['extrude', 'revolve', 'loft', 'sweep', 'pipe', 'coil'] as const)
      expect(defaultDraft(kind, ctx({ result: null }), 'mm').draft).toMatchObject({ operation: 'new' });
  });
});

describe('defaults that follow the part and the selection', () => {
  const extrude = (id: string, s = 's1'): Feature => ({
    ...defaultDraft('extrude', ctx(), 'mm').draft,
    id,
    sketch: s,
  });
  const sideSketch: FeatureOf<'sketch'> = {
    ...sketch,
    id: 's2',
    plane: { origin: [0, 0, 0], xDir: [0, 0, 1], normal: [1, 0, 0] },
    regions: [{ loops: [] }, { loops: [], island: true }, { loops: [] }],
  };

  it('patterns and mirrors copy the latest unsuppressed solid and lay their rows across its sketch', () => {
    const features = [sketch, sideSketch, extrude('e1'), extrude('e2', 's2'), { ...extrude('e3'), suppressed: true }];
    const c = ctx({ features });
    expect(defaultDraft('mirror', c, 'mm').draft).toMatchObject({ features: ['e2'] });
    expect(defaultDraft('patternRect', c, 'mm').draft).toMatchObject({
      features: ['e2'],
      dir1: [0, 1, 0],
      dir2: [0, 0, 1],
    });
    expect(defaultDraft('patternCirc', c, 'mm').draft).toMatchObject({ axis: [1, 0, 0] });
  });

  it('takes the selection where the kind takes it', () => {
    const c = ctx({
      features: [sketch, sideSketch],
      result: bodies(2),
      selection: [
        { kind: 'edge', body: 1, index: 4, point: [1, 2, 3] },
        { kind: 'face', body: 1, index: 2, point: [0, 5, 0], normal: [0, 1, 0] },
        { kind: 'region', sketch: 's2', index: 2 },
      ],
    });
    expect(defaultDraft('fillet', c, 'mm').draft).toMatchObject({ edges: [{ body: 1, p: [1, 2, 3] }] });
    expect(defaultDraft('shell', c, 'mm').draft).toMatchObject({ faces: [{ body: 1, p: [0, 5, 0] }] });
    expect(defaultDraft('extrude', c, 'mm').draft).toMatchObject({ sketch: 's2', regions: [2] });
    expect(defaultDraft('hole', c, 'mm').draft).toMatchObject({ body: 1, positions: [[0, 5, 0]], normal: [0, 1, 0] });
    expect(defaultDraft('hole', c, 'mm').draft).not.toHaveProperty('sketch');
    expect(defaultDraft('moveBody', c, 'mm').draft).toMatchObject({ body: 1 });
    // the flange keeps the picked edge's body
    expect(defaultDraft('smFlange', c, 'mm').draft).toMatchObject({ edge: { body: 1, p: [1, 2, 3] } });
    expect(defaultDraft('workPlane', c, 'mm').draft).toMatchObject({ base: { normal: [0, 1, 0] }, offset: 20 });
    // emboss and sheet-metal cuts skip island regions; a sheet-metal face takes the first region only
    expect(defaultDraft('emboss', c, 'mm').draft).toMatchObject({ sketch: 's2', regions: [0, 2] });
    expect(defaultDraft('smCut', c, 'mm').draft).toMatchObject({ regions: [0, 2] });
    expect(defaultDraft('smFace', c, 'mm').draft).toMatchObject({ regions: [0] });
    // a sketch with several regions preselects none of them for a revolution
    expect(defaultDraft('revolve', c, 'mm').draft).toMatchObject({ sketch: 's2', regions: [] });
  });

  it('stitches only the selected surface bodies, once each', () => {
    const result = bodies(3);
    result.bodies[0].surface = true;
    result.bodies[2].surface = true;
    const face = (body: number) => ({ kind: 'face' as const, body, index: body, point: [0, 0, 0] as [0, 0, 0] });
    const c = ctx({ result, selection: [face(0), face(1), face(2), { ...face(2), index: 7 }] });
    expect(defaultDraft('stitch', c, 'mm').draft).toMatchObject({ bodies: [0, 2] });
  });

  it('drills a new hole at the points of a sketch no hole uses yet', () => {
    const used = { ...defaultDraft('hole', ctx(), 'mm').draft, id: 'h1', sketch: 's1' } as Feature;
    expect(defaultDraft('hole', ctx({ features: [sketch, used] }), 'mm').draft).toMatchObject({
      normal: [0, 0, 1],
      positions: [],
    });
    expect(defaultDraft('hole', ctx({ features: [sketch, used] }), 'mm').draft).not.toHaveProperty('sketch');
  });
});

describe('start checks', () => {
  it.each(ROWS)('%s', (kind, _pick, needs) => {
    const none = startRefusal(kind, ctx({ features: [], result: null }));
    const noSketch = startRefusal(kind, ctx({ features: [] }));
    const noBody = startRefusal(kind, ctx({ result: bodies(0) }));
    expect(none).toBe(
      needs === 'body' || needs === 'both'
        ? 'Create a solid body first'
        : needs === 'sketch'
          ? 'Create a sketch first'
          : null,
    );
    expect(noSketch).toBe(needs === 'sketch' || needs === 'both' ? 'Create a sketch first' : null);
    expect(noBody).toBe(needs === 'body' || needs === 'both' ? 'Create a solid body first' : null);
    expect(startRefusal(kind, ctx())).toBeNull();
  });
});

describe('edit pick modes', () => {
  it('starts editing each kind with the pick mode a new command of that kind starts with', () => {
    // a body move's bodies and a circular pattern's axis are picked once, as they are made; a 3D
    // sketch is edited by moving its points
    const otherwise: Partial<Record<CommandKind, string>> = {
      moveBody: 'none',
      patternCirc: 'none',
      sketch3d: 'edit3d',
    };
    const wrong = COMMAND_KINDS.flatMap((kind) => {
      const { draft, pick } = defaultDraft(kind, ctx(), 'mm');
      const want = otherwise[kind] ?? pick;
      return editPick(draft) === want ? [] : [`${kind}: ${editPick(draft)}, not ${want}`];
    });
    expect(wrong).toEqual([]);
    // 29 kinds pick something when edited, each with a pick mode of its own command
    expect(Object.keys(PICK_OF)).toHaveLength(29);
    for (const [kind, mode] of Object.entries(PICK_OF)) expect(mode, kind).not.toBe('none');
  });

  it('edits surfaces by their curves, 3D sketches by moving points and three-point planes by their points', () => {
    const d = (kind: CommandKind, patch: object = {}) =>
      ({ ...defaultDraft(kind, ctx(), 'mm').draft, ...patch }) as Feature;
    expect(editPick(d('extrude', { surface: true }))).toBe('curves');
    expect(editPick(d('sweep', { surface: true }))).toBe('curves');
    expect(editPick(d('loft', { surface: true }))).toBe('region');
    expect(editPick(d('sketch3d'))).toBe('edit3d');
    expect(editPick(d('workPlane', { method: '3points' }))).toBe('point3d');
    expect(editPick(d('workPlane', { method: 'angle' }))).toBe('plane');
    expect(editPick(d('patternRect'))).toBe('none');
    expect(editPick(d('moveBody'))).toBe('none');
    expect(editPick(sketch)).toBe('none');
  });
});

describe('missing picks', () => {
  const d = (kind: CommandKind, patch: object) => ({ ...defaultDraft(kind, ctx(), 'mm').draft, ...patch }) as Feature;
  it.each([
    ['a profile kind without a region', d('coil', { regions: [] }), 'Click a profile first'],
    ['a solid extrusion without a region', d('extrude', { regions: [] }), 'Click a profile first'],
    ['a sheet-metal cut without a region', d('smCut', { regions: [] }), 'Click a profile first'],
    [
      'a surface without a sketch',
      d('revolve', { surface: true, sketch: '', regions: [] }),
      'Click the sketch curves to use',
    ],
    [
      'a surface with a sketch, a path and no curves',
      d('sweep', { surface: true, regions: [], curves: [], path: { sketch: 's1', geom: ['l1'] } }),
      null,
    ],
    ['a sweep as it opens, without its path', d('sweep', {}), 'Click the path curves'],
    ['a loft as it opens', d('loft', {}), 'Click at least two profiles in loft order'],
    ['a patch without a region', d('patch', { regions: [] }), 'Click the closed profile(s) to fill'],
    ['a stitch of one body', d('stitch', { bodies: [3] }), 'Click at least two surface bodies'],
    ['a 3D sketch of one point', d('sketch3d', { points: [[0, 0, 0]] }), 'Add at least two points'],
    ['a fillet without edges', d('fillet', {}), null],
  ])('%s', (_name, draft, message) => {
    expect(missingPick(draft)).toBe(message);
  });
});
