// The Dimension and Driven Dim. tools without a view: what picks make, over-constraining
// dimensions kept as driven, values typed into a dimension's box, labels and glyphs.
// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { CONSTRAINT_KINDS, DIMENSION_KINDS, type SkConstraint, type V2 } from '../../model/types';
import { ICON_ART, makeGlyphIcon } from './icons';
import { arc, circle, con, line, sk } from '../fixtures';
import { addDimension, toggleDriven } from './add';
import { dimDrawing, dimLabelText, dimTooltip, linFrame } from './draw';
import { glyphPlaces, glyphTooltip } from './glyphs';
import { makeLabel, setLabel } from './labels';
import { measure } from './measure';
import { MSG } from './messages';
import { existingDim, firstDimPick, pairKindAt, placeOffset, secondDimPick } from './pick';
import { evalDimText } from './value';

const rad = (d: number) => (d * Math.PI) / 180;
// L1 along x; L2 parallel above it; L3 at 30° from L1's start
const lines = () =>
  sk(
    {
      a: [0, 0],
      b: [10, 0],
      c: [2, 7],
      d: [12, 7],
      e: [0, 0.0001],
      f: [10 * Math.cos(rad(30)), 10 * Math.sin(rad(30))],
      g: [3, 20],
      k: [0, 20],
    },
    [line('L1', 'a', 'b'), line('L2', 'c', 'd'), line('L3', 'e', 'f'), circle('C', 'g', 4), arc('A', 'k', 'b', 'a')],
  );

describe('Dimension tool picks', () => {
  it.each([
    ['circle', 'C', null, { kind: 'diameter', refs: ['C'] }],
    ['arc', 'A', null, { kind: 'radius', refs: ['A'] }],
    ['line then nothing', 'L1', null, { kind: 'distance', refs: ['L1'] }],
    ['line then itself', 'L1', 'L1', { kind: 'distance', refs: ['L1'] }],
    ['two parallel lines', 'L1', 'L2', { kind: 'distance', refs: ['c', 'L1'] }],
    ['two lines at 30°', 'L1', 'L3', { kind: 'angle', refs: ['L1', 'L3'], s: 1 }],
    ['two lines at -30°', 'L3', 'L1', { kind: 'angle', refs: ['L3', 'L1'], s: -1 }],
    ['point and line', 'c', 'L1', { kind: 'distance', refs: ['c', 'L1'] }],
    ['line and point', 'L1', 'c', { kind: 'distance', refs: ['c', 'L1'] }],
    ['two points', 'a', 'd', { kind: 'distance', refs: ['a', 'd'], pair: true }],
    ['point and circle: to its centre', 'a', 'C', { kind: 'distance', refs: ['a', 'g'], pair: true }],
    ['circle centre and the circle (the same point: start over)', 'g', 'C', null],
    ['line and circle (start over)', 'L1', 'C', null],
  ] as [string, string, string | null, object | null][])('%s', (_what, first, second, want) => {
    const s = lines();
    const f = firstDimPick(s, first);
    if (second === null && f !== 'hold' && f) expect(f.plan).toEqual(want);
    else expect(secondDimPick(s, first, second)).toEqual(want);
  });

  it('measures the dimensions the picks make', () => {
    const s = lines();
    const angle = { id: 'x', ...secondDimPick(s, 'L1', 'L3')! } as SkConstraint;
    expect(measure(s, angle)).toBeCloseTo(30, 2);
    const par = { id: 'y', ...secondDimPick(s, 'L1', 'L2')! } as SkConstraint;
    expect(measure(s, par)).toBeCloseTo(7, 12);
    expect(measure(s, { id: 'z', kind: 'diameter', refs: ['C'] })).toBe(8);
  });

  it('an existing driving dimension of the same kind is opened instead (radius counts as diameter)', () => {
    const s = sk({ g: [0, 0] }, [circle('C', 'g', 4)], [con('radius', ['C'], { value: 4, id: 'r0' })]);
    expect(existingDim(s, { kind: 'diameter', refs: ['C'] })).toBe('r0');
    expect(existingDim(s, { kind: 'distance', refs: ['C'] })).toBeNull();
    const pair = sk({ p: [0, 0], q: [1, 1] }, [], [con('distance', ['p', 'q'], { value: 1, id: 'd0' })]);
    expect(existingDim(pair, { kind: 'distance', refs: ['p', 'q'], pair: true })).toBeNull();
  });

  it.each([
    [[5, -3], 'hDistance', 1],
    [[-3, 2], 'vDistance', 1],
    [[-3, -3], 'distance', undefined],
  ] as [V2, string, number | undefined][])('a point pair with the cursor at %j becomes %s', (cursor, kind, s) => {
    const sketch = sk({ p: [0, 0], q: [10, 6] }, []);
    expect(pairKindAt(sketch, ['p', 'q'], cursor)).toEqual(s ? { kind, s } : { kind });
  });

  it('a point pair on one vertical becomes a vertical distance with the sign of the pair', () => {
    expect(pairKindAt(sk({ p: [0, 6], q: [0, 0] }, []), ['p', 'q'], [9, 9])).toEqual({ kind: 'vDistance', s: -1 });
  });

  it('a linear offset is measured along the frame normal, which points up', () => {
    const s = lines();
    const c: SkConstraint = { id: 'x', kind: 'distance', refs: ['L1'], value: 10 };
    expect(linFrame(s, c)).toMatchObject({ u: [1, 0], n: [-0, 1] });
    expect(placeOffset(s, c, [4, -5])).toEqual([-5, 0]);
    const d = dimDrawing(s, { ...c, off: [-5, 0] }, 0.1)!;
    expect(d.label).toEqual([5, -5]);
    expect(d.arrows).toHaveLength(2);
  });
});

