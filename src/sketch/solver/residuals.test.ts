import { describe, expect, it } from 'vitest';
import { CONSTRAINT_KINDS, type ConstraintKind, type SketchData, type SkConstraint } from '../../model/types';
import { buildSystem } from './system';

// One sketch where no constraint below holds: two lines, a circle and an arc, all points free but
// the origin. Each constraint kind gets refs that suit it and the number of equations it brings.
const base = (): SketchData => ({
  points: [
    { id: 'o', x: 0, y: 0, fixed: true },
    { id: 'a', x: 1, y: 2 },
    { id: 'b', x: 7, y: 3 },
    { id: 'c', x: 2, y: 9 },
    { id: 'd', x: 8, y: 11 },
    { id: 'e', x: 4, y: 5 },
    { id: 'f', x: 20, y: 20 },
    { id: 'g', x: 25, y: 21 },
    { id: 'h', x: 19, y: 26 },
  ],
  entities: [
    { id: 'L1', kind: 'line', p1: 'a', p2: 'b' },
    { id: 'L2', kind: 'line', p1: 'c', p2: 'd' },
    { id: 'C1', kind: 'circle', c: 'e', r: 3 },
    { id: 'A1', kind: 'arc', c: 'f', p1: 'g', p2: 'h' },
  ],
  constraints: [],
});

const CASES: Record<ConstraintKind, Omit<SkConstraint, 'id' | 'kind'> & { equations: number }> = {
  coincident: { refs: ['a', 'c'], equations: 2 },
  horizontal: { refs: ['L1'], equations: 1 },
  vertical: { refs: ['L1'], equations: 1 },
  parallel: { refs: ['L1', 'L2'], equations: 1 },
  perpendicular: { refs: ['L1', 'L2'], equations: 1 },
  equal: { refs: ['L1', 'C1'], equations: 1 },
  tangent: { refs: ['L1', 'C1'], equations: 1 },
  pointOnLine: { refs: ['c', 'L1'], equations: 1 },
  pointOnCircle: { refs: ['a', 'C1'], equations: 1 },
  midpoint: { refs: ['c', 'L1'], equations: 2 },
  fix: { refs: ['a'], equations: 0 },
  distance: { refs: ['a', 'c'], value: 5, equations: 1 },
  hDistance: { refs: ['a', 'c'], value: 5, equations: 1 },
  vDistance: { refs: ['a', 'c'], value: 5, equations: 1 },
  radius: { refs: ['C1'], value: 4, equations: 1 },
  diameter: { refs: ['C1'], value: 4, equations: 1 },
  angle: { refs: ['L1', 'L2'], value: 30, equations: 1 },
  collinear: { refs: ['L1', 'L2'], equations: 2 },
  concentric: { refs: ['C1', 'A1'], equations: 2 },
  symmetric: { refs: ['a', 'b', 'L2'], equations: 2 },
};

describe('constraint residuals', () => {
  it('has a case for every constraint kind', () => {
    expect(Object.keys(CASES).sort()).toEqual([...CONSTRAINT_KINDS].sort());
  });

  const unconstrained = buildSystem(base(), new Set());

  for (const kind of CONSTRAINT_KINDS) {
    it(`${kind}: equations on free variables that the sketch does not meet`, () => {
      const { equations, ...rest } = CASES[kind];
      const sketch = { ...base(), constraints: [{ id: 'k', kind, ...rest }] };
      const sys = buildSystem(sketch, new Set());
      const own = sys.eqs.slice(unconstrained.eqs.length);
      expect(own).toHaveLength(equations);
      for (const eq of own) {
        expect(eq.vars.length).toBeGreaterThan(0);
        for (const slot of eq.vars) expect(slot).toBeLessThan(sys.n);
        const value = eq.f();
        expect(Number.isFinite(value)).toBe(true);
        expect(Math.abs(value)).toBeGreaterThan(1e-6);
      }
      // "fix" works by holding its point: the point's two coordinates are no longer variables.
      if (kind === 'fix') expect(sys.n).toBe(unconstrained.n - 2);
      // A driven dimension only measures.
      const driven = buildSystem({ ...base(), constraints: [{ id: 'k', kind, ...rest, driven: true }] }, new Set());
      expect(driven.eqs).toHaveLength(unconstrained.eqs.length);
    });
  }
});
