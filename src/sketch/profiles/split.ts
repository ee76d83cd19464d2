// Cuts lines, arcs and circles where they cross or touch one another, so that the face walk sees
// every junction: a rectangle with its diagonals becomes four triangles, a line across a circle
// two half discs. Parallel or collinear lines are never cut against each other.
import type { GeomOut, V2 } from '../../model/types';

const T_TOL = 1e-7;
/** Curves closer than this touch in one point; cuts closer than this are one cut. */
const TOUCH = 1e-5;
const TWO_PI = 2 * Math.PI;

interface LineE {
  g: GeomOut;
  a: V2;
  b: V2;
  ts: number[];
}
interface CurveE {
  g: GeomOut;
  c: V2;
  r: number;
  arc: boolean;
  /** angle of the arc's start */
  start: number;
  sweep: number;
  /** absolute angles of the cuts */
  cuts: number[];
}

/** An angle brought into [0, 2π). */
export function normAngle(t: number): number {
  const r = t % TWO_PI;
  return r < 0 ? r + TWO_PI : r;
}

const angleOf = (c: V2, p: V2): number => Math.atan2(p[1] - c[1], p[0] - c[0]);
const onCurve = (k: CurveE, theta: number): boolean => !k.arc || normAngle(theta - k.start) <= k.sweep + 1e-9;

/** The geometry with lines, arcs and circles cut at their crossings; other entries come first. */
export function splitAtCrossings(geom: readonly GeomOut[]): GeomOut[] {
  const lines: LineE[] = [];
  const curves: CurveE[] = [];
  const rest: GeomOut[] = [];
  for (const g of geom) {
    if (g.k === 'line' && g.a && g.b) lines.push({ g, a: g.a, b: g.b, ts: [] });
    else if (g.k === 'arc' && g.c && g.a && g.b) {
      const start = angleOf(g.c, g.a);
      const sweep = normAngle(angleOf(g.c, g.b) - start) || TWO_PI;
      const r = g.r ?? Math.hypot(g.a[0] - g.c[0], g.a[1] - g.c[1]);
      curves.push({ g, c: g.c, r, arc: true, start, sweep, cuts: [] });
    } else if (g.k === 'circle' && g.c && g.r !== undefined) {
      curves.push({ g, c: g.c, r: g.r, arc: false, start: 0, sweep: TWO_PI, cuts: [] });
    } else rest.push(g);
  }

  for (let i = 0; i < lines.length; i++) {
    for (let j = i + 1; j < lines.length; j++) crossLines(lines[i], lines[j]);
    for (const k of curves) crossLineCurve(lines[i], k);
  }
  for (let i = 0; i < curves.length; i++) for (let j = i + 1; j < curves.length; j++) crossCurves(curves[i], curves[j]);

  const out = [...rest];
  for (const l of lines) out.push(...cutLine(l));
  for (const k of curves) out.push(...cutCurve(k));
  return out;
}

function crossLines(l1: LineE, l2: LineE): void {
  const r: V2 = [l1.b[0] - l1.a[0], l1.b[1] - l1.a[1]];
  const s: V2 = [l2.b[0] - l2.a[0], l2.b[1] - l2.a[1]];
  const den = r[0] * s[1] - r[1] * s[0];
  if (Math.abs(den) < 1e-12) return;
  const q: V2 = [l2.a[0] - l1.a[0], l2.a[1] - l1.a[1]];
  const t = (q[0] * s[1] - q[1] * s[0]) / den;
  const u = (q[0] * r[1] - q[1] * r[0]) / den;
  if (t >= -T_TOL && t <= 1 + T_TOL && u >= -T_TOL && u <= 1 + T_TOL) {
    l1.ts.push(t);
    l2.ts.push(u);
  }
}

function crossLineCurve(l: LineE, k: CurveE): void {
  const p = l.a;
  const d: V2 = [l.b[0] - p[0], l.b[1] - p[1]];
  const A = d[0] * d[0] + d[1] * d[1];
  if (A < 1e-18) return;
  const f: V2 = [p[0] - k.c[0], p[1] - k.c[1]];
  const t0 = -(f[0] * d[0] + f[1] * d[1]) / A;
  const gap = Math.hypot(f[0] + t0 * d[0], f[1] + t0 * d[1]) - k.r;
  if (gap > TOUCH) return;
  let cands = [t0];
  if (gap <= -TOUCH) {
    const B = 2 * (f[0] * d[0] + f[1] * d[1]);
    const Cq = f[0] * f[0] + f[1] * f[1] - k.r * k.r;
    const half = Math.sqrt(Math.max(0, B * B - 4 * A * Cq)) / (2 * A);
    if (half * Math.sqrt(A) >= TOUCH) cands = [t0 - half, t0 + half];
  }
  for (const t of cands) {
    if (t < -T_TOL || t > 1 + T_TOL) continue;
    const theta = angleOf(k.c, [p[0] + t * d[0], p[1] + t * d[1]]);
    if (!onCurve(k, theta)) continue;
    l.ts.push(t);
    k.cuts.push(theta);
  }
}