describe('dimension drawing', () => {
  it.each([
    ['long: arrows inside pointing out', 10, 10, [0, 10]],
    ['short: the line runs past both ends, arrows outside pointing in', 1, 1 + 2 * 2.4, [1, 0]],
  ] as [string, number, number, V2][])('%s', (_what, len, lineLen, tips) => {
    const s = sk({ a: [0, 0], b: [len, 0] }, [line('L', 'a', 'b')]);
    const d = dimDrawing(s, { id: 'x', kind: 'distance', refs: ['L'], value: len }, 0.1)!;
    const dimLine = d.lines.at(-1)!;
    expect(Math.abs(dimLine[1][0] - dimLine[0][0])).toBeCloseTo(lineLen, 9);
    expect(dimLine[0][1]).toBeCloseTo(2.2, 9); // 22 pixels above
    expect(d.arrows.map((a) => a[0][0])).toEqual([0, len]);
    // an arrow points out when its base lies inside the span
    const base = (a: [V2, V2, V2]) => (a[1][0] + a[2][0]) / 2;
    expect(base(d.arrows[0]) > 0).toBe(tips[0] === 0);
    expect(d.label).toEqual([len / 2, 2.2]);
  });

  it('a diameter spans the circle through its centre with an arrow at each side and a leader to a label outside', () => {
    const s = sk({ c: [0, 0] }, [circle('C', 'c', 5)]);
    const d = dimDrawing(s, { id: 'x', kind: 'diameter', refs: ['C'], value: 10, off: [20, 0] }, 0.1)!;
    expect(d.label).toEqual([20, 0]);
    expect(d.lines).toEqual([
      [
        [-5, 0],
        [5, 0],
      ],
      [
        [5, 0],
        [20, 0],
      ],
    ]);
    expect(d.arrows).toHaveLength(2);
  });
});

describe('adding and driving dimensions', () => {
  const fixedLine = () =>
    sk({ a: [0, 0], b: [10, 0] }, [line('L', 'a', 'b')], [con('distance', ['L'], { value: 10, id: 'd0', name: 'd0' })]);

  it('a dimension that would over-constrain is placed as driven with the message', () => {
    const r = addDimension(fixedLine(), {
      id: 'd1',
      kind: 'distance',
      refs: ['L'],
      value: 20,
      name: 'd1',
      expr: 'd0*2',
    });
    expect(r.info).toBe('Dimension would over-constrain the sketch - placed as driven (reference)');
    const c = r.sketch.constraints.at(-1)!;
    expect(c).toMatchObject({ driven: true, value: 10 });
    expect(c.name).toBeUndefined();
    expect(c.expr).toBeUndefined();
    expect(dimLabelText(r.sketch, c, 'mm')).toBe('(10)');
  });

  it('a redundant dimension of the same value is driven too', () => {
    const r = addDimension(fixedLine(), { id: 'd1', kind: 'distance', refs: ['a', 'b'], value: 10 });
    expect(r.info).toBe(MSG.overConstrained);
    expect(r.sketch.constraints.at(-1)!.driven).toBe(true);
  });

  it('a dimension that fits is solved in', () => {
    const s = sk({ a: [0, 0], b: [10, 0] }, [line('L', 'a', 'b')]);
    const r = addDimension(s, { id: 'd0', kind: 'distance', refs: ['L'], value: 40 });
    expect(r.info).toBeUndefined();
    expect(measure(r.sketch, r.sketch.constraints[0])).toBeCloseTo(40, 6);
  });

  it('Driven Dim.: driven stores the measure; driving again is refused when it over-constrains', () => {
    const s = {
      ...fixedLine(),
      constraints: [
        ...fixedLine().constraints,
        { id: 'd1', kind: 'distance', refs: ['L'], value: 10, driven: true } as SkConstraint,
      ],
    };
    expect(toggleDriven(s, 'd1')).toEqual({ ok: false, error: 'Making it driving over-constrains the sketch' });
    const r = toggleDriven(s, 'd0');
    expect(r.ok && r.sketch.constraints[0]).toMatchObject({ driven: true, value: 10 });
  });
});

