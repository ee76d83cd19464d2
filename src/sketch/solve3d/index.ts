// The 3D sketch solver: places the points of a 3D sketch so that fixed points, axis directions,
// lengths and parallel, perpendicular and equal-length relations hold, moving as little as it
// must (damped minimal-norm Gauss-Newton steps), and counts the degrees of freedom left.
import type { C3, V3 } from '../../model/types';
import { DIRECTIONAL, inRange, residuals3, segLength } from './residuals';
import { gaussJordan, rank } from './linear';

export { segLength } from './residuals';
export { autoConstrain3d } from './auto';

export interface Solve3Result {
  ok: boolean;
  points: V3[];
  dof: number;
}

const STOP = 1e-20;
const OK = 1e-12;
const STEP = 1e-7;
/** A segment shorter than this has no direction. */
const ZERO_LENGTH = 1e-9;

/**
 * Solves the points under the constraints. Points named by a "fix" and the indices in `held`
 * (a point being placed in the view) stay exactly where they are.
 */
export function solve3d(points: readonly V3[], constraints: readonly C3[], held: Iterable<number> = []): Solve3Result {
  const n = points.length;
  const pinned = new Set<number>(held);
  for (const c of constraints) if (c.kind === 'fix' && inRange(c, n)) pinned.add(c.a);
  const slots: [number, number][] = [];
  for (let i = 0; i < n; i++) if (!pinned.has(i)) for (let k = 0; k < 3; k++) slots.push([i, k]);
  const nv = slots.length;

  const p: V3[] = points.map((q) => [q[0], q[1], q[2]]);
  const eqs = constraints.flatMap((c) => residuals3(c, p));
  const m = eqs.length;
  const values = (): number[] => eqs.map((f) => f(p));
  const sumSq = (r: number[]): number => r.reduce((s, x) => s + x * x, 0);
  const jacobian = (r: number[]): number[][] => {
    const J = eqs.map(() => new Array<number>(nv).fill(0));
    slots.forEach(([i, k], j) => {
      const x = p[i][k];
      p[i][k] = x + STEP;
      for (let e = 0; e < m; e++) J[e][j] = (eqs[e](p) - r[e]) / STEP;
      p[i][k] = x;
    });
    return J;
  };

  let r = values();
  let E = sumSq(r);
  for (let it = 0; it < 60 && E > STOP && nv > 0; it++) {
    const J = jacobian(r);
    const A = J.map((row) => J.map((other) => row.reduce((s, x, j) => s + x * other[j], 0)));
    const x0 = slots.map(([i, k]) => p[i][k]);
    let accepted = false;
    let lambda = 1e-9;
    for (let t = 0; t < 8 && !accepted; t++, lambda *= 100) {
      const y = gaussJordan(
        A.map((row, a) => row.map((v, b) => (a === b ? v + lambda : v))),
        r.map((v) => -v),
      );
      if (!y) continue;
      slots.forEach(([i, k], j) => {
        p[i][k] = x0[j] + J.reduce((s, row, e) => s + row[j] * y[e], 0);
      });
      const rn = values();
      const En = sumSq(rn);
      if (En < E) {
        r = rn;
        E = En;
        accepted = true;
      } else slots.forEach(([i, k], j) => (p[i][k] = x0[j]));
    }
    if (!accepted) break;
  }

  // a relation that only a zero-length segment meets is not met
  const degenerate = constraints.some(
    (c) => DIRECTIONAL.has(c.kind) && inRange(c, n) && [c.a, c.b ?? c.a].some((s) => segLength(p, s) < ZERO_LENGTH),
  );
  const dof = Math.max(0, nv - rank(jacobian(values())));
  return { ok: E < OK && !degenerate, points: p, dof };
}
