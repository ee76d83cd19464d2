// The sparsity structure of one part of a sketch: which variables each equation reads, which
// equations share a variable, where each product of two Jacobian entries lands in J·Jᵀ, and the
// symbolic factorisation. It depends only on the structure, never on coordinates or values, so
// the last few structures are remembered: a drag solves the same structure on every pointer move,
// and finding it again costs one comparison instead of the whole analysis. Results are the same
// to the last bit either way.
import { filled, zeros } from './arrays';
import type { Part } from './parts';
import { SparseLdl } from './sparse';

export interface Pattern {
  m: number;
  nv: number;
  /** row i reads the local variables col[rowPtr[i] .. rowPtr[i+1]) */
  rowPtr: number[];
  col: number[];
  /** triples (position a, position b, value slot): J[a]·J[b] adds to that slot of J·Jᵀ */
  pairs: number[];
  ldl: SparseLdl;
}

const MEMO_SIZE = 16;
const memo: Pattern[] = [];

/** The pattern of a part; `local` (as long as the value array) is scratch. */
export function partPattern(part: Part, local: number[]): Pattern {
  const { eqs, vars } = part;
  const m = eqs.length;
  const nv = vars.length;
  for (let q = 0; q < nv; q++) local[vars[q]] = q;
  const rowPtr = zeros(m + 1);
  for (let i = 0; i < m; i++) rowPtr[i + 1] = rowPtr[i] + eqs[i].vars.length;
  const nnz = rowPtr[m];
  const col = zeros(nnz);
  for (let i = 0; i < m; i++) {
    const ev = eqs[i].vars;
    for (let t = 0; t < ev.length; t++) col[rowPtr[i] + t] = local[ev[t]];
  }
  for (let k = 0; k < memo.length; k++) {
    const p = memo[k];
    if (p.m === m && p.nv === nv && same(p.rowPtr, rowPtr) && same(p.col, col)) return p;
  }
  const p = analyse(m, nv, rowPtr, col);
  if (memo.length >= MEMO_SIZE) memo.shift();
  memo.push(p);
  return p;
}

function same(a: number[], b: number[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

function analyse(m: number, nv: number, rowPtr: number[], col: number[]): Pattern {
  const nnz = rowPtr[m];
  const rowOf = zeros(nnz);
  for (let i = 0; i < m; i++) for (let p = rowPtr[i]; p < rowPtr[i + 1]; p++) rowOf[p] = i;
  const cPtr = zeros(nv + 1);
  for (let p = 0; p < nnz; p++) cPtr[col[p] + 1]++;
  for (let q = 0; q < nv; q++) cPtr[q + 1] += cPtr[q];
  const cPos = zeros(nnz);
  const cFill = cPtr.slice(0, nv);
  for (let p = 0; p < nnz; p++) cPos[cFill[col[p]]++] = p;

  // Rows that share a variable are neighbours in J·Jᵀ; the diagonal is kept by row, the other
  // entries by adjacency position.
  const mark = filled(m, -1);
  const posOf = zeros(m);
  const adj: number[] = [];
  const adjPtr = zeros(m + 1);
  const pairs: number[] = [];
  for (let i = 0; i < m; i++) {
    mark[i] = i;
    for (let p = rowPtr[i]; p < rowPtr[i + 1]; p++) {
      pairs.push(p, p, i);
      const q = col[p];
      for (let c = cPtr[q]; c < cPtr[q + 1]; c++) {
        const pb = cPos[c];
        const j = rowOf[pb];
        if (j === i) continue;
        if (mark[j] !== i) {
          mark[j] = i;
          posOf[j] = adj.length;
          adj.push(j);
        }
        pairs.push(p, pb, m + posOf[j]);
      }
    }
    adjPtr[i + 1] = adj.length;
  }
  return { m, nv, rowPtr, col, pairs, ldl: new SparseLdl(m, adjPtr, adj) };
}
