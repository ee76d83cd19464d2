import { describe, expect, it } from 'vitest';
import { part } from '../testing/storeFixtures';
import { activeFeatures, insertAt } from './timeline';

const list = [part(1), part(2), part(3)];
const ids = (l: { id: string }[]) => l.map((f) => f.id);

describe('activeFeatures', () => {
  it.each<[number | null, string[]]>([
    [null, ['f1', 'f2', 'f3']],
    [0, []],
    [2, ['f1', 'f2']],
  ])('with the marker at %s gives %j', (marker, want) => {
    expect(ids(activeFeatures({ features: list, marker }))).toEqual(want);
  });

  it('gives the very same list for the same features and marker', () => {
    expect(activeFeatures({ features: list, marker: null })).toBe(list);
    const a = activeFeatures({ features: list, marker: 2 });
    expect(activeFeatures({ features: list, marker: 2 })).toBe(a);
    expect(activeFeatures({ features: list, marker: 1 })).not.toBe(a);
    expect(activeFeatures({ features: [...list], marker: 2 })).not.toBe(a);
  });
});

describe('insertAt', () => {
  it.each<[number | null, string[]]>([
    [null, ['f1', 'f2', 'f3', 'f9']],
    [0, ['f9', 'f1', 'f2', 'f3']],
    [2, ['f1', 'f2', 'f9', 'f3']], // in front of the first inactive feature
  ])('with the marker at %s gives %j and leaves the list alone', (marker, want) => {
    expect(ids(insertAt(list, part(9), marker))).toEqual(want);
    expect(ids(list)).toEqual(['f1', 'f2', 'f3']);
  });
});
