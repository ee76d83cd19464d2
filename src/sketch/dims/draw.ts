// How a dimension is drawn, as plain 2D geometry in sketch units: its lines, arrowheads and the
// label position, with every size given in screen pixels and scaled by the world size of a pixel
// (`wpp`) so dimensions keep their look at any zoom. Also the label's text and tooltip.
import type { LenUnit, SketchData, SkConstraint, V2 } from '../../model/types';
import { fmtLen, fmtLenU } from '../../model/units';
import { add2, dist, dot2, footOnLine, mid2, mul2, sketchIndex, sub2 } from '../snap/geom';
import { centreOf, measure } from './measure';

export const DIM_COLOR = 0x9a9aa2;
const ARROW_PX = 10;
const ARROW_HALF_PX = 3.2;
const DEFAULT_OFF_PX = 22;

/** The measured points, direction and offset normal of a linear dimension. */
export interface LinFrame {
  a: V2;
  b: V2;
  u: V2;
  n: V2;
}

/** The frame of a linear ("distance", "hDistance", "vDistance") dimension, or null. */
export function linFrame(sketch: SketchData, c: SkConstraint): LinFrame | null {
  const ix = sketchIndex(sketch);
  const [A = '', B = ''] = c.refs;
  let a: V2 | null;
  let b: V2 | null;
  const la = ix.line(A);
  if (la && c.refs.length < 2) [a, b] = la;
  else {
    a = la ? la[0] : centreOf(ix, A);
    const lb = ix.line(B);
    b = lb && a ? footOnLine(a, lb[0], lb[1]) : centreOf(ix, B);
  }
  if (!a || !b) return null;
  let u: V2;
  if (c.kind === 'hDistance') u = [1, 0];
  else if (c.kind === 'vDistance') u = [0, 1];
  else {
    const d = dist(a, b);
    u = d < 1e-9 ? [1, 0] : mul2(sub2(b, a), 1 / d);
  }
  let n: V2 = [-u[1], u[0]];
  if (n[1] < -1e-12 || (Math.abs(n[1]) <= 1e-12 && n[0] > 0)) n = [-n[0], -n[1]];
  return { a, b, u, n };
}

/** A filled arrowhead: its three corners. */
export type Arrow = [V2, V2, V2];

export interface DimDrawing {
  lines: [V2, V2][];
  arrows: Arrow[];
  label: V2;
}

function arrow(tip: V2, dir: V2, wpp: number): Arrow {
  const back = sub2(tip, mul2(dir, ARROW_PX * wpp));
  const side: V2 = [-dir[1] * ARROW_HALF_PX * wpp, dir[0] * ARROW_HALF_PX * wpp];
  return [tip, add2(back, side), sub2(back, side)];
}

/** The lines, arrowheads and label position of a dimension; `wpp` is sketch units per pixel. */
export function dimDrawing(sketch: SketchData, c: SkConstraint, wpp: number): DimDrawing | null {
  const ix = sketchIndex(sketch);
  if (c.kind === 'radius' || c.kind === 'diameter') {
    const rd = ix.round(c.refs[0]);
    if (!rd) return null;
    const { c: ctr, r } = rd;
    const off: V2 = c.off ?? mul2([Math.SQRT1_2, Math.SQRT1_2], r + DEFAULT_OFF_PX * wpp);
    const ol = Math.hypot(off[0], off[1]);
    const dir: V2 = ol < 1e-12 ? [Math.SQRT1_2, Math.SQRT1_2] : mul2(off, 1 / ol);
    const label = add2(ctr, mul2(dir, Math.max(ol, 0.35 * r)));
    const onCircle = add2(ctr, mul2(dir, r));
    const lines: [V2, V2][] = [];
    const arrows: Arrow[] = [arrow(onCircle, dir, wpp)];
    if (c.kind === 'diameter') {
      const other = sub2(ctr, mul2(dir, r));
      lines.push([other, onCircle]);
      arrows.push(arrow(other, mul2(dir, -1), wpp));
    } else lines.push([ctr, onCircle]);
    if (dist(label, ctr) > r) lines.push([onCircle, label]);
    return { lines, arrows, label };
  }
  if (c.kind === 'angle') {
    const l = ix.line(c.refs[0]);
    if (!l) return null;
    const off: V2 = c.off ?? [14 * wpp, 14 * wpp];
    return { lines: [], arrows: [], label: add2(mid2(l[0], l[1]), off) };
  }
  const f = linFrame(sketch, c);
  if (!f) return null;
  const off = c.off ? c.off[0] : DEFAULT_OFF_PX * wpp;
  const L = dot2(sub2(f.b, f.a), f.u);
  const s = add2(f.a, mul2(f.n, off));
  const e = add2(s, mul2(f.u, L));
  const lines: [V2, V2][] = [];
  for (const [m, onLine] of [
    [f.a, s],
    [f.b, e],
  ] as [V2, V2][]) {
    const h = dot2(sub2(onLine, m), f.n);
    const sign = h < 0 ? -1 : 1;
    if (Math.abs(h) > 3 * wpp)
      lines.push([add2(m, mul2(f.n, sign * 3 * wpp)), add2(onLine, mul2(f.n, sign * 5 * wpp))]);
    else lines.push([onLine, add2(onLine, mul2(f.n, sign * 5 * wpp))]);
  }
  const dir: V2 = L < 0 ? mul2(f.u, -1) : f.u;
  const arrows: Arrow[] = [];
  if (Math.abs(L) > 2.8 * ARROW_PX * wpp) {
    lines.push([s, e]);
    arrows.push(arrow(s, mul2(dir, -1), wpp), arrow(e, dir, wpp));
  } else {
    const ext = 2.4 * ARROW_PX * wpp;
    lines.push([sub2(s, mul2(dir, ext)), add2(e, mul2(dir, ext))]);
    arrows.push(arrow(s, dir, wpp), arrow(e, mul2(dir, -1), wpp));
  }
  return { lines, arrows, label: mid2(s, e) };
}

/** The value a label shows: measured for driven dimensions, else the stored value. */
export function shownValue(sketch: SketchData, c: SkConstraint): number {
  return c.driven ? (measure(sketch, c) ?? c.value ?? 0) : (c.value ?? measure(sketch, c) ?? 0);
}

const angleText = (v: number) => `${Math.round(v * 1000) / 1000}°`;

/** The label text of a dimension: "Ø12", "R5", "30°", "40", "(40)" when driven, "fx: 40" with an expression. */
export function dimLabelText(sketch: SketchData, c: SkConstraint, unit: LenUnit): string {
  const v = shownValue(sketch, c);
  let t = c.kind === 'angle' ? angleText(v) : fmtLen(v, unit);
  if (c.kind === 'diameter') t = `Ø${t}`;
  if (c.kind === 'radius') t = `R${t}`;
  if (c.driven) return `(${t})`;
  return c.expr ? `fx: ${t}` : t;
}

/** The label's tooltip: "d0 = 40 mm - click to edit", "d2 = d0*2 - click to edit", "d1 = 12 mm (driven)". */
export function dimTooltip(sketch: SketchData, c: SkConstraint, unit: LenUnit): string {
  const v = shownValue(sketch, c);
  const what = c.expr && !c.driven ? c.expr : c.kind === 'angle' ? angleText(v) : fmtLenU(v, unit);
  return `${c.name ?? ''} = ${what}${c.driven ? ' (driven)' : ' - click to edit'}`;
}
