// Dimension names and expressions as settled on every commit: naming after the largest number,
// expressions evaluated in dependency order, strict failures naming the dimension, inch
// expressions, and the ordinary pass dropping what cannot be evaluated.
import { describe, expect, it } from 'vitest';
import type { SkConstraint } from '../../model/types';
import { con, line, sk } from '../fixtures';
import { droppedExprMessage, exprFailMessage, prepareDims } from './prepare';

// two lines with length dimensions (and an angle); the expressions vary per case
const base = (dims: Partial<SkConstraint>[]) =>
  sk(
    { a: [0, 0], b: [40, 0], c: [0, 10], d: [30, 10] },
    [line('L1', 'a', 'b'), line('L2', 'c', 'd')],
    dims.map((d, i) => con(d.kind ?? 'distance', d.refs ?? [i % 2 ? 'L2' : 'L1'], { ...d, id: `k${i}` })),
  );

const value = (s: ReturnType<typeof base>, name: string) => s.constraints.find((c) => c.name === name)?.value;

describe('prepareDims', () => {
  it('names unnamed dimensions after the largest d-number in use, in order, ignoring case', () => {
    const s = sk(
      { a: [0, 0], b: [1, 0] },
      [line('L', 'a', 'b')],
      [
        con('distance', ['L'], { value: 1 }),
        con('horizontal', ['L']),
        con('distance', ['L'], { value: 1, name: 'D3' }),
        con('radius', ['L'], { value: 1, name: 'width' }),
        con('angle', ['L'], { value: 0 }),
      ],
    );
    const r = prepareDims(s);
    expect(r.ok && r.sketch.constraints.map((c) => c.name)).toEqual(['d4', undefined, 'D3', 'width', 'd5']);
  });

  it('evaluates "d0*2" and follows a later change of d0', () => {
    const s = base([
      { name: 'd0', value: 40 },
      { name: 'd1', value: 30, expr: 'd0*2' },
    ]);
    const r = prepareDims(s);
    expect(r.ok && value(r.sketch, 'd1')).toBe(80);
    const changed = { ...s, constraints: s.constraints.map((c) => (c.name === 'd0' ? { ...c, value: 25 } : c)) };
    const r2 = prepareDims(changed, true);
    expect(r2.ok && value(r2.sketch, 'd1')).toBe(50);
  });

  it('evaluates chains in dependency order whatever the constraint order', () => {
    const s = base([
      { name: 'd2', value: 1, expr: 'D1 + 1' },
      { name: 'd1', value: 1, expr: 'd0 / 2' },
      { name: 'd0', value: 10 },
    ]);
    const r = prepareDims(s, true);
    expect(r.ok && [value(r.sketch, 'd2'), value(r.sketch, 'd1')]).toEqual([6, 5]);
  });

  it.each([
    ['a reference to itself', [{ name: 'd0', value: 5, expr: 'd0+1' }], 'd0'],
    ['an unknown name', [{ name: 'd0', value: 5, expr: 'width*2' }], 'd0'],
    [
      'a cycle: d0 made to refer to the dimension that refers to it',
      [
        { name: 'd0', value: 40, expr: 'd1/2' },
        { name: 'd1', value: 80, expr: 'd0*2' },
      ],
      'd0',
    ],
    [
      'a length that is not positive',
      [
        { name: 'd0', value: 40 },
        { name: 'd1', value: 30, expr: 'd0 - 50' },
      ],
      'd1',
    ],
    ['text that is no expression', [{ name: 'd0', value: 5, expr: '2 +* 3' }], 'd0'],
  ] as [string, Partial<SkConstraint>[], string][])('strict: %s fails naming %s', (_what, dims, name) => {
    const r = prepareDims(base(dims), true);
    expect(r).toEqual({ ok: false, failed: name });
    expect(exprFailMessage(name)).toBe(`Expression of ${name} cannot be evaluated (circular reference?)`);
  });

  it('the ordinary pass removes failing expressions, keeps the values and names what it dropped', () => {
    const s = base([
      { name: 'd0', value: 40, expr: 'd1/2' },
      { name: 'd1', value: 80, expr: 'd0*2' },
      { name: 'd2', value: 7, expr: 'd0 + 1' },
    ]);
    const r = prepareDims(s);
    if (!r.ok) throw new Error('ordinary pass failed');
    expect(r.dropped).toEqual(['d0', 'd1']);
    expect(r.sketch.constraints.slice(0, 2).map((c) => [c.expr, c.value])).toEqual([
      [undefined, 40],
      [undefined, 80],
    ]);
    // d2 depends on d0's kept value
    expect(value(r.sketch, 'd2')).toBe(41);
    expect(droppedExprMessage(r.dropped)).toContain('d0, d1');
    expect(droppedExprMessage([])).toBeNull();
  });

  it('an inch expression sees inch values and gives millimetres', () => {
    const s = base([
      { name: 'd0', value: 25.4 },
      { name: 'd1', value: 1, expr: 'd0 * 2 + 0.5', exprUnit: 'in' },
      { name: 'd2', value: 1, expr: 'd0 * 2' },
    ]);
    const r = prepareDims(s, true);
    expect(r.ok && value(r.sketch, 'd1')).toBeCloseTo(2.5 * 25.4, 12);
    expect(r.ok && value(r.sketch, 'd2')).toBeCloseTo(50.8, 12);
  });

  it('angles are not scaled by the inch unit and may be any value; driven dimensions are parameters with their measure', () => {
    const s = base([
      { name: 'd0', value: 30, kind: 'angle', refs: ['L1'] },
      { name: 'd1', value: 1, kind: 'angle', refs: ['L2'], expr: 'd0 - 45', exprUnit: 'in' },
      { name: 'd2', value: 999, driven: true, refs: ['L2'] },
      { name: 'd3', value: 1, expr: 'd2 + 1', refs: ['L1'] },
    ]);
    const r = prepareDims(s, true);
    expect(r.ok && value(r.sketch, 'd1')).toBe(-15);
    expect(r.ok && value(r.sketch, 'd3')).toBe(31);
  });
});