function crossCurves(k1: CurveE, k2: CurveE): void {
  const dx = k2.c[0] - k1.c[0];
  const dy = k2.c[1] - k1.c[1];
  const D = Math.hypot(dx, dy);
  if (D < 1e-12 || D > k1.r + k2.r + TOUCH || D < Math.abs(k1.r - k2.r) - TOUCH) return;
  const a = (k1.r * k1.r - k2.r * k2.r + D * D) / (2 * D);
  const h = Math.sqrt(Math.max(0, k1.r * k1.r - a * a));
  const m: V2 = [k1.c[0] + (dx * a) / D, k1.c[1] + (dy * a) / D];
  const pts: V2[] =
    h < TOUCH
      ? [m]
      : [
          [m[0] - (h * dy) / D, m[1] + (h * dx) / D],
          [m[0] + (h * dy) / D, m[1] - (h * dx) / D],
        ];
  for (const q of pts) {
    const t1 = angleOf(k1.c, q);
    const t2 = angleOf(k2.c, q);
    if (!onCurve(k1, t1) || !onCurve(k2, t2)) continue;
    k1.cuts.push(t1);
    k2.cuts.push(t2);
  }
}

function cutLine(l: LineE): GeomOut[] {
  const L = Math.hypot(l.b[0] - l.a[0], l.b[1] - l.a[1]) || 1;
  const ts = l.ts.filter((t) => t * L > TOUCH && (1 - t) * L > TOUCH).sort((x, y) => x - y);
  const cuts: number[] = [];
  for (const t of ts) if (cuts.length === 0 || (t - cuts[cuts.length - 1]) * L >= TOUCH) cuts.push(t);
  if (cuts.length === 0) return [l.g];
  const at = (t: number): V2 => [l.a[0] + t * (l.b[0] - l.a[0]), l.a[1] + t * (l.b[1] - l.a[1])];
  const stops = [0, ...cuts, 1];
  const out: GeomOut[] = [];
  for (let i = 0; i + 1 < stops.length; i++) {
    if (stops[i + 1] - stops[i] <= 1e-9) continue;
    out.push({ ...l.g, a: i === 0 ? l.a : at(stops[i]), b: i + 2 === stops.length ? l.b : at(stops[i + 1]) });
  }
  return out;
}

function cutCurve(k: CurveE): GeomOut[] {
  const da = TOUCH / Math.max(k.r, 1e-9);
  const rel = k.arc
    ? k.cuts.map((t) => normAngle(t - k.start)).filter((t) => t > da && t < k.sweep - da)
    : k.cuts.map(normAngle);
  rel.sort((x, y) => x - y);
  const cuts: number[] = [];
  for (const t of rel) if (cuts.length === 0 || t - cuts[cuts.length - 1] >= da) cuts.push(t);
  if (!k.arc && cuts.length > 1 && cuts[0] + TWO_PI - cuts[cuts.length - 1] <= da) cuts.pop();
  if (cuts.length === 0 || (!k.arc && cuts.length < 2)) return [k.g];
  const at = (t: number): V2 => [k.c[0] + k.r * Math.cos(k.start + t), k.c[1] + k.r * Math.sin(k.start + t)];
  const stops = k.arc ? [0, ...cuts, k.sweep] : [...cuts, cuts[0] + TWO_PI];
  const out: GeomOut[] = [];
  for (let i = 0; i + 1 < stops.length; i++) {
    const piece: GeomOut = { ...k.g, k: 'arc', c: k.c, a: at(stops[i]), b: at(stops[i + 1]) };
    delete piece.r;
    if (k.arc && i === 0) piece.a = k.g.a;
    if (k.arc && i + 2 === stops.length) piece.b = k.g.b;
    out.push(piece);
  }
  return out;
}
