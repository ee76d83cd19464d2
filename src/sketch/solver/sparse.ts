// Sparse LDLᵀ factorisation of the damped normal matrix J·Jᵀ + λI. The sketch's equations touch
// only a few variables each, so the matrix is sparse. A reverse Cuthill-McKee order keeps the
// factor narrow (sketches are chains and strips of shapes, and the order is found in linear time,
// which matters on every pointer move of a drag); the factor's pattern comes from the elimination
// tree once per solve, and each damping try only refills the numbers.
import { filled, zeros } from './arrays';

export class SparseLdl {
  readonly m: number;
  /** length of the value array `factor` reads: m diagonal entries, then one per adjacency entry */
  readonly size: number;
  /** elimination order: perm[k] is the original row eliminated k-th */
  private readonly perm: number[];
  /** strictly-lower pattern of L by column (new numbering), rows ascending */
  private readonly colPtr: number[];
  private readonly rowIdx: number[];
  /** where each entry of L's pattern is found in the value array (-1: fill, starts at 0) */
  private readonly fromA: number[];
  /** for each column j: the earlier columns k with L(j, k) ≠ 0 and the position of that entry */
  private readonly upPtr: number[];
  private readonly upCol: number[];
  private readonly upPos: number[];
  private readonly L: number[];
  private readonly D: number[];
  private readonly w: number[];
  private readonly z: number[];

  /**
   * The symmetric pattern: row i's other nonzero columns are adjIdx[adjPtr[i] .. adjPtr[i+1]),
   * without repeats. The value array holds A(i, i) at i and the entry of adjacency position t
   * at m + t.
   */
  constructor(m: number, adjPtr: number[], adjIdx: number[]) {
    this.m = m;
    this.size = m + adjIdx.length;
    const perm = cuthillMcKee(m, adjPtr, adjIdx);
    const iperm = zeros(m);
    for (let k = 0; k < m; k++) iperm[perm[k]] = k;
    this.perm = perm;

    // elimination tree, then each row's pattern as the tree paths from its entries
    const parent = filled(m, -1);
    const ancestor = filled(m, -1);
    for (let k = 0; k < m; k++) {
      const u = perm[k];
      for (let t = adjPtr[u]; t < adjPtr[u + 1]; t++) {
        let i = iperm[adjIdx[t]];
        while (i !== -1 && i < k) {
          const next = ancestor[i];
          ancestor[i] = k;
          if (next === -1) parent[i] = k;
          i = next;
        }
      }
    }
    const mark = filled(m, -1);
    const rowPat: number[] = [];
    const rowPtr = zeros(m + 1);
    const colCount = zeros(m);
    for (let k = 0; k < m; k++) {
      mark[k] = k;
      const u = perm[k];
      for (let t = adjPtr[u]; t < adjPtr[u + 1]; t++) {
        let i = iperm[adjIdx[t]];
        while (i !== -1 && i < k && mark[i] !== k) {
          mark[i] = k;
          rowPat.push(i);
          colCount[i]++;
          i = parent[i];
        }
      }
      rowPtr[k + 1] = rowPat.length;
    }

    const colPtr = zeros(m + 1);
    for (let j = 0; j < m; j++) colPtr[j + 1] = colPtr[j] + colCount[j];
    const nnz = colPtr[m];
    const rowIdx = zeros(nnz);
    const upCol = zeros(nnz);
    const upPos = zeros(nnz);
    const next = colPtr.slice(0, m);
    for (let k = 0; k < m; k++) {
      for (let q = rowPtr[k]; q < rowPtr[k + 1]; q++) {
        const j = rowPat[q];
        const p = next[j]++;
        rowIdx[p] = k;
        upCol[q] = j;
        upPos[q] = p;
      }
    }

    const fromA = filled(nnz, -1);
    const posInCol = zeros(m);
    for (let j = 0; j < m; j++) {
      for (let p = colPtr[j]; p < colPtr[j + 1]; p++) posInCol[rowIdx[p]] = p;
      const u = perm[j];
      for (let t = adjPtr[u]; t < adjPtr[u + 1]; t++) {
        const r = iperm[adjIdx[t]];
        if (r > j) fromA[posInCol[r]] = m + t;
      }
    }

    this.colPtr = colPtr;
    this.rowIdx = rowIdx;
    this.fromA = fromA;
    this.upPtr = rowPtr;
    this.upCol = upCol;
    this.upPos = upPos;
    this.L = zeros(nnz);
    this.D = zeros(m);
    this.w = zeros(m);
    this.z = zeros(m);
  }

