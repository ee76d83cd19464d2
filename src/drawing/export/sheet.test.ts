// The sheet's primitives: frame and title block, dimension numbers, hatching and notes.
import { describe, expect, it } from 'vitest';
import type { DrawingSheet, V2 } from '../../model/types';
import { hatchLoops, joinLoops } from './hatch';
import type { Prim } from './prims';
import { buildSheet, fmt } from './sheet';

const ctx = { unit: 'mm' as const, projection: 'first' as const };
const sheet = (patch: Partial<DrawingSheet> = {}): DrawingSheet => ({
  id: 's',
  name: 'Sheet:1',
  paper: 'A3',
  landscape: true,
  views: [],
  dims: [],
  notes: [],
  title: { title: '', drawnBy: '', material: '', partNo: '', scale: '1:1', date: '', company: 'Vimrek' },
  ...patch,
});
const texts = (p: Prim[]) => p.filter((q) => q.t === 'text').map((q) => (q.t === 'text' ? q.text : ''));

describe('buildSheet', () => {
  it('draws the A3 border and title block where ISO puts them', () => {
    const [border, block] = buildSheet(sheet(), {}, ctx);
    expect(border).toMatchObject({
      pts: [
        [20, 10],
        [410, 10],
        [410, 287],
        [20, 287],
      ],
      closed: true,
      layer: 'FRAME',
    });
    expect(block).toMatchObject({
      pts: [
        [230, 251],
        [410, 251],
        [410, 287],
        [230, 287],
      ],
      closed: true,
    });
  });

  it('writes "Untitled" for an empty title and the sheet number with its size', () => {
    const t = texts(buildSheet(sheet({ name: 'Sheet:2', paper: 'A1' }), {}, ctx));
    expect(t).toContain('Untitled');
    expect(t).toContain('2 · A1');
  });

  it('measures a horizontal dimension along x only, extension lines 1 mm off the points', () => {
    const view = {
      id: 'v',
      name: 'Front',
      kind: 'base' as const,
      dir: [0, 0, 1] as [number, number, number],
      xdir: [1, 0, 0] as [number, number, number],
      x: 100,
      y: 100,
      scale: 2,
      hidden: false,
    };
    const dims = [{ id: 'd', view: 'v', a: [0, 0] as V2, b: [10, 5] as V2, kind: 'horizontal' as const, offset: -20 }];
    const prims = buildSheet(sheet({ views: [view], dims }), {}, ctx).filter((p) => p.layer === 'DIM');
    expect(texts(prims)).toEqual(['10']);
    const ext = prims.filter((p) => p.t === 'pl' && !p.closed && p.pts[0][0] === p.pts[1][0]);
    expect(ext.map((p) => (p.t === 'pl' ? p.pts[0] : null))).toEqual([
      [100, 99],
      [120, 89],
    ]);
  });
});

describe('fmt', () => {
  it.each([
    [25.4, 'in', '1.000'],
    [6.35, 'in', '.250'],
    [-12.7, 'in', '-.500'],
    [12.346, 'mm', '12.35'],
    [12.0, 'mm', '12'],
  ] as const)('%s mm in %s reads %s', (v, unit, text) => expect(fmt(v, unit)).toBe(text));
});

describe('hatching', () => {
  it('joins pieces whose ends lie within 0.05 into one loop', () => {
    const loops = joinLoops([
      [
        [0, 0],
        [10, 0],
      ],
      [
        [10.03, 0.02],
        [10, 10],
        [0, 10],
      ],
      [
        [0, 0.04],
        [0, 10],
      ],
    ]);
    expect(loops).toHaveLength(1);
    expect(loops[0]).toHaveLength(5);
  });

  it('hatches a square at 45° every 2.5', () => {
    const segs = hatchLoops(
      [
        [
          [0, 0],
          [10, 0],
          [10, 10],
          [0, 10],
        ],
      ],
      2.5,
    );
    for (const [a, b] of segs) expect(Math.abs(b[1] - a[1])).toBeCloseTo(Math.abs(b[0] - a[0]), 9);
    // lines x − y = c: the rotated y runs over ±10/√2 in steps of 2.5
    expect(segs.length).toBe(5);
  });
});
