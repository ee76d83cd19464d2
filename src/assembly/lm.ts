// Damped least squares (Levenberg-Marquardt) over a residual function, with a numeric Jacobian by
// central differences. The joint solver closes loops and follows a dragged point with it; the
// problems are small (a few dozen unknowns), so a dense Gauss-Jordan step is all it needs.

/** Solves M δ = rhs in place by Gauss-Jordan with partial pivoting; null when a pivot vanishes. */
function gaussJordan(M: number[][], rhs: number[]): number[] | null {
  const n = rhs.length;
  const a = M.map((row, i) => [...row, rhs[i]]);
  for (let col = 0; col < n; col++) {
    let pivot = col;
    for (let r = col + 1; r < n; r++) if (Math.abs(a[r][col]) > Math.abs(a[pivot][col])) pivot = r;
    if (!(Math.abs(a[pivot][col]) >= 1e-14)) return null;
    [a[col], a[pivot]] = [a[pivot], a[col]];
    const p = a[col][col];
    for (let c = col; c <= n; c++) a[col][c] /= p;
    for (let r = 0; r < n; r++) {
      if (r === col) continue;
      const f = a[r][col];
      if (f === 0) continue;
      for (let c = col; c <= n; c++) a[r][c] -= f * a[col][c];
    }
  }
  return a.map((row) => row[n]);
}

const costOf = (r: readonly number[]) => r.reduce((s, v) => s + v * v, 0);

/** The Jacobian of f at x by central differences, one column per entry of x. */
function numericJacobian(f: (x: number[]) => number[], x: number[], rows: number): number[][] {
  const n = x.length;
  const J: number[][] = Array.from({ length: rows }, () => new Array<number>(n).fill(0));
  for (let i = 0; i < n; i++) {
    const h = 1e-4 * Math.max(1, Math.abs(x[i]));
    const up = [...x];
    const down = [...x];
    up[i] += h;
    down[i] -= h;
    const ru = f(up);
    const rd = f(down);
    for (let k = 0; k < rows; k++) J[k][i] = (ru[k] - rd[k]) / (2 * h);
  }
  return J;
}

/**
 * A Jacobian worked out by the caller (the same central differences, computed where an entry can
 * change at all); rows as the residuals, one column per entry of x.
 */
export type Jacobian = (x: number[], rows: number) => number[][];

/**
 * Improves x0 so that the residuals of f come near zero; gives the improved vector. `jacobian`
 * replaces the plain central differences over the whole of f when given.
 */
export function lm(
  f: (x: number[]) => number[],
  x0: readonly number[],
  iterations = 30,
  jacobian?: Jacobian,
): number[] {
  let x = [...x0];
  let r = f(x);
  let cost = costOf(r);
  let lambda = 1e-3;
  const n = x.length;
  for (let round = 0; round < iterations && cost > 1e-14; round++) {
    const J = jacobian ? jacobian(x, r.length) : numericJacobian(f, x, r.length);
    // J is sparse (a joint moves only its own loops), so each row adds only its non-zero products
    const A: number[][] = Array.from({ length: n }, () => new Array<number>(n).fill(0));
    const g = new Array<number>(n).fill(0);
    const nz: number[] = [];
    for (let k = 0; k < r.length; k++) {
      const row = J[k];
      nz.length = 0;
      for (let i = 0; i < n; i++) if (row[i] !== 0) nz.push(i);
      for (const i of nz) {
        g[i] += row[i] * r[k];
        const Ai = A[i];
        for (const j of nz) Ai[j] += row[i] * row[j];
      }
    }
    let accepted = false;
    for (let attempt = 0; attempt < 8; attempt++) {
      const M = A.map((row, i) => row.map((v, j) => (i === j ? v + lambda * (v + 1e-9) + lambda * 1e-6 : v)));
      const delta = gaussJordan(
        M,
        g.map((v) => -v),
      );
      if (!delta) {
        lambda *= 10;
        continue;
      }
      const next = x.map((v, i) => v + delta[i]);
      const rn = f(next);
      const cn = costOf(rn);
      if (cn < cost) {
        x = next;
        r = rn;
        cost = cn;
        lambda = Math.max(1e-9, lambda / 4);
        accepted = true;
        break;
      }
      lambda *= 8;
    }
    if (!accepted) break;
  }
  return x;
}
