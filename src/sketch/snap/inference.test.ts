// Inference while drawing lines: horizontal and vertical within 3 degrees, and tangents to
// circles at the line's end or start.
import { describe, expect, it } from 'vitest';
import type { V2 } from '../../model/types';
import { arc, circle, con, line, sk } from '../fixtures';
import { inferHV, lineTangent, snapAngleToAxis } from './inference';

const at = (deg: number, len = 50): V2 => [
  len * Math.cos((deg * Math.PI) / 180),
  len * Math.sin((deg * Math.PI) / 180),
];

describe('inferHV', () => {
  it.each([
    [2, 'horizontal'],
    [-2, 'horizontal'],
    [178, 'horizontal'],
    [92, 'vertical'],
    [268, 'vertical'],
    [4, null],
    [86, null],
    [45, null],
  ] as [number, string | null][])('a line at %s° from the start → %s', (deg, kind) => {
    const a: V2 = [3, 4];
    const c = at(deg);
    const r = inferHV(a, [a[0] + c[0], a[1] + c[1]]);
    if (kind === null) return expect(r).toBeNull();
    expect(r!.kind).toBe(kind);
    // exactly on the direction: the other coordinate is the start's, bit for bit
    if (kind === 'horizontal') expect(r!.p[1]).toBe(a[1]);
    else expect(r!.p[0]).toBe(a[0]);
  });

  it('typed-length directions move onto the axes within 3 degrees only', () => {
    expect(snapAngleToAxis(92)).toBe(90);
    expect(snapAngleToAxis(358)).toBe(0);
    expect(snapAngleToAxis(94)).toBe(94);
  });
});

describe('lineTangent', () => {
  const T = 1;
  it('ends a line from outside a circle at the tangent point nearer the cursor', () => {
    const s = sk({ a: [-20, 0], c: [0, 0] }, [circle('C', 'c', 5)]);
    // touch points of the tangents from (-20, 0): x = -r²/d = -1.25, y = ±4.84
    const r = lineTangent(s, 'a', [-1.3, 4.5], T, 1.3);
    expect(r).toMatchObject({ ent: 'C', atEnd: true });
    expect(r!.p[0]).toBeCloseTo(-1.25, 9);
    expect(r!.p[1]).toBeCloseTo(Math.sqrt(25 - 1.25 * 1.25), 9);
    // the cursor on the far side of the circle is no tangent
    expect(lineTangent(s, 'a', [4.9, 0.5], T, 1.3)).toBeNull();
  });

  it('starts a line along the tangent of an arc it leaves from', () => {
    const s = sk({ c: [0, 0], p: [5, 0], q: [0, 5] }, [arc('A', 'c', 'p', 'q')]);
    // leaving (5, 0) nearly straight down: within 8 degrees of the tangent
    const r = lineTangent(s, 'p', [5.4, -10], T, 1.3);
    expect(r).toMatchObject({ ent: 'A', atEnd: false, glyph: [5, 0] });
    expect(r!.p[0]).toBeCloseTo(5, 12);
    expect(r!.p[1]).toBeCloseTo(-10, 12);
    // far off the tangent: none
    expect(lineTangent(s, 'p', [9, -10], T, 1.3)).toBeNull();
  });

  it('a point tied to a circle counts as leaving it', () => {
    const s = sk({ c: [0, 0], p: [0, 5] }, [circle('C', 'c', 5)], [con('pointOnCircle', ['p', 'C'])]);
    const r = lineTangent(s, 'p', [-12, 5.5], T, 1.3);
    expect(r?.p[1]).toBeCloseTo(5, 12);
    const free = sk({ c: [0, 0], p: [0, 5] }, [circle('C', 'c', 5), line('L', 'c', 'p')]);
    expect(lineTangent(free, 'p', [-12, 5.5], T, 1.3)).toBeNull();
  });
});
