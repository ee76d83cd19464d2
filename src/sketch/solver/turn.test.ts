import { describe, expect, it } from 'vitest';
import type { SketchData } from '../../model/types';
import { con, line, moveSketch, pt, sk } from '../fixtures';
import { solve } from './index';

/** Sine and cosine of the angle between lines a→m and m→b. */
const angle = (s: SketchData): { sin: number; cos: number } => {
  const [ax, ay] = pt(s, 'a');
  const [mx, my] = pt(s, 'm');
  const [bx, by] = pt(s, 'b');
  const u = [mx - ax, my - ay];
  const w = [bx - mx, by - my];
  const l = Math.hypot(u[0], u[1]) * Math.hypot(w[0], w[1]);
  return { sin: (u[0] * w[1] - u[1] * w[0]) / l, cos: (u[0] * w[0] + u[1] * w[1]) / l };
};

const cases = [
  { kind: 'parallel' as const, how: 'at exactly 90°', a: [10, 0], b: [0, 10] },
  { kind: 'parallel' as const, how: 'at exactly −90°', a: [10, 0], b: [0, -10] },
  { kind: 'perpendicular' as const, how: 'exactly parallel', a: [-10, 0], b: [10, 0] },
  { kind: 'perpendicular' as const, how: 'exactly antiparallel', a: [10, 0], b: [20, 0] },
];

describe('relations started where their slope used to vanish', () => {
  for (const deg of [0, 30]) {
    for (const c of cases) {
      it(`${c.kind} on lines ${c.how} about a fixed corner turns the free lines (sketch turned ${deg}°)`, () => {
        const base = sk(
          { a: c.a as [number, number], m: [0, 0, 'fixed'], b: c.b as [number, number] },
          [line('l1', 'a', 'm'), line('l2', 'm', 'b')],
          [con(c.kind, ['l1', 'l2'])],
        );
        const r = solve(moveSketch(base, { dx: 3, dy: -4, deg }));
        expect(r.ok).toBe(true);
        const { sin, cos } = angle(r.sketch);
        if (c.kind === 'parallel') expect(Math.abs(sin)).toBeLessThan(1e-6);
        else expect(Math.abs(cos)).toBeLessThan(1e-6);
        expect(r.dof).toBe(3);
      });
    }
  }
});
