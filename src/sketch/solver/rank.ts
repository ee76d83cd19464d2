// The rank of a part's Jacobian, for counting degrees of freedom. The Jacobian is taken by central
// differences, every row is scaled to a largest entry of 1 (residuals differ in scale by orders of
// magnitude) and rows are reduced one by one against the pivot rows found so far, each new pivot
// being the largest remaining entry of its row. A row whose remainder stays below 1e-7 adds
// nothing. Working row by row keeps the elimination sparse, unlike a dense full-pivoting sweep.
import { filled, zeros } from './arrays';
import type { Part } from './parts';

const ROW_ZERO = 1e-12;
const PIVOT = 1e-7;
const DROP = 1e-14;

/** Scratch arrays as long as the value array, shared by the parts of one solve. */
export class RankScratch {
  readonly work: number[];
  readonly touched: number[];
  readonly pivotOfCol: number[];
  constructor(n: number) {
    this.work = zeros(n);
    this.touched = zeros(n);
    this.pivotOfCol = filled(n, -1);
  }
}

export function partRank(v: number[], part: Part, s: RankScratch): number {
  const { work, touched, pivotOfCol } = s;
  const pivCol: number[] = [];
  const pivVal: number[] = [];
  // the pivot rows, one after the other: row p holds entries pivStart[p] .. pivStart[p+1]
  const pivStart: number[] = [0];
  const pivIdx: number[] = [];
  const pivNum: number[] = [];
  const list: number[] = [];
  // min-heap of pivot numbers still to eliminate from the current row
  const heap: number[] = [];
  const row: number[] = [];

  const touch = (c: number): void => {
    if (touched[c]) return;
    touched[c] = 1;
    work[c] = 0;
    list.push(c);
    const p = pivotOfCol[c];
    if (p < 0) return;
    let i = heap.length;
    heap.push(p);
    while (i > 0) {
      const up = (i - 1) >> 1;
      if (heap[up] <= p) break;
      heap[i] = heap[up];
      i = up;
    }
    heap[i] = p;
  };
  const pop = (): number => {
    const top = heap[0];
    const last = heap.pop()!;
    const len = heap.length;
    if (len > 0) {
      let i = 0;
      for (;;) {
        const l = 2 * i + 1;
        if (l >= len) break;
        const c = l + 1 < len && heap[l + 1] < heap[l] ? l + 1 : l;
        if (heap[c] >= last) break;
        heap[i] = heap[c];
        i = c;
      }
      heap[i] = last;
    }
    return top;
  };

  const eqs = part.eqs;
  for (let e = 0; e < eqs.length; e++) {
    const eq = eqs[e];
    const ev = eq.vars;
    let max = 0;
    for (let t = 0; t < ev.length; t++) {
      const k = ev[t];
      const xk = v[k];
      const h = 1e-6 * Math.max(1, Math.abs(xk));
      v[k] = xk + h;
      const fp = eq.f();
      v[k] = xk - h;
      const fm = eq.f();
      v[k] = xk;
      const g = (fp - fm) / (2 * h);
      row[t] = g;
      if (Math.abs(g) > max) max = Math.abs(g);
    }
    if (!(max > ROW_ZERO)) continue;
    list.length = 0;
    for (let t = 0; t < ev.length; t++) {
      touch(ev[t]);
      work[ev[t]] += row[t] / max;
    }
    while (heap.length > 0) {
      const p = pop();
      const c = pivCol[p];
      const f = work[c] / pivVal[p];
      if (f === 0) continue;
      for (let t = pivStart[p]; t < pivStart[p + 1]; t++) {
        touch(pivIdx[t]);
        work[pivIdx[t]] -= f * pivNum[t];
      }
      work[c] = 0;
    }
    let best = -1;
    let bestAbs = 0;
    for (let t = 0; t < list.length; t++) {
      const c = list[t];
      const a = Math.abs(work[c]);
      if (pivotOfCol[c] < 0 && a > bestAbs) {
        bestAbs = a;
        best = c;
      }
    }
    if (best >= 0 && bestAbs >= PIVOT) {
      for (let u = 0; u < list.length; u++) {
        const c = list[u];
        if (Math.abs(work[c]) > DROP) {
          pivIdx.push(c);
          pivNum.push(work[c]);
        }
      }
      pivotOfCol[best] = pivCol.length;
      pivCol.push(best);
      pivVal.push(work[best]);
      pivStart.push(pivIdx.length);
    }
    for (let t = 0; t < list.length; t++) {
      touched[list[t]] = 0;
      work[list[t]] = 0;
    }
  }
  for (let t = 0; t < pivCol.length; t++) pivotOfCol[pivCol[t]] = -1;
  return pivCol.length;
}
