import { describe, expect, it } from 'vitest';
import type { Feature } from '../model/types';
import { indexUnder, kindTint, markerRequest, shownPosition } from './TimelineModel';

const features = ['a', 'b', 'c'].map((id) => ({ id, name: id, type: 'extrude' }) as Feature);

describe('the marker position', () => {
  it.each<[number | null, number | null, number]>([
    [null, null, 3], // nothing rolled back: after the last item
    [null, 1, 1],
    [2, 1, 2], // a drag shows where it is, not where the marker was
    [0, null, 0],
  ])('dragged %s with the marker at %s shows at %s', (dragged, marker, want) => {
    expect(shownPosition(dragged, marker, 3)).toBe(want);
  });

  // three items 30 px wide with 4 px gaps from x = 100: middles at 115, 149, 183
  const middles = [115, 149, 183];
  it.each<[number, number]>([
    [50, 0],
    [114, 0],
    [115, 1], // exactly on a middle: that item is not right of the pointer
    [130, 1],
    [160, 2],
    [183, 3],
    [400, 3], // past the last item: no rollback
  ])('a pointer at x = %s drops at index %s', (x, want) => {
    expect(indexUnder(x, middles)).toBe(want);
  });

  it('drops at 0 on an empty strip', () => {
    expect(indexUnder(10, [])).toBe(0);
  });

  it.each<[number, string, string | undefined]>([
    [0, 'timeline.markerHere', 'a'],
    [2, 'timeline.markerHere', 'c'],
    [3, 'timeline.end', undefined],
    [7, 'timeline.end', undefined],
  ])('putting the marker at %s runs %s', (m, id, feature) => {
    expect(markerRequest(m, features)).toEqual({ id, ctx: feature ? { feature } : {} });
  });

  it.each([
    ['sketch', 'info'],
    ['workPlane', 'warn'],
    ['sketch3d', 'accent'],
    ['extrude', 'accent'],
  ] as const)('draws a %s in the %s colour', (type, tint) => {
    expect(kindTint(type)).toBe(tint);
  });
});
