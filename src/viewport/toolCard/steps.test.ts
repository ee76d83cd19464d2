import { describe, expect, it } from 'vitest';
import type { Command, PickMode } from '../../model/session';
import type { AxisRef, Feature } from '../../model/types';
import {
  draftFeature,
  extrude,
  fillet,
  hole,
  moveBody,
  revolve,
  sketch3d,
  sketchOf,
  workAxis,
  workPlane,
} from '../testing/ruleFeatures';
import { advancePick, activeStep, type AdvanceMemory } from './advance';
import { stepNotes } from './card';
import { commandHint } from './hints';
import { commandSteps, type StepContext } from './steps';
import { TOOL_NAME, toolIcon, toolName } from './toolNames';
import { countText } from './units';

const ctx: StepContext = { units: 'mm', features: [sketchOf('s1'), sketch3d([])] };
const steps = (draft: Feature, start: Feature = draft) => commandSteps({ draft, start }, ctx);

/** Drives the automatic advance through a sequence of drafts and pick changes, like the card's effect. */
class Card {
  memory: AdvanceMemory | null = null;
  constructor(public cmd: Pick<Command, 'draft' | 'pick' | 'start'>) {
    this.look();
  }
  look(): void {
    const next = advancePick(this.memory, this.cmd, commandSteps(this.cmd, ctx).steps);
    this.memory = next.memory;
    if (next.pick) this.cmd = { ...this.cmd, pick: next.pick };
  }
  edit(patch: Partial<Feature>): void {
    this.cmd = { ...this.cmd, draft: { ...this.cmd.draft, ...patch } as Feature };
    this.look();
  }
  setPick(pick: PickMode): void {
    this.cmd = { ...this.cmd, pick };
    this.look();
  }
}

