// The damped minimal-norm Gauss-Newton iteration on one independent part of the sketch: steps
// Δx = −Jᵀ(J·Jᵀ + λI)⁻¹·r with a forward-difference Jacobian, so an under-constrained part moves
// as little as it must. Parts that share no variable are solved one after the other: in one big
// system their blocks of J·Jᵀ would not touch either, only here each part accepts or rejects its
// own steps and keeps its own damping, so a part that is stuck does not hold back the others.
import { zeros } from './arrays';
import type { Residual } from './residuals';
import { partPattern } from './pattern';

const STOP = 1e-20;
const LAMBDA0 = 1e-6;
const LAMBDA_MIN = 1e-12;
const ITERATIONS = 60;
const TRIES = 8;

/** A set of equations and the variables they read, closed under sharing a variable. */
export interface Part {
  eqs: Residual[];
  vars: number[];
}

/** Splits the equations into independent parts; equations that read no variable are returned apart. */
export function splitParts(n: number, eqs: Residual[]): { parts: Part[]; constant: Residual[] } {
  const parent = zeros(n);
  for (let i = 0; i < n; i++) parent[i] = i;
  const find = (i: number): number => {
    while (parent[i] !== i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  };
  for (let i = 0; i < eqs.length; i++) {
    const vs = eqs[i].vars;
    for (let k = 1; k < vs.length; k++) {
      const a = find(vs[0]);
      const b = find(vs[k]);
      if (a !== b) parent[a] = b;
    }
  }
  const byRoot = new Map<number, Part>();
  const constant: Residual[] = [];
  for (let i = 0; i < eqs.length; i++) {
    const e = eqs[i];
    if (e.vars.length === 0) {
      constant.push(e);
      continue;
    }
    const root = find(e.vars[0]);
    let p = byRoot.get(root);
    if (!p) byRoot.set(root, (p = { eqs: [], vars: [] }));
    p.eqs.push(e);
  }
  const seen = zeros(n);
  for (const p of byRoot.values()) {
    for (let i = 0; i < p.eqs.length; i++) {
      const vs = p.eqs[i].vars;
      for (let t = 0; t < vs.length; t++) {
        const k = vs[t];
        if (!seen[k]) {
          seen[k] = 1;
          p.vars.push(k);
        }
      }
    }
  }
  return { parts: [...byRoot.values()], constant };
}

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
