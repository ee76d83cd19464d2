// Plane geometry shared by the sketch edit operations: rounding of measured values, circle fits,
// parameters along curves and the crossings of lines, arcs and circles.
import type { V2 } from '../../model/types';

export const TAU = Math.PI * 2;

/** A value within 1e-5 of a multiple of 1e-4 becomes that multiple (50.0000003 → 50). */
export function tidy(x: number): number {
  const q = Math.round(x / 1e-4) * 1e-4;
  return Math.abs(x - q) < 1e-5 ? Number(q.toFixed(4)) : x;
}

export const sub = (a: V2, b: V2): V2 => [a[0] - b[0], a[1] - b[1]];
export const add = (a: V2, b: V2): V2 => [a[0] + b[0], a[1] + b[1]];
export const mul = (a: V2, k: number): V2 => [a[0] * k, a[1] * k];
export const dot = (a: V2, b: V2): number => a[0] * b[0] + a[1] * b[1];
export const cross = (a: V2, b: V2): number => a[0] * b[1] - a[1] * b[0];
export const len = (a: V2): number => Math.hypot(a[0], a[1]);
export const dist = (a: V2, b: V2): number => Math.hypot(a[0] - b[0], a[1] - b[1]);
export const unit = (a: V2): V2 => {
  const l = len(a) || 1;
  return [a[0] / l, a[1] / l];
};

/** Circumcentre of three points; null when they are (nearly) collinear. */
export function circum(a: V2, b: V2, c: V2): V2 | null {
  const det = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
  if (Math.abs(det) < 1e-12) return null;
  const a2 = dot(a, a);
  const b2 = dot(b, b);
  const c2 = dot(c, c);
  return [
    (a2 * (b[1] - c[1]) + b2 * (c[1] - a[1]) + c2 * (a[1] - b[1])) / det,
    (a2 * (c[0] - b[0]) + b2 * (a[0] - c[0]) + c2 * (b[0] - a[0])) / det,
  ];
}

/** Least-squares circle centre from the start `c`: Gauss-Newton on the radial residuals. */
export function fitCircle(pts: V2[], c: V2): V2 {
  let [cx, cy] = c;
  for (let it = 0; it < 20; it++) {
    const ds = pts.map((p) => Math.hypot(p[0] - cx, p[1] - cy));
    const R = ds.reduce((s, d) => s + d, 0) / pts.length;
    // residual |p − c| − R; its gradient in c is −(p − c)/|p − c| + mean of the same
    let mx = 0;
    let my = 0;
    const gs: V2[] = pts.map((p, i) => {
      const g: V2 = [-(p[0] - cx) / (ds[i] || 1), -(p[1] - cy) / (ds[i] || 1)];
      mx += g[0] / pts.length;
      my += g[1] / pts.length;
      return g;
    });
    let a11 = 0;
    let a12 = 0;
    let a22 = 0;
    let b1 = 0;
    let b2 = 0;
    gs.forEach((g, i) => {
      const jx = g[0] - mx;
      const jy = g[1] - my;
      const r = ds[i] - R;
      a11 += jx * jx;
      a12 += jx * jy;
      a22 += jy * jy;
      b1 -= jx * r;
      b2 -= jy * r;
    });
    const det = a11 * a22 - a12 * a12;
    if (Math.abs(det) < 1e-18) break;
    const sx = (b1 * a22 - b2 * a12) / det;
    const sy = (a11 * b2 - a12 * b1) / det;
    cx += sx;
    cy += sy;
    if (Math.hypot(sx, sy) < 1e-12) break;
  }
  return [tidy(cx), tidy(cy)];
}

/** A curve that takes part in crossings, with its geometry resolved. */
export type Curve =
  | { kind: 'line'; a: V2; b: V2 }
  | { kind: 'arc'; c: V2; r: number; a0: number; span: number }
  | { kind: 'circle'; c: V2; r: number };

/** Angle of `p` about `c` in 0..2π. */
export function angleOf(c: V2, p: V2): number {
  const t = Math.atan2(p[1] - c[1], p[0] - c[0]);
  return t < 0 ? t + TAU : t;
}

