// Hit testing on the sheet: the view or note under a point, circles among a view's lines, the
// snap to line ends and circle centres (or to nothing), and the kind of a dimension from its third press.
import type { ViewLine } from '../model/report';
import type { DrawingNote, DrawingSheet, DrawingView, V2 } from '../model/types';
import { fromSheet, toSheet, viewBox, viewCenter } from './geom';
import type { LineTable } from './store';

/** The view under a sheet point: its line box on the sheet grown by 3 mm; the last placed wins. */
export function viewAt(sheet: DrawingSheet, lines: LineTable, p: V2): DrawingView | undefined {
  for (let i = sheet.views.length - 1; i >= 0; i--) {
    const v = sheet.views[i];
    const [x0, y0, x1, y1] = sheetBox(v, lines[v.id]);
    if (p[0] >= x0 - 3 && p[0] <= x1 + 3 && p[1] >= y0 - 3 && p[1] <= y1 + 3) return v;
  }
  return undefined;
}

/** A view's line box on the sheet [x0, y0, x1, y1]. */
export function sheetBox(v: DrawingView, own: readonly ViewLine[] | undefined): [number, number, number, number] {
  const c = viewCenter(own);
  const [a, b, cc, d] = viewBox(own);
  const p = toSheet(v, c, [a, d]);
  const q = toSheet(v, c, [cc, b]);
  return [p[0], p[1], q[0], q[1]];
}

export function noteAt(sheet: DrawingSheet, p: V2): DrawingNote | undefined {
  return sheet.notes.find(
    (n) => p[0] >= n.x - 1 && p[0] <= n.x + n.text.length * n.size * 0.6 && p[1] >= n.y - n.size && p[1] <= n.y + 1,
  );
}

export interface Circle {
  c: V2;
  r: number;
  closed: boolean;
}

export function fitCircle(pts: readonly V2[]): Circle | null {
  const n = pts.length;
  if (n < 5) return null;
  const [a, b, c] = [pts[0], pts[Math.floor(n / 3)], pts[Math.floor((2 * n) / 3)]];
  const d = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
  if (Math.abs(d) < 1e-9) return null;
  const sq = (p: V2) => p[0] * p[0] + p[1] * p[1];
  const ux = (sq(a) * (b[1] - c[1]) + sq(b) * (c[1] - a[1]) + sq(c) * (a[1] - b[1])) / d;
  const uy = (sq(a) * (c[0] - b[0]) + sq(b) * (a[0] - c[0]) + sq(c) * (b[0] - a[0])) / d;
  const r = Math.hypot(a[0] - ux, a[1] - uy);
  const tol = Math.max(0.01, 0.01 * r);
  if (pts.some((p) => Math.abs(Math.hypot(p[0] - ux, p[1] - uy) - r) > tol)) return null;
  const closed = Math.hypot(pts[0][0] - pts[n - 1][0], pts[0][1] - pts[n - 1][1]) < 1e-3;
  return { c: [ux, uy], r, closed };
}

/** The nearest line end or circle centre within 3 sheet mm (view-local); null when none is that near. */
export function snap(v: DrawingView, own: readonly ViewLine[] | undefined, p: V2): V2 | null {
  let best: V2 | null = null;
  let bestD = 3 / v.scale;
  for (const [kind, pts] of own ?? []) {
    if (kind === 3 && !v.hidden) continue;
    const cands: V2[] = [pts[0], pts[pts.length - 1]];
    const circ = fitCircle(pts);
    if (circ) cands.push(circ.c);
    for (const q of cands) {
      const d = q ? Math.hypot(q[0] - p[0], q[1] - p[1]) : Infinity;
      if (d < bestD) {
        bestD = d;
        best = q;
      }
    }
  }
  return best;
}

/** The first non-hidden circle passing within 2 sheet mm of the view-local point. */
export function circleAt(v: DrawingView, own: readonly ViewLine[] | undefined, p: V2): Circle | null {
  for (const [kind, pts] of own ?? []) {
    if (kind === 3) continue;
    const c = fitCircle(pts);
    if (c && Math.abs(Math.hypot(p[0] - c.c[0], p[1] - c.c[1]) - c.r) <= 2 / v.scale) return c;
  }
  return null;
}

export function dimKind(A: V2, B: V2, p: V2): 'horizontal' | 'vertical' | 'aligned' {
  if (p[1] < Math.min(A[1], B[1]) || p[1] > Math.max(A[1], B[1])) return 'horizontal';
  if (p[0] < Math.min(A[0], B[0]) || p[0] > Math.max(A[0], B[0])) return 'vertical';
  return 'aligned';
}

export const localOf = (v: DrawingView, lines: LineTable, q: V2): V2 => fromSheet(v, viewCenter(lines[v.id]), q);
export const sheetOf = (v: DrawingView, lines: LineTable, p: V2): V2 => toSheet(v, viewCenter(lines[v.id]), p);
