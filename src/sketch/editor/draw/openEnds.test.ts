import { describe, expect, it } from 'vitest';
import type { SketchData, SkEntity } from '../../../model/types';
import { openEnds } from './openEnds';

/** A sketch from named points and entities. */
function sketch(pts: Record<string, [number, number]>, entities: SkEntity[]): SketchData {
  return { points: Object.entries(pts).map(([id, [x, y]]) => ({ id, x, y })), entities, constraints: [] };
}
const line = (id: string, p1: string, p2: string, construction = false): SkEntity => ({
  id,
  kind: 'line',
  p1,
  p2,
  ...(construction ? { construction } : {}),
});

describe('open ends', () => {
  it.each<[string, SketchData, number]>([
    [
      'two lines meeting at one point (an L) show none',
      sketch({ a: [0, 0], b: [10, 0], c: [10, 10] }, [line('l1', 'a', 'b'), line('l2', 'b', 'c')]),
      0,
    ],
    ['a single open line shows none', sketch({ a: [0, 0], b: [10, 0] }, [line('l1', 'a', 'b')]), 0],
    [
      'two separate lines show four',
      sketch({ a: [0, 0], b: [10, 0], c: [0, 5], d: [10, 5] }, [line('l1', 'a', 'b'), line('l2', 'c', 'd')]),
      4,
    ],
    [
      'an L and a separate line show their four free ends',
      sketch({ a: [0, 0], b: [10, 0], c: [10, 10], d: [30, 0], e: [40, 0] }, [
        line('l1', 'a', 'b'),
        line('l2', 'b', 'c'),
        line('l3', 'd', 'e'),
      ]),
      4,
    ],
    [
      'a construction line neither closes an end nor counts',
      sketch({ a: [0, 0], b: [10, 0], c: [0, 5], d: [10, 5] }, [line('l1', 'a', 'b'), line('l2', 'c', 'd', true)]),
      0,
    ],
    [
      'an end on the middle of another line or on a circle is closed',
      sketch({ a: [0, 0], b: [10, 0], m: [5, 0], n: [5, 8], c: [5, 18], x: [40, 0], y: [50, 0] }, [
        line('l1', 'a', 'b'),
        line('l2', 'm', 'n'),
        { id: 'ci', kind: 'circle', c: 'c', r: 10 },
        line('l3', 'x', 'y'),
      ]),
      4,
    ],
  ])('%s', (_, s, n) => {
    expect(openEnds(s)).toHaveLength(n);
  });

  it('marks the free ends of an arc among two pieces, not its centre', () => {
    const s = sketch({ c: [0, 0], p: [10, 0], q: [0, 10], a: [30, 0], b: [40, 0] }, [
      { id: 'ar', kind: 'arc', c: 'c', p1: 'p', p2: 'q' },
      line('l', 'a', 'b'),
    ]);
    expect(openEnds(s)).toEqual([
      [10, 0],
      [0, 10],
      [30, 0],
      [40, 0],
    ]);
  });
});