/** Counter-clockwise span from angle a0 to a1 (2π for ends that coincide). */
export function spanOf(a0: number, a1: number): number {
  let s = a1 - a0;
  while (s < 0) s += TAU;
  while (s >= TAU) s -= TAU;
  return s < 1e-9 ? TAU : s;
}

/** Parameter of the point `p` (on or near the curve): line 0..1, arc angle from p1, circle angle. */
export function paramOf(cv: Curve, p: V2): number {
  if (cv.kind === 'line') {
    const d = sub(cv.b, cv.a);
    return dot(sub(p, cv.a), d) / (dot(d, d) || 1);
  }
  const t = angleOf(cv.c, p);
  if (cv.kind === 'circle') return t;
  let u = t - cv.a0;
  while (u < 0) u += TAU;
  while (u >= TAU) u -= TAU;
  return u;
}

export function pointAt(cv: Curve, t: number): V2 {
  if (cv.kind === 'line') return add(cv.a, mul(sub(cv.b, cv.a), t));
  const a = cv.kind === 'arc' ? cv.a0 + t : t;
  return [cv.c[0] + cv.r * Math.cos(a), cv.c[1] + cv.r * Math.sin(a)];
}

/** Whether `p` (on the curve's carrier) lies on the bounded curve. */
function within(cv: Curve, p: V2): boolean {
  if (cv.kind === 'line') {
    const t = paramOf(cv, p);
    return t >= -1e-9 && t <= 1 + 1e-9;
  }
  if (cv.kind === 'circle') return true;
  const u = paramOf(cv, p);
  return u <= cv.span + 1e-9 || u >= TAU - 1e-9;
}

/** Points where the carriers of two curves meet (lines infinite, arcs as full circles). */
function carrierCrossings(a: Curve, b: Curve): V2[] {
  if (a.kind === 'line' && b.kind === 'line') {
    const d1 = sub(a.b, a.a);
    const d2 = sub(b.b, b.a);
    const cr = cross(d1, d2);
    if (Math.abs(cr) <= 1e-12) return [];
    const t = cross(sub(b.a, a.a), d2) / cr;
    return [add(a.a, mul(d1, t))];
  }
  if (a.kind === 'line' || b.kind === 'line') {
    const ln = (a.kind === 'line' ? a : b) as Extract<Curve, { kind: 'line' }>;
    const ci = (a.kind === 'line' ? b : a) as Exclude<Curve, { kind: 'line' }>;
    const d = sub(ln.b, ln.a);
    const f = sub(ln.a, ci.c);
    const A = dot(d, d);
    const B = 2 * dot(f, d);
    const C = dot(f, f) - ci.r * ci.r;
    let disc = B * B - 4 * A * C;
    if (A === 0 || disc < -1e-12) return [];
    disc = Math.max(0, disc);
    const s = Math.sqrt(disc);
    return [add(ln.a, mul(d, (-B - s) / (2 * A))), add(ln.a, mul(d, (-B + s) / (2 * A)))];
  }
  const ca = a as Exclude<Curve, { kind: 'line' }>;
  const cb = b as Exclude<Curve, { kind: 'line' }>;
  const d = dist(ca.c, cb.c);
  if (!(d > 1e-12 && d <= ca.r + cb.r + 1e-9 && d >= Math.abs(ca.r - cb.r) - 1e-9)) return [];
  const x = (d * d + ca.r * ca.r - cb.r * cb.r) / (2 * d);
  const h = Math.sqrt(Math.max(0, ca.r * ca.r - x * x));
  const u = unit(sub(cb.c, ca.c));
  const m = add(ca.c, mul(u, x));
  return [add(m, mul([-u[1], u[0]], h)), add(m, mul([u[1], -u[0]], h))];
}

/** Crossings of `a` with `b` (b bounded; a bounded unless `unbounded`). */
export function crossings(a: Curve, b: Curve, unbounded = false): V2[] {
  return carrierCrossings(a, b).filter((p) => (unbounded || within(a, p)) && within(b, p));
}

/** Nearest point on a segment, or the radial projection onto an arc's or circle's circle. */
export function closestOn(cv: Curve, p: V2): V2 {
  if (cv.kind === 'line') {
    const t = Math.min(1, Math.max(0, paramOf(cv, p)));
    return pointAt(cv, t);
  }
  return add(cv.c, mul(unit(sub(p, cv.c)), cv.r));
}
