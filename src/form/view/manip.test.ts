import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { Manip, type ManipView } from './manip';
import { applyXf, describeXf, type Xf } from './xf';

// A plain top view: looking down -Z, 2 px per mm, the origin at (400, 300).
const view: ManipView = {
  project: (p) => ({ x: 400 + 2 * p[0], y: 300 - 2 * p[1] }),
  ray: (x, y) => ({ origin: [(x - 400) / 2, (300 - y) / 2, 1000], dir: [0, 0, -1] }),
};
const AXES: [V3, V3, V3] = [
  [1, 0, 0],
  [0, 1, 0],
  [0, 0, 1],
];

function shown(): Manip {
  const m = new Manip(view);
  m.show([0, 0, 0], AXES, null);
  return m;
}

describe('Manip', () => {
  it('is 115 px across whatever the zoom', () => {
    expect(shown().unit()).toBeCloseTo(57.5, 9);
  });

  it.each([
    [400, 300, 's'],
    [400 + 57.5, 300, 'sx'],
    [400, 300 - 57.5, 'sy'],
    [400 + 2 * 0.29 * 57.5, 300 - 2 * 0.29 * 57.5, 'pxy'],
    [470, 300, 'tx'],
    [400, 300 - 100, 'ty'],
    [400 + 2 * 0.66 * 57.5 * Math.cos(1), 300 - 2 * 0.66 * 57.5 * Math.sin(1), 'rz'],
    [600, 100, null],
  ] as const)('picks at (%f, %f): %s', (x, y, want) => {
    expect(shown().pick({ x, y })).toBe(want);
  });

  it('moves along an arrow in 0.1 mm steps, 0.01 with Shift', () => {
    const m = shown();
    const press = { x: 470, y: 300 };
    const now = { x: 470.34, y: 300 };
    const coarse = m.drag('tx', press, now, false) as Extract<Xf, { kind: 't' }>;
    const fine = m.drag('tx', press, now, true) as Extract<Xf, { kind: 't' }>;
    expect(coarse.d[0]).toBeCloseTo(0.2, 12);
    expect(fine.d[0]).toBeCloseTo(0.17, 12);
    expect(coarse.d[1]).toBe(0);
  });

  it('turns a ring by the angle swept about its axis, in whole degrees', () => {
    const m = shown();
    const r = 2 * 0.66 * 57.5;
    const xf = m.drag('rz', { x: 400 + r, y: 300 }, { x: 400 + 2, y: 300 - r }, false);
    expect(xf.kind).toBe('r');
    // a quarter turn less the 1.5° the end point lies short of it, rounded to whole degrees
    if (xf.kind === 'r') expect((xf.angle * 180) / Math.PI).toBeCloseTo(88, 9);
  });

  it('doubles the selection when the centre box is dragged 150 px to the right', () => {
    const m = shown();
    const xf = m.drag('s', { x: 400, y: 300 }, { x: 550, y: 300 }, false);
    expect(xf).toEqual({ kind: 's', f: [2, 2, 2] });
    expect(applyXf(xf, [5, -3, 1], [1, 1, 1], AXES)).toEqual([9, -7, 1]);
  });
});

describe('applyXf and describeXf', () => {
  it.each([
    [{ kind: 't', d: [1, 2, 2] }, [1, 1, 1], [2, 3, 3], 'Δ 1, 2, 2  (3 mm)'],
    [{ kind: 'r', axis: [0, 0, 1], angle: Math.PI / 2 }, [2, 0, 5], [0, 2, 5], '90°'],
    [{ kind: 'r', axis: [0, 0, 2], angle: (12.34 * Math.PI) / 180 }, [0, 0, 0], [0, 0, 0], '12.3°'],
    [{ kind: 's', f: [1, 1.5, 1] }, [2, 2, 2], [2, 3, 2], '× 1 / 1.5'],
    [{ kind: 's', f: [0.5, 0.5, 0.5] }, [2, 2, 2], [1, 1, 1], '× 0.5'],
  ] as [Xf, V3, V3, string][])('%j', (xf, p, want, text) => {
    const got = applyXf(xf, p, [0, 0, 0], AXES);
    got.forEach((x, i) => expect(x).toBeCloseTo(want[i], 12));
    expect(describeXf(xf, 'mm')).toBe(text);
  });
});