describe('commandSteps', () => {
  it('an extrusion started on a one-profile sketch: the profile step is done and the card stays on it', () => {
    const draft = extrude({ regions: [0] });
    const s = steps(draft);
    expect(s.steps).toEqual([
      expect.objectContaining({ label: 'Click the profile(s) to extrude', pick: 'region', done: true, count: 1 }),
    ]);
    expect(s.values).toBe('Set the distance (type it or drag the arrow), taper, direction and Join / Cut / New body');
    const card = new Card({ draft, pick: 'region', start: draft });
    expect(card.cmd.pick).toBe('region');
  });

  it('a revolve shows the automatic axis until another line is picked', () => {
    const start = revolve({ axis: 'a1' });
    expect(steps(start).steps[1]).toMatchObject({
      pick: 'axis',
      done: true,
      auto: 'found a line automatically - click a centreline to change it',
    });
    expect(steps(revolve({ axis: 'a2' }), start).steps[1].auto).toBeUndefined();
    expect(steps(revolve({ axis: '' }), start).steps[1]).toMatchObject({ done: false });
  });

  it('a revolve started with its profile in moves on to its automatic axis', () => {
    const draft = revolve();
    expect(new Card({ draft, pick: 'region', start: draft }).cmd.pick).toBe('axis');
  });

  it('a fillet stays on its edge step after the first edge', () => {
    const draft = fillet();
    const card = new Card({ draft, pick: 'edge', start: draft });
    card.edit({ edges: [{ body: 0, p: [0, 0, 0] }] });
    expect(card.cmd.pick).toBe('edge');
    expect(activeStep(commandSteps(card.cmd, ctx).steps, card.cmd.pick)).toBe(-1);
  });

  it('a draft moves to the fixed plane after the first face; going back to the faces stays there', () => {
    const draft = draftFeature();
    const card = new Card({ draft, pick: 'face', start: draft });
    expect(card.cmd.pick).toBe('face');
    expect(commandSteps(card.cmd, ctx).steps[1]).toMatchObject({ done: true, auto: 'default: the ground plane' });
    card.edit({ faces: [{ body: 0, p: [1, 0, 0] }] });
    expect(card.cmd.pick).toBe('fixedPlane');
    card.setPick('face');
    card.edit({
      faces: [
        { body: 0, p: [1, 0, 0] },
        { body: 0, p: [2, 0, 0] },
      ],
    });
    expect(card.cmd.pick).toBe('face');
    card.edit({ fixedOrigin: [0, 0, 5] });
    expect(commandSteps(card.cmd, ctx).steps[1].auto).toBeUndefined();
  });

  it('a 3D sketch never leaves its point step by itself', () => {
    const draft = sketch3d([]);
    const card = new Card({ draft, pick: 'point3d', start: draft });
    card.edit({ points: [[0, 0, 0]] });
    card.edit({
      points: [
        [0, 0, 0],
        [1, 0, 0],
      ],
    });
    card.edit({
      points: [
        [0, 0, 0],
        [1, 0, 0],
        [2, 0, 0],
      ],
    });
    expect(card.cmd.pick).toBe('point3d');
    expect(commandSteps(card.cmd, ctx).steps[0]).toMatchObject({ done: true, count: 3, unit: 'points', stay: true });
  });

  it('counts one curve as "1 curve" and two as "2 curves"', () => {
    const one = steps(extrude({ surface: true, curves: ['g1'] })).steps[0];
    const two = steps(extrude({ surface: true, curves: ['g1', 'g2'] })).steps[0];
    expect(stepNotes(one)).toBe(' · 1 curve');
    expect(stepNotes(two)).toBe(' · 2 curves');
    const all = steps(extrude({ surface: true, curves: [] })).steps[0];
    expect(all).toMatchObject({ done: true, auto: 'all curves of the sketch' });
  });

  it.each<[string, number, string]>([
    ['one body', 1, ' · 1 body'],
    ['two bodies', 2, ' · 2 bodies'],
  ])('a stitch with %s', (_n, n, notes) => {
    const stitch: Feature = {
      id: 'st',
      name: 'Stitch1',
      type: 'stitch',
      bodies: Array.from({ length: n }, (_, i) => i),
    };
    const step = steps(stitch).steps[0];
    expect(stepNotes(step)).toBe(notes);
    expect(step.done).toBe(n >= 2);
  });

  it('a sweep along a 3D sketch counts one 3D sketch', () => {
    const sweep = { ...extrude(), id: 'sw', type: 'sweep', path: { sketch: 'k1', geom: [] } } as unknown as Feature;
    expect(steps(sweep).steps[1]).toMatchObject({ done: true, count: 1, unit: '3D sketch' });
  });

  it('a shell face is optional until one is picked', () => {
    const shell: Feature = { id: 'sh', name: 'Shell1', type: 'shell', faces: [], thickness: 2 };
    expect(stepNotes(steps(shell).steps[0])).toBe(' · optional');
    expect(stepNotes(steps({ ...shell, faces: [{ body: 0, p: [0, 0, 0] }] }).steps[0])).toBe(' · 1 selected');
  });

  it('a hole on the last sketch says so until centres are placed', () => {
    expect(steps(hole({ sketch: 's1' })).steps[0]).toMatchObject({
      done: true,
      auto: 'using the points of the last sketch',
    });
    expect(steps(hole({ positions: [[0, 0, 0]] })).steps[0]).toMatchObject({ done: true, count: 1, unit: 'placed' });
    expect(steps(hole()).steps[0]).toMatchObject({
      done: false,
      hint: 'Click on a flat face to place hole centres (one per click)',
    });
  });

  it('a body move: preselected body, then the drag; the fine step in the document unit', () => {
    const start = moveBody();
    expect(steps(start).steps.map((s) => [s.done, s.auto])).toEqual([
      [true, 'body 1 is preselected - click another part to change'],
      [false, undefined],
    ]);
    expect(steps(moveBody({ body: 1, translate: [2, 0, 0] }), start).steps.map((s) => [s.done, s.auto])).toEqual([
      [true, undefined],
      [true, undefined],
    ]);
    expect(commandSteps({ draft: start }, { ...ctx, units: 'in' }).values).toBe(
      'Or type the distances / rotation  ·  Shift while dragging = 0.01 in steps',
    );
  });

  it('a work axis asks for the second point and names the axis it resolves', () => {
    const p = (x: number) => ({ kind: 'point' as const, p: [x, 0, 0] as [number, number, number] });
    expect(steps(workAxis({ refs: [p(0)] })).steps[0]).toMatchObject({
      label: 'Click the 2nd point, a plane or a line',
      done: false,
    });
    const two = steps(workAxis({ refs: [p(0), p(5)], dir: [1, 0, 0] }), workAxis());
    expect(two.steps[0]).toMatchObject({
      label: 'Click two points, a point + plane, two planes, or an edge',
      done: true,
    });
    expect(two.values).toBe('Axis through 2 points');
    const plane: AxisRef = {
      kind: 'plane',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      at: [0, 0, 0],
    };
    expect(steps(workAxis({ refs: [plane] })).steps[0].done).toBe(false);
    expect(steps(workAxis({ refs: [plane] })).values).toBe('');
  });

  it.each<[string, Feature, string]>([
    [
      'a coordinate system has no inputs',
      { id: 'u', name: 'UCS1', type: 'ucs', origin: [0, 0, 0], xDir: [1, 0, 0], yDir: [0, 1, 0] },
      'Type the origin and directions',
    ],
    ['a work plane', workPlane(), 'Set the offset or angle'],
  ])('%s', (_n, draft, values) => {
    expect(steps(draft).values).toBe(values);
  });
});

