// The damped minimal-norm Gauss-Newton iteration on one independent part of the sketch: steps
// Δx = −Jᵀ(J·Jᵀ + λI)⁻¹·r with a forward-difference Jacobian, so an under-constrained part moves
// as little as it must. Parts that share no variable are solved one after the other: in one big
// system their blocks of J·Jᵀ would not touch either, only here each part accepts or rejects its
// own steps and keeps its own damping, so a part that is stuck does not hold back the others.
import { zeros } from './arrays';
import type { Residual } from './residuals';
import type { Part } from './parts';
import { partPattern } from './pattern';

const STOP = 1e-20;
const LAMBDA0 = 1e-6;
const LAMBDA_MIN = 1e-12;
const ITERATIONS = 60;
const TRIES = 8;

/** Sum of squared residuals of the equations. */
export function sumSquares(eqs: Residual[]): number {
  let e = 0;
  for (let i = 0; i < eqs.length; i++) {
    const r = eqs[i].f();
    e += r * r;
  }
  return e;
}

/**
 * Runs the iteration on one part, leaving the best values found in `v`. `scratch` is an array
 * as long as `v`, shared between parts to spare allocations.
 */
export function solvePart(v: number[], part: Part, scratch: number[]): void {
  const { eqs, vars } = part;
  const m = eqs.length;
  const r = zeros(m);
  let E = 0;
  for (let i = 0; i < m; i++) {
    r[i] = eqs[i].f();
    E += r[i] * r[i];
  }
  if (!(E > STOP)) return;

  const nv = vars.length;
  const { rowPtr, col: lcol, pairs: pr, ldl } = partPattern(part, scratch);
  const nnz = rowPtr[m];
  // global slot of every Jacobian entry
  const col = zeros(nnz);
  for (let p = 0; p < nnz; p++) col[p] = vars[lcol[p]];

  const J = zeros(nnz);
  const A = zeros(ldl.size);
  const y = zeros(m);
  const x0 = zeros(nv);
  const dx = zeros(nv);
  const rNew = zeros(m);

  let lambda = LAMBDA0;
  for (let it = 0; it < ITERATIONS && E > STOP; it++) {
    for (let i = 0; i < m; i++) {
      const f = eqs[i].f;
      const ri = r[i];
      for (let p = rowPtr[i]; p < rowPtr[i + 1]; p++) {
        const k = col[p];
        const xk = v[k];
        const h = 1e-7 * Math.max(1, Math.abs(xk));
        v[k] = xk + h;
        J[p] = (f() - ri) / h;
        v[k] = xk;
      }
    }
    A.fill(0);
    for (let t = 0; t < pr.length; t += 3) A[pr[t + 2]] += J[pr[t]] * J[pr[t + 1]];
    for (let q = 0; q < nv; q++) x0[q] = v[vars[q]];

    let accepted = false;
    for (let tr = 0; tr < TRIES; tr++) {
      if (!ldl.factor(A, lambda)) {
        lambda *= 10;
        continue;
      }
      ldl.solve(r, y);
      dx.fill(0);
      for (let i = 0; i < m; i++) {
        const yi = y[i];
        for (let p = rowPtr[i]; p < rowPtr[i + 1]; p++) dx[lcol[p]] -= J[p] * yi;
      }
      for (let q = 0; q < nv; q++) v[vars[q]] = x0[q] + dx[q];
      let En = 0;
      for (let i = 0; i < m; i++) {
        rNew[i] = eqs[i].f();
        En += rNew[i] * rNew[i];
      }
      if (En < E || En < STOP) {
        for (let i = 0; i < m; i++) r[i] = rNew[i];
        E = En;
        lambda = Math.max(lambda / 10, LAMBDA_MIN);
        accepted = true;
        break;
      }
      for (let q = 0; q < nv; q++) v[vars[q]] = x0[q];
      lambda *= 10;
    }
    if (!accepted) break;
  }
}
