// Typing into a dimension's value box: a new dimension with an expression, changing an old one,
// circular references refused with the dimension's name, unsolvable values refused, and the
// tracking distance from the last shape.
import { describe, expect, it } from 'vitest';
import type { SketchData, SkConstraint, V2 } from '../../model/types';
import { circle, con, line, pt, sk } from '../fixtures';
import { constrain, dynSpec } from './dyn';
import { editDimensionValue, placeDimension } from './edit';
import { measure } from './measure';
import { prepareDims } from './prepare';
import { trackingDims } from './tracking';

let n = 0;
const mk = (prefix: string) => `${prefix}${n++}`;

// two free lines; L1 carries d0 = 40
const twoLines = (): SketchData =>
  sk(
    { a: [0, 0], b: [40, 0], c: [0, 10], d: [30, 10] },
    [line('L1', 'a', 'b'), line('L2', 'c', 'd')],
    [con('distance', ['L1'], { value: 40, name: 'd0', id: 'k0' })],
  );

const commit = (s: SketchData) => {
  const r = prepareDims(s);
  if (!r.ok) throw new Error('prepare failed');
  return r.sketch;
};

describe('dimension value boxes', () => {
  it('"d0*2" on a new dimension is stored as its expression and follows d0 on the next commit', () => {
    const placed = placeDimension(twoLines(), { id: 'k1', kind: 'distance', refs: ['L2'] }, 'd0*2', 'mm');
    if (!placed.ok) throw new Error(placed.error);
    let s = commit(placed.sketch);
    const d1 = s.constraints.find((c) => c.id === 'k1')!;
    expect(d1).toMatchObject({ name: 'd1', expr: 'd0*2', value: 80 });
    expect(measure(s, d1)).toBeCloseTo(80, 6);

    const edited = editDimensionValue(s, 'k0', '25', 'mm');
    if (!edited.ok) throw new Error(edited.error);
    s = edited.sketch;
    expect(s.constraints.find((c) => c.id === 'k1')!.value).toBe(50);
    expect(
      measure(
        s,
        s.constraints.find((c) => c.id === 'k1')!,
      ),
    ).toBeCloseTo(50, 6);
  });

  it('making d0 refer to the dimension that refers to it fails as circular and changes nothing', () => {
    const placed = placeDimension(twoLines(), { id: 'k1', kind: 'distance', refs: ['L2'] }, 'd0*2', 'mm');
    const s = commit((placed as { sketch: SketchData }).sketch);
    const r = editDimensionValue(s, 'k0', 'd1/2', 'mm');
    expect(r).toEqual({ ok: false, error: 'Expression of d0 cannot be evaluated (circular reference?)' });
  });

  it('a plain value clears the expression', () => {
    const s = commit({
      ...twoLines(),
      constraints: [...twoLines().constraints, { id: 'k1', kind: 'distance', refs: ['L2'], value: 80, expr: 'd0*2' }],
    });
    const r = editDimensionValue(s, 'k1', '33', 'mm');
    expect(r.ok && r.sketch.constraints[1].expr).toBeUndefined();
    expect(r.ok && r.sketch.constraints[1].value).toBe(33);
  });

  it.each([
    ['bogus', 'Not a valid value or expression (use d0, d1 ... to reference dimensions)'],
    ['10-50', 'Enter a positive value'],
  ])('"%s" is refused with "%s"', (text, error) => {
    expect(editDimensionValue(twoLines(), 'k0', text, 'mm')).toEqual({ ok: false, error });
  });

  it('a value the sketch cannot be solved with is refused', () => {
    // the line's ends are fixed 40 apart
    const s = sk(
      { a: [0, 0, 'fixed'], b: [40, 0, 'fixed'] },
      [line('L', 'a', 'b')],
      [con('distance', ['L'], { value: 40, driven: true, id: 'k0', name: 'd0' })],
    );
    const made = { ...s, constraints: [{ ...s.constraints[0], driven: undefined }] as SkConstraint[] };
    expect(editDimensionValue(made, 'k0', '50', 'mm')).toEqual({ ok: false, error: 'Could not solve with that value' });
  });

  it('an inch document stores a typed expression with its unit', () => {
    const r = placeDimension(twoLines(), { id: 'k1', kind: 'distance', refs: ['L2'] }, '1 1/4 + 0', 'in');
    expect(r.ok && r.sketch.constraints.at(-1)).toMatchObject({ expr: '1 1/4 + 0', exprUnit: 'in', value: 31.75 });
  });
});

describe('tracking from the last shape', () => {
  it('"80" before a circle centre places it 80 from the last centre and dimensions that distance', () => {
    const ref: V2 = [10, 10];
    const cursor: V2 = [60, 11]; // within 3° of the x axis
    const p = constrain({ kind: 'track', ref }, cursor, { tlen: 80 });
    expect(p).toEqual([90, 10]);
    expect(dynSpec({ kind: 'track', ref }, cursor).map((b) => b.key)).toEqual(['tlen', 'tang']);
    const s = sk({ c1: ref, c2: p }, [circle('C1', 'c1', 5), circle('C2', 'c2', 5)]);
    const out = trackingDims(s, 'c1', ['c2'], p, 80, mk);
    expect(out.constraints.map((c) => [c.kind, c.refs, c.value])).toEqual([
      ['distance', ['c1', 'c2'], 80],
      ['horizontal', ['c1', 'c2'], undefined],
    ]);
    expect(pt(out, 'c2')).toEqual([90, 10]);
  });

  it('off the axes the distance goes alone', () => {
    const p = constrain({ kind: 'track', ref: [0, 0] }, [30, 40], { tlen: 10 });
    expect(p[0]).toBeCloseTo(6, 12);
    const s = sk({ c1: [0, 0], c2: p }, [circle('C1', 'c1', 1), circle('C2', 'c2', 1)]);
    expect(trackingDims(s, 'c1', ['c2'], p, 10, mk).constraints.map((c) => c.kind)).toEqual(['distance']);
  });
});
