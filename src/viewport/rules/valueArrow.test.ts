import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { Feature, PlaneDef, V3 } from '../../model/types';
import { extrude, hole, sketchOf, square } from '../testing/ruleFeatures';
import { runCommand } from '../testing/ruleKit';
import { FakeScene } from '../testing/ruleKit';
import { arrowTip, arrowValue, normalLookup, valueArrow } from './valueArrow';

const up: V3 = [0, 0, 1];
const lifted: PlaneDef = { origin: [0, 0, 5], xDir: [1, 0, 0], normal: up };
const shell = (faces: V3[]): Feature => ({
  id: 'fs',
  name: 'Shell1',
  type: 'shell',
  faces: faces.map((p) => ({ body: 0, p })),
  thickness: 2,
});
const thicken = (mode: 'face' | 'body', distance: number): Feature => ({
  id: 'ft',
  name: 'Thicken1',
  type: 'thicken',
  faces: [{ body: 0, p: [1, 1, 0] }],
  body: 0,
  distance,
  mode,
});

/** Every stored face point lies on a face looking up. */
const upward = () => up;

beforeEach(() => {
  resetStore();
  useStore.setState({ features: [sketchOf('s1', [], [square(0, 0), square(10, 4)], lifted)] });
});

describe('valueArrow', () => {
  it.each<[string, Feature, object | null, V3 | null]>([
    [
      "an extrusion: from the first profile's centre along the plane normal",
      extrude({ regions: [1, 0], distance: 8 }),
      { field: 'distance', label: 'Distance', foot: [11, 5, 5], dir: up, value: 8, k: 1 },
      [11, 5, 13],
    ],
    [
      'reversed and symmetric: the other way, tip at half the distance',
      extrude({ regions: [0], distance: 8, reverse: true, direction: 'symmetric' }),
      { foot: [1, 1, 5], dir: [-0, -0, -1], k: 0.5 },
      [1, 1, 1],
    ],
    ['through all has none', extrude({ through: true }), null, null],
    ['no profile picked has none', extrude({ regions: [] }), null, null],
    [
      'a shell: into the material from the first face',
      shell([[2, 2, 0]]),
      { field: 'thickness', label: 'Thickness', foot: [2, 2, 0], dir: [-0, -0, -1], value: 2, signed: false },
      [2, 2, -2],
    ],
    ['a shell without faces has none', shell([]), null, null],
    [
      'a face thicken: outwards, signed',
      thicken('face', -3),
      { field: 'distance', label: 'Thickness', dir: up, value: -3, signed: true },
      [1, 1, -3],
    ],
    ['a body thicken has none', thicken('body', 2), null, null],
    [
      'a hole: down from its first position',
      hole({ positions: [[4, 4, 0]], depth: 6 }),
      { field: 'depth', label: 'Depth', foot: [4, 4, 0], dir: [-0, -0, -1], value: 6 },
      [4, 4, -6],
    ],
    ['a hole through all has none', hole({ positions: [[4, 4, 0]], through: true }), null, null],
    ['a hole on sketch points (none placed) has none', hole({ sketch: 's1' }), null, null],
  ])('%s', (_n, draft, want, tip) => {
    runCommand(draft, 'none');
    const got = valueArrow(useStore.getState(), upward);
    if (!want) return expect(got).toBeNull();
    expect(got).toMatchObject(want);
    arrowTip(got!).forEach((v, i) => expect(v).toBeCloseTo(tip![i], 9));
  });

  it('has none for a face whose normal cannot be found', () => {
    runCommand(shell([[2, 2, 0]]), 'face');
    expect(valueArrow(useStore.getState(), () => null)).toBeNull();
  });
});

describe('arrowValue', () => {
  it.each<[string, boolean, number, number]>([
    ['a size keeps at least 0.01', false, 0.004, 0.01],
    ['a size cannot go negative', false, -5, 0.01],
    ['a size above the limit stays', false, 3.5, 3.5],
    ['a signed value below 0.01 keeps its sign', true, -0.004, -0.01],
    ['a signed small positive value', true, 0.002, 0.01],
    ['a signed value at zero', true, 0, 0.01],
    ['a signed large negative value stays', true, -2, -2],
  ])('%s', (_n, signed, raw, want) => {
    expect(arrowValue({ signed }, raw)).toBe(want);
  });
});

describe('normalLookup', () => {
  it('picks faces at the point on screen once per point, rounded to 3 decimals', () => {
    const scene = new FakeScene();
    scene.hitAt = (x, y) => ({ kind: 'face', point: [x, y, 0], normal: [0, 0, 1], label: 'plane' });
    const cache = new Map<string, V3>();
    const at = normalLookup(scene, cache);
    expect(at([3, 4, 0])).toEqual([0, 0, 1]);
    expect(at([3.0001, 4, 0])).toEqual([0, 0, 1]);
    expect(scene.picks).toEqual([{ x: 3, y: 4, want: { faces: true } }]);
  });

  it('asks again after a miss', () => {
    const scene = new FakeScene();
    const at = normalLookup(scene, new Map());
    expect(at([1, 1, 1])).toBeNull();
    scene.hitAt = () => ({ kind: 'face', point: [1, 1, 1], normal: [1, 0, 0] });
    expect(at([1, 1, 1])).toEqual([1, 0, 0]);
  });
});
