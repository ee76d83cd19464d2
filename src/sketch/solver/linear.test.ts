import { describe, expect, it } from 'vitest';
import type { Part } from './parts';
import { partRank, RankScratch } from './rank';
import { SparseLdl } from './sparse';

/** A small deterministic generator, so failures repeat. */
function rng(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

/** Dense Gaussian elimination with partial pivoting, the reference. */
function denseSolve(A: number[][], b: number[]): number[] {
  const n = b.length;
  const M = A.map((row, i) => [...row, b[i]]);
  for (let c = 0; c < n; c++) {
    let p = c;
    for (let r = c + 1; r < n; r++) if (Math.abs(M[r][c]) > Math.abs(M[p][c])) p = r;
    [M[c], M[p]] = [M[p], M[c]];
    for (let r = c + 1; r < n; r++) {
      const f = M[r][c] / M[c][c];
      for (let k = c; k <= n; k++) M[r][k] -= f * M[c][k];
    }
  }
  const x = new Array<number>(n).fill(0);
  for (let r = n - 1; r >= 0; r--) {
    let s = M[r][n];
    for (let k = r + 1; k < n; k++) s -= M[r][k] * x[k];
    x[r] = s / M[r][r];
  }
  return x;
}

/** Dense rank with full pivoting after scaling rows to a largest entry of 1. */
function denseRank(rows: number[][]): number {
  const M = rows
    .map((r) => {
      const mx = Math.max(...r.map(Math.abs));
      return mx > 1e-12 ? r.map((x) => x / mx) : null;
    })
    .filter((r): r is number[] => r !== null);
  let rank = 0;
  for (;;) {
    let best = 0;
    let bi = -1;
    let bj = -1;
    M.forEach((r, i) =>
      r.forEach((x, j) => {
        if (Math.abs(x) > best) [best, bi, bj] = [Math.abs(x), i, j];
      }),
    );
    if (best < 1e-7) return rank;
    rank++;
    const piv = M[bi];
    M.splice(bi, 1);
    for (const r of M) {
      const f = r[bj] / piv[bj];
      for (let j = 0; j < r.length; j++) r[j] -= f * piv[j];
    }
  }
}

/** A sparse matrix's rows as index lists. */
function sparseRows(m: number, n: number, perRow: number, next: () => number): { idx: number[][]; val: number[][] } {
  const idx: number[][] = [];
  const val: number[][] = [];
  for (let i = 0; i < m; i++) {
    const set = new Set<number>();
    // keep neighbouring rows linked, as sketch equations are
    set.add(Math.min(n - 1, Math.floor((i * n) / m)));
    while (set.size < Math.min(perRow, n)) set.add(Math.floor(next() * n));
    idx.push([...set]);
    val.push([...set].map(() => next() * 2 - 1));
  }
  return { idx, val };
}

describe('SparseLdl', () => {
  it.each([
    [1, 1],
    [5, 2],
    [40, 3],
    [120, 4],
  ])('solves J·Jᵀ + λI like dense elimination (%i rows, %i entries each)', (m, perRow) => {
    const next = rng(m * 31 + perRow);
    const n = Math.max(2, Math.floor(m * 0.9));
    const { idx, val } = sparseRows(m, n, perRow, next);
    const lambda = 1e-3;
    const dense = Array.from({ length: m }, (_, i) =>
      Array.from({ length: m }, (_, j) => {
        let s = i === j ? lambda : 0;
        idx[i].forEach((k, a) => {
          const b = idx[j].indexOf(k);
          if (b >= 0) s += val[i][a] * val[j][b];
        });
        return s;
      }),
    );
    const adjPtr = [0];
    const adj: number[] = [];
    for (let i = 0; i < m; i++) {
      for (let j = 0; j < m; j++) if (j !== i && idx[i].some((k) => idx[j].includes(k))) adj.push(j);
      adjPtr.push(adj.length);
    }
    const ldl = new SparseLdl(m, adjPtr, adj);
    const a = new Array<number>(ldl.size).fill(0);
    for (let i = 0; i < m; i++) {
      a[i] = dense[i][i] - lambda;
      for (let t = adjPtr[i]; t < adjPtr[i + 1]; t++) a[m + t] = dense[i][adj[t]];
    }
    expect(ldl.factor(a, lambda)).toBe(true);
    const b = Array.from({ length: m }, () => next() - 0.5);
    const out = new Array<number>(m).fill(0);
    ldl.solve(b, out);
    const ref = denseSolve(dense, b);
    for (let i = 0; i < m; i++) expect(out[i]).toBeCloseTo(ref[i], 7);
  });

  it('refuses a pivot below 1e-14', () => {
    // two equal rows: J·Jᵀ is singular, so without damping the second pivot vanishes
    const ldl = new SparseLdl(2, [0, 1, 2], [1, 0]);
    expect(ldl.factor([1, 1, 1, 1], 0)).toBe(false);
    expect(ldl.factor([1, 1, 1, 1], 1e-6)).toBe(true);
  });
});

describe('partRank', () => {
  /** A part of linear equations with the given coefficient rows over variables 0..n-1. */
  function linearPart(rows: number[][], v: number[]): Part {
    const eqs = rows.map((row) => {
      const vars = row.map((x, j) => (x !== 0 ? j : -1)).filter((j) => j >= 0);
      return { vars, f: () => vars.reduce((s, j) => s + row[j] * v[j], 0) };
    });
    return { eqs, vars: [...new Set(eqs.flatMap((e) => e.vars))] };
  }

  const cases: [string, number[][]][] = [
    [
      'independent rows',
      [
        [1, 0, 0],
        [0, 2, 0],
        [0, 0, 3],
      ],
    ],
    [
      'a repeated row',
      [
        [1, 1, 0],
        [1, 1, 0],
        [0, 0, 1],
      ],
    ],
    [
      'a row that is the sum of two others',
      [
        [1, 0, 2, 0],
        [0, 1, 0, 1],
        [1, 1, 2, 1],
        [0, 0, 0, 1],
      ],
    ],
    [
      'rows far apart in scale',
      [
        [1e-4, 0, 0],
        [0, 6400, 0],
        [0, 0, 1e3],
      ],
    ],
    [
      'a zero row',
      [
        [0, 0],
        [1, 0],
      ],
    ],
    [
      'more rows than variables',
      [
        [1, 0],
        [0, 1],
        [1, 1],
        [2, -1],
      ],
    ],
  ];
  it.each(cases)('%s', (_, rows) => {
    const n = rows[0].length;
    const v = Array.from({ length: n }, (_, i) => 1 + i);
    const part = linearPart(rows, v);
    expect(partRank(v, part, new RankScratch(n))).toBe(denseRank(rows));
  });

  it('agrees with dense full pivoting on random sparse dependent rows', () => {
    const next = rng(7);
    for (let trial = 0; trial < 20; trial++) {
      const n = 30;
      const base = sparseRows(20, n, 3, next);
      const rows = base.idx.map((ix, i) => {
        const r = new Array<number>(n).fill(0);
        ix.forEach((k, a) => (r[k] = base.val[i][a]));
        return r;
      });
      // add combinations of neighbouring rows, which must not raise the rank
      for (let i = 0; i + 1 < 20; i += 3) rows.push(rows[i].map((x, j) => 2 * x - rows[i + 1][j]));
      const v = new Array<number>(n).fill(0.5);
      const rank = partRank(v, linearPart(rows, v), new RankScratch(n));
      expect(rank).toBe(denseRank(rows));
      expect(rank).toBeLessThanOrEqual(20);
    }
  });
});
