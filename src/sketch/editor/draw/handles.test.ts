import { describe, expect, it } from 'vitest';
import type { SketchData } from '../../../model/types';
import { shownHandles } from './handles';

const spline: SketchData = {
  points: [
    { id: 'a', x: 0, y: 0 },
    { id: 'b', x: 10, y: 5 },
    { id: 'c', x: 20, y: 0 },
  ],
  entities: [{ id: 's', kind: 'spline', pts: ['a', 'b', 'c'], tangents: [null, [3, 0], null] }],
  constraints: [],
};

describe('spline tangent handles', () => {
  it.each([
    ['nothing selected', [], 0],
    ['the spline selected', ['s'], 3],
    ['one of its fit points selected', ['b'], 3],
  ])('with %s shows %i handles', (_, sel, n) => {
    expect(shownHandles(spline, new Set(sel))).toHaveLength(n);
  });

  it('a set handle runs along its derivative, mirrored through the fit point', () => {
    const [, mid] = shownHandles(spline, new Set(['s']));
    expect(mid.set).toBe(true);
    // the handle is a third of the derivative times the chord to the next fit point
    const h = Math.hypot(10, 5);
    expect(mid.ends[0][0]).toBeCloseTo(10 + h, 9);
    expect(mid.ends[0][1]).toBeCloseTo(5, 9);
    expect(mid.ends[1][0]).toBeCloseTo(10 - h, 9);
    expect(shownHandles(spline, new Set(['s']))[0].set).toBe(false);
  });
});
