// The editor's hit test: points within the tolerance, curves within 1.3 times it, and the point
// losing to a curve that is clearly nearer.
import { describe, expect, it } from 'vitest';
import type { SketchData, V2 } from '../../model/types';
import { arc, circle, line, sk } from '../fixtures';
import { hitAt } from './hit';

const s: SketchData = sk({ a: [0, 0], b: [10, 0], c: [0, 20], k: [30, 0], p: [35, 0], q: [25, 0] }, [
  line('L', 'a', 'b'),
  circle('C', 'c', 0.5),
  arc('A', 'k', 'p', 'q'),
]);

describe('hitAt', () => {
  it.each([
    ['an end point', [10.5, 0.3], { kind: 'point', id: 'b' }],
    ['a line beyond the point tolerance but within 1.3 of it', [5, 1.2], { kind: 'entity', id: 'L' }],
    ['a small circle right on its edge rather than its centre', [0.5, 20], { kind: 'entity', id: 'C' }],
    ['the centre of the small circle when the cursor is on it', [0, 20.05], { kind: 'point', id: 'c' }],
    ['an arc inside its sweep', [30, 5.2], { kind: 'entity', id: 'A' }],
    ['nothing below the arc (outside its sweep)', [30, -5.2], null],
  ] as [string, V2, object | null][])('%s', (_what, cursor, want) => {
    const h = hitAt(s, cursor, 1);
    if (want === null) expect(h).toBeNull();
    else expect(h).toMatchObject(want);
  });
});