  /** Number of entries of L below the diagonal. */
  get fill(): number {
    return this.rowIdx.length;
  }

  /**
   * Factors the matrix held in `a` plus `lambda` on the diagonal. False when a pivot falls below
   * 1e-14 (the matrix is positive definite, so a smaller or negative pivot means the damping is
   * too weak): the caller raises the damping and tries again.
   */
  factor(a: number[], lambda: number): boolean {
    const { m, perm, colPtr, rowIdx, fromA, upPtr, upCol, upPos, L, D, w } = this;
    for (let j = 0; j < m; j++) {
      w[j] = a[perm[j]] + lambda;
      const c0 = colPtr[j];
      const c1 = colPtr[j + 1];
      for (let p = c0; p < c1; p++) w[rowIdx[p]] = fromA[p] >= 0 ? a[fromA[p]] : 0;
      for (let q = upPtr[j]; q < upPtr[j + 1]; q++) {
        const k = upCol[q];
        const pj = upPos[q];
        const lkj = L[pj];
        const t = lkj * D[k];
        w[j] -= lkj * t;
        const end = colPtr[k + 1];
        for (let p = pj + 1; p < end; p++) w[rowIdx[p]] -= L[p] * t;
      }
      const d = w[j];
      w[j] = 0;
      if (!(d >= 1e-14)) {
        for (let p = c0; p < c1; p++) w[rowIdx[p]] = 0;
        return false;
      }
      D[j] = d;
      for (let p = c0; p < c1; p++) {
        const i = rowIdx[p];
        L[p] = w[i] / d;
        w[i] = 0;
      }
    }
    return true;
  }

  /** Solves with the last factorisation: out = A⁻¹·b (original numbering). */
  solve(b: number[], out: number[]): void {
    const { m, perm, colPtr, rowIdx, L, D, z } = this;
    for (let k = 0; k < m; k++) z[k] = b[perm[k]];
    for (let j = 0; j < m; j++) {
      const zj = z[j];
      if (zj !== 0) for (let p = colPtr[j]; p < colPtr[j + 1]; p++) z[rowIdx[p]] -= L[p] * zj;
    }
    for (let j = 0; j < m; j++) z[j] /= D[j];
    for (let j = m - 1; j >= 0; j--) {
      let s = z[j];
      for (let p = colPtr[j]; p < colPtr[j + 1]; p++) s -= L[p] * z[rowIdx[p]];
      z[j] = s;
    }
    for (let k = 0; k < m; k++) out[perm[k]] = z[k];
  }
}

/**
 * Reverse Cuthill-McKee: breadth-first from a node of least degree, neighbours taken by rising
 * degree, the whole order reversed; every connected piece in turn.
 */
function cuthillMcKee(m: number, adjPtr: number[], adjIdx: number[]): number[] {
  const order: number[] = [];
  const seen = zeros(m);
  const deg = (i: number): number => adjPtr[i + 1] - adjPtr[i];
  const nb: number[] = [];
  while (order.length < m) {
    let start = -1;
    for (let i = 0; i < m; i++) if (!seen[i] && (start < 0 || deg(i) < deg(start))) start = i;
    seen[start] = 1;
    order.push(start);
    for (let h = order.length - 1; h < order.length; h++) {
      const u = order[h];
      nb.length = 0;
      for (let t = adjPtr[u]; t < adjPtr[u + 1]; t++) {
        const v = adjIdx[t];
        if (!seen[v]) {
          seen[v] = 1;
          // insertion by degree: neighbour lists are short
          let s = nb.length;
          nb.push(v);
          while (s > 0 && deg(nb[s - 1]) > deg(v)) {
            nb[s] = nb[s - 1];
            s--;
          }
          nb[s] = v;
        }
      }
      for (let t = 0; t < nb.length; t++) order.push(nb[t]);
    }
  }
  order.reverse();
  return order;
}
