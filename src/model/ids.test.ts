import { afterEach, describe, expect, it, vi } from 'vitest';
import { newId, nextName } from './ids';
import type { Feature, FeatureType } from './types';

/** Only a record's kind and name count for names; the kind's own fields are left out. */
const f = (type: FeatureType, name: string) => ({ id: name + type, name, type }) as Feature;

describe('nextName', () => {
  it.each([
    ['empty list', [], 'extrude', 'Extrusion1'],
    ['label with blanks', [], 'patternRect', 'RectangularPattern1'],
    ['label starting with a digit', [], 'sketch3d', '3DSketch1'],
    ['label with a slash', [], 'thicken', 'Thicken/Offset1'],
    ['renamed to the next number', [f('extrude', 'Extrusion2')], 'extrude', 'Extrusion3'],
    ['after the only one was deleted', [f('sketch', 'Sketch1')], 'extrude', 'Extrusion1'],
    ['a sketch bearing the name', [f('sketch', 'Extrusion1')], 'extrude', 'Extrusion2'],
    [
      'counts only its kind',
      [f('sketch', 'Sketch1'), f('sketch', 'Sketch2'), f('extrude', 'Extrusion1')],
      'extrude',
      'Extrusion2',
    ],
    ['gap left by a rename', [f('extrude', 'Extrusion1'), f('extrude', 'Boss')], 'extrude', 'Extrusion3'],
  ] as [string, Feature[], FeatureType, string][])('%s', (_, list, kind, want) => {
    expect(nextName(list, kind)).toBe(want);
  });
});

describe('newId', () => {
  afterEach(() => vi.useRealTimers());

  it('is prefix, time and counter in base 36; same millisecond differs by the counter', () => {
    vi.useFakeTimers();
    vi.setSystemTime(1_700_000_000_000);
    const time = (1_700_000_000_000).toString(36);
    const a = newId();
    const b = newId('s');
    expect(a.startsWith('f' + time)).toBe(true);
    expect(b.startsWith('s' + time)).toBe(true);
    const ca = parseInt(a.slice(1 + time.length), 36);
    const cb = parseInt(b.slice(1 + time.length), 36);
    expect(cb).toBe(ca + 1);
    expect(a).toMatch(/^f[0-9a-z]+$/);
  });
});
