import { describe, expect, it } from 'vitest';
import type { V2 } from '../types';
import { movePoint, turnVector, type Motion } from '../../sketch/fixtures';
import {
  closeSpline,
  derivativeFromHandle,
  handleEnd,
  isClosedSpline,
  splineDerivatives,
  splinePoles,
  splineSample,
} from './spline';

const close = (a: V2, b: V2, digits = 9): void => {
  expect(a[0]).toBeCloseTo(b[0], digits);
  expect(a[1]).toBeCloseTo(b[1], digits);
};
const sub = (a: V2, b: V2): V2 => [a[0] - b[0], a[1] - b[1]];
const len = (a: V2): number => Math.hypot(a[0], a[1]);
const cross = (a: V2, b: V2): number => a[0] * b[1] - a[1] * b[0];
/** Second derivative (per unit chord parameter) at the start and end of Bezier span s. */
const secondAt = (poles: V2[], s: number, end: boolean, h: number): V2 => {
  const [p0, c1, c2, p1] = poles.slice(3 * s, 3 * s + 4);
  const d = end ? sub(sub(p1, c2), sub(c2, c1)) : sub(sub(c2, c1), sub(c1, p0));
  return [(6 * d[0]) / (h * h), (6 * d[1]) / (h * h)];
};

const WAVE: V2[] = [
  [0, 0],
  [10, 6],
  [18, -2],
  [30, 4],
  [37, 11],
];

const motions: Motion[] = [
  { dx: 0, dy: 0, deg: 0 },
  { dx: 250, dy: -80, deg: 0 },
  { dx: -3, dy: 7, deg: 90 },
  { dx: 12, dy: 5, deg: 41 },
];

describe.each(motions)('splines moved by ($dx, $dy) turned $deg°', (m) => {
  const mv = (ps: V2[]): V2[] => ps.map((p) => movePoint(m, p));

  it('three collinear fit points give a straight spline', () => {
    const pts = mv([
      [0, 0],
      [4, 2],
      [10, 5],
    ]);
    const dir = sub(pts[2], pts[0]);
    for (const p of splinePoles(pts)) expect(Math.abs(cross(dir, sub(p, pts[0]))) / len(dir)).toBeLessThan(1e-9);
  });

  it('a free spline is C2 at its fit points and natural at its ends', () => {
    const pts = mv(WAVE);
    const poles = splinePoles(pts);
    expect(poles).toHaveLength(13);
    for (let i = 0; i < pts.length; i++) expect(poles[3 * i]).toEqual(pts[i]);
    const h = pts.slice(1).map((p, i) => len(sub(p, pts[i])));
    for (let s = 0; s + 1 < h.length; s++)
      close(secondAt(poles, s, true, h[s]), secondAt(poles, s + 1, false, h[s + 1]), 7);
    close(secondAt(poles, 0, false, h[0]), [0, 0], 9);
    close(secondAt(poles, h.length - 1, true, h[h.length - 1]), [0, 0], 9);
  });

  it('a fixed middle derivative sets the tangent there and keeps the ends natural', () => {
    const pts = mv([
      [0, 0],
      [10, 5],
      [20, 0],
    ]);
    const t = turnVector(m, [1, -1]);
    const D = splineDerivatives(pts, [null, t, null]);
    close(D[1], t);
    const poles = splinePoles(pts, [null, t, null]);
    // the handle leaves the middle point along the given derivative
    const out = sub(poles[4], poles[3]);
    expect(Math.abs(cross(out, t))).toBeLessThan(1e-9);
    const h = [len(sub(pts[1], pts[0])), len(sub(pts[2], pts[1]))];
    close(secondAt(poles, 0, false, h[0]), [0, 0], 9);
    close(secondAt(poles, 1, true, h[1]), [0, 0], 9);
  });

  it('a closed spline of four fit points is periodic', () => {
    const pts = mv([
      [0, 0],
      [10, 0],
      [5, 8],
      [0, 0],
    ]);
    expect(isClosedSpline(pts)).toBe(true);
    const D = splineDerivatives(pts);
    expect(D).toHaveLength(4);
    close(D[3], D[0]);
    const poles = splinePoles(pts);
    expect(poles[poles.length - 1]).toEqual(poles[0]);
    const h = [0, 1, 2].map((i) => len(sub(pts[i + 1], pts[i])));
    close(secondAt(poles, 2, true, h[2]), secondAt(poles, 0, false, h[0]), 7);
    // a derivative given at the last index is the first one's too
    const t = turnVector(m, [3, 4]);
    close(splineDerivatives(pts, [null, null, null, t])[0], t);
  });
});

describe('spline closure', () => {
  it.each([
    ['ends 1e-7 apart close', 1e-7, true],
    ['ends 1e-3 apart stay open', 1e-3, false],
  ])('%s', (_, gap, closed) => {
    const pts: V2[] = [
      [0, 0],
      [10, 0],
      [5, 8],
      [gap, 0],
    ];
    expect(isClosedSpline(pts)).toBe(closed);
    const poles = splinePoles(pts);
    // a closed spline is written with its last point an exact copy of its first
    expect(poles[poles.length - 1][0] === poles[0][0]).toBe(closed);
    expect(closeSpline(pts)[3][0] === 0).toBe(closed);
  });

  it('three fit points whose ends meet are not closed', () => {
    expect(
      isClosedSpline([
        [0, 0],
        [5, 5],
        [0, 0],
      ]),
    ).toBe(false);
  });
});

describe('sampling and handles', () => {
  it('7 poles sampled 12 per span give 25 points through every third pole', () => {
    const poles = splinePoles(WAVE.slice(0, 3));
    expect(poles).toHaveLength(7);
    const s = splineSample(poles, 12);
    expect(s).toHaveLength(25);
    close(s[12], poles[3]);
    close(s[24], poles[6]);
  });

  it('a handle end and its derivative are inverse, at inner and last points', () => {
    const D = splineDerivatives(WAVE);
    for (const i of [0, 2, 4]) {
      const e = handleEnd(WAVE, D, i);
      close(derivativeFromHandle(WAVE, i, e), D[i]);
    }
    // the first handle is the first inner pole
    close(handleEnd(WAVE, D, 0), splinePoles(WAVE)[1]);
  });
});