describe('commandHint', () => {
  it.each<[string, Feature, PickMode, string]>([
    [
      'a loft',
      { id: 'l', name: 'Loft1', type: 'loft', sections: [], ruled: false, operation: 'new' },
      'region',
      'Click profiles in loft order  ·  Ctrl+click removes',
    ],
    [
      'a hole on a sketch',
      hole({ sketch: 's1' }),
      'facePoint',
      'Holes on the points of s1  ·  or click a planar face to place centers',
    ],
    [
      'the second of three points',
      workPlane({ method: '3points', pts: [[0, 0, 0]] }),
      'point3d',
      'Click point 2 of 3  ·  snaps to model corners (green dot)',
    ],
    [
      'three points in',
      workPlane({
        method: '3points',
        pts: [
          [0, 0, 0],
          [1, 0, 0],
          [0, 1, 0],
        ],
      }),
      'point3d',
      'Plane through the 3 points  ·  OK to finish, or click again to start over',
    ],
    [
      'a split plane',
      { id: 'sp', name: 'Split1', type: 'split', body: 0, origin: [0, 0, 0], normal: [1, 0, 0], keep: 'both' },
      'plane',
      'Click a plane or planar face to split with',
    ],
    ['the fixed plane', draftFeature(), 'fixedPlane', 'Click the fixed (neutral) plane or face'],
  ])('%s', (_n, draft, pick, hint) => {
    expect(commandHint({ draft, pick }, ctx)).toBe(hint);
  });

  it('names the selected 3D sketch point with the fine step of the unit', () => {
    const hint = commandHint(
      {
        draft: sketch3d([
          [0, 0, 0],
          [1, 1, 1],
        ]),
        pick: 'edit3d',
        sel: 1,
      },
      { ...ctx, units: 'in' },
    );
    expect(hint).toBe(
      'P2: drag an arrow to move along X / Y / Z, or a square to move in that plane (Shift = 0.01 in)  ·  click another point, or OK to finish',
    );
  });
});

describe('tool names', () => {
  it.each([
    ['rect3', '3-Point Rectangle', 'rect'],
    ['circleTangent', 'Tangent Circle', 'circle'],
    ['smooth', 'Smooth (G2)', 'smooth'],
    ['skMirror', 'Mirror', 'mirror'],
    ['coincident', 'Coincident', 'coincident'],
  ])('%s is "%s" with the icon %s', (tool, name, icon) => {
    expect(toolName(tool)).toBe(name);
    expect(toolIcon(tool)).toBe(icon);
  });

  it('names 36 tools', () => {
    expect(Object.keys(TOOL_NAME)).toHaveLength(36);
  });
});

describe('countText', () => {
  it.each<[number, Parameters<typeof countText>[1], string]>([
    [1, 'bodies', '1 body'],
    [3, 'bodies', '3 bodies'],
    [1, 'sections', '1 section'],
    [1, '3D sketch', '1 3D sketch'],
    [1, 'placed', '1 placed'],
    [1, undefined, '1 selected'],
  ])('%i %s', (n, unit, text) => {
    expect(countText(n, unit)).toBe(text);
  });
});