describe('values typed into a dimension box', () => {
  const s = sk(
    { a: [0, 0], b: [10, 0] },
    [line('L', 'a', 'b')],
    [con('distance', ['L'], { value: 50.8, id: 'k', name: 'd0' })],
  );
  it.each([
    ['40', false, 'mm', { ok: true, value: 40 }],
    ['d0*2', false, 'mm', { ok: true, value: 101.6, expr: 'd0*2' }],
    ['d0*2', false, 'in', { ok: true, value: 101.6, expr: 'd0*2', exprUnit: 'in' }],
    ['1,5', false, 'in', { ok: true, value: 38.1 }],
    ['45', true, 'in', { ok: true, value: 45 }],
    ['d9+1', false, 'mm', { ok: false, error: MSG.badValue }],
    ['-4', false, 'mm', { ok: false, error: 'Enter a positive value' }],
    ['0', false, 'mm', { ok: false, error: 'Enter a positive value' }],
    [
      'abc(',
      true,
      'mm',
      { ok: false, error: 'Not a valid value or expression (use d0, d1 ... to reference dimensions)' },
    ],
  ] as [string, boolean, 'mm' | 'in', object][])('%s (angle %s, %s)', (text, angle, unit, want) => {
    const r = evalDimText(text, angle, s, unit);
    if (r.ok && 'value' in want) expect(r.value).toBeCloseTo(want.value as number, 9);
    expect({ ...r, value: undefined }).toEqual({ ...want, value: undefined });
  });
});

describe('labels', () => {
  it.each([
    [{ kind: 'diameter', refs: ['C'], value: 8 }, 'Ø8', 'd3 = 8 mm - click to edit'],
    [{ kind: 'radius', refs: ['C'], value: 4 }, 'R4', 'd3 = 4 mm - click to edit'],
    [{ kind: 'angle', refs: ['L'], value: 12.34567 }, '12.346°', 'd3 = 12.346° - click to edit'],
    [{ kind: 'distance', refs: ['L'], value: 20, expr: 'd0*2' }, 'fx: 20', 'd3 = d0*2 - click to edit'],
    [{ kind: 'distance', refs: ['L'], value: 5, driven: true }, '(10)', 'd3 = 10 mm (driven)'],
  ] as [Partial<SkConstraint>, string, string][])('%j', (c, text, tip) => {
    const s = sk({ a: [0, 0], b: [10, 0], g: [0, 0] }, [line('L', 'a', 'b'), circle('C', 'g', 4)]);
    const k = { id: 'x', name: 'd3', ...c } as SkConstraint;
    expect(dimLabelText(s, k, 'mm')).toBe(text);
    expect(dimTooltip(s, k, 'mm')).toBe(tip);
  });

  it('names, expressions and texts are shown as text, never as markup', () => {
    const evil = '<img src=x onerror="window.__pwned=1">d0 & <b>';
    const el = makeLabel(document, { text: evil, title: `${evil} - click to edit`, className: 'dim' });
    expect(el.textContent).toBe(evil);
    expect(el.children).toHaveLength(0);
    expect(el.querySelector('img')).toBeNull();
    expect(el.title).toBe(`${evil} - click to edit`);
    setLabel(el, { text: '<i>x</i>' });
    expect(el.children).toHaveLength(0);
    expect(el.getAttribute('title')).toBeNull();
  });
});

describe('constraint glyphs', () => {
  it('line up at their anchor and repeat at a second line; dimensions have none', () => {
    const s = sk(
      { a: [0, 0], b: [10, 0], c: [0, 5], d: [10, 5] },
      [line('L1', 'a', 'b'), line('L2', 'c', 'd')],
      [
        con('horizontal', ['L1']),
        con('parallel', ['L1', 'L2']),
        con('distance', ['L1'], { value: 10 }),
        con('coincident', ['a', 'o']),
      ],
    );
    const g = glyphPlaces(s);
    expect(g.map((x) => [x.kind, x.at, x.px])).toEqual([
      ['horizontal', [5, 0], [12, 12]],
      ['parallel', [5, 0], [33, 12]],
      ['parallel', [5, 5], [12, 12]],
      ['coincident', [0, 0], [12, 12]],
    ]);
    expect(glyphTooltip('pointOnLine')).toBe('Point On Line constraint');
  });

  it('every relation that shows a glyph has a drawing, and its icon is built without markup', () => {
    const kinds = CONSTRAINT_KINDS.filter((k) => !DIMENSION_KINDS.includes(k));
    for (const k of kinds) {
      const art = ICON_ART[k];
      expect(art, k).toBeDefined();
      const el = makeGlyphIcon(document, k);
      expect(el.title).toBe(glyphTooltip(k));
      expect(el.querySelectorAll('polyline, circle').length, k).toBeGreaterThan(0);
    }
  });
});
