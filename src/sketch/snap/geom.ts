// Small 2D geometry shared by snapping, inference and dimensions: distances, feet, crossings of
// infinite lines and circles, and the lookup of a sketch's points and curves by id.
import type { SketchData, SkEntity, SkPoint, V2 } from '../../model/types';

export const dist = (a: V2, b: V2): number => Math.hypot(a[0] - b[0], a[1] - b[1]);
export const sub2 = (a: V2, b: V2): V2 => [a[0] - b[0], a[1] - b[1]];
export const add2 = (a: V2, b: V2): V2 => [a[0] + b[0], a[1] + b[1]];
export const mul2 = (a: V2, k: number): V2 => [a[0] * k, a[1] * k];
export const dot2 = (a: V2, b: V2): number => a[0] * b[0] + a[1] * b[1];
export const cross2 = (a: V2, b: V2): number => a[0] * b[1] - a[1] * b[0];
export const mid2 = (a: V2, b: V2): V2 => [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];

/** The nearest point of segment a-b to p, and its parameter in [0, 1]. */
export function footOnSegment(p: V2, a: V2, b: V2): { q: V2; t: number } {
  const d = sub2(b, a);
  const l2 = dot2(d, d);
  const t = l2 < 1e-24 ? 0 : Math.max(0, Math.min(1, dot2(sub2(p, a), d) / l2));
  return { q: [a[0] + d[0] * t, a[1] + d[1] * t], t };
}

/** Distance from p to the infinite line through a and b (to a when they coincide). */
export function distToLine(p: V2, a: V2, b: V2): number {
  const d = sub2(b, a);
  const l = Math.hypot(d[0], d[1]);
  return l < 1e-12 ? dist(p, a) : Math.abs(cross2(d, sub2(p, a))) / l;
}

/** The foot of p on the infinite line through a and b. */
export function footOnLine(p: V2, a: V2, b: V2): V2 {
  const d = sub2(b, a);
  const l2 = dot2(d, d);
  if (l2 < 1e-24) return [a[0], a[1]];
  const t = dot2(sub2(p, a), d) / l2;
  return [a[0] + d[0] * t, a[1] + d[1] * t];
}

/** Angle of v in degrees, in [0, 360). */
export function angleDeg(v: V2): number {
  const a = (Math.atan2(v[1], v[0]) * 180) / Math.PI;
  return a < 0 ? a + 360 : a >= 360 ? a - 360 : a;
}

/** True when angle `a` (radians, about the centre) lies on the counter-clockwise sweep a1 → a2. */
export function inSweep(a: number, a1: number, a2: number): boolean {
  const sweep = normAngle(a2 - a1) || TAU;
  return normAngle(a - a1) <= sweep + 1e-12;
}

const TAU = Math.PI * 2;
const normAngle = (x: number) => ((x % TAU) + TAU) % TAU;

/** Crossings of two infinite lines (none when parallel). */
export function lineLine(a1: V2, a2: V2, b1: V2, b2: V2): V2[] {
  const r = sub2(a2, a1);
  const s = sub2(b2, b1);
  const den = cross2(r, s);
  if (Math.abs(den) < 1e-15 * (dot2(r, r) + dot2(s, s) + 1e-300)) return [];
  const t = cross2(sub2(b1, a1), s) / den;
  return [[a1[0] + r[0] * t, a1[1] + r[1] * t]];
}

/** Crossings of an infinite line and a circle. */
export function lineCircle(a: V2, b: V2, c: V2, r: number): V2[] {
  const d = sub2(b, a);
  const l = Math.hypot(d[0], d[1]);
  if (l < 1e-12) return [];
  const u: V2 = [d[0] / l, d[1] / l];
  const f = footOnLine(c, a, b);
  const h = dist(f, c);
  if (h > r + 1e-12) return [];
  const k = Math.sqrt(Math.max(0, r * r - h * h));
  return k < 1e-12 ? [f] : [add2(f, mul2(u, k)), sub2(f, mul2(u, k))];
}

/** Crossings of two circles. */
export function circleCircle(c1: V2, r1: number, c2: V2, r2: number): V2[] {
  const d = dist(c1, c2);
  if (d < 1e-12 || d > r1 + r2 + 1e-12 || d < Math.abs(r1 - r2) - 1e-12) return [];
  const a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const h = Math.sqrt(Math.max(0, r1 * r1 - a * a));
  const u = mul2(sub2(c2, c1), 1 / d);
  const m = add2(c1, mul2(u, a));
  if (h < 1e-12) return [m];
  const n: V2 = [-u[1], u[0]];
  return [add2(m, mul2(n, h)), sub2(m, mul2(n, h))];
}

/** A sketch's points and entities by id. */
export class SketchIndex {
  readonly points = new Map<string, SkPoint>();
  readonly entities = new Map<string, SkEntity>();
  constructor(readonly sketch: SketchData) {
    for (const p of sketch.points) this.points.set(p.id, p);
    for (const e of sketch.entities) this.entities.set(e.id, e);
  }
  pos(id: string): V2 | null {
    const p = this.points.get(id);
    return p ? [p.x, p.y] : null;
  }
  /** The ends of a line entity. */
  line(id: string): [V2, V2] | null {
    const e = this.entities.get(id);
    if (!e || e.kind !== 'line') return null;
    const a = this.pos(e.p1);
    const b = this.pos(e.p2);
    return a && b ? [a, b] : null;
  }
  /** Centre and radius of a circle or arc. */
  round(id: string): { c: V2; r: number; arc?: [V2, V2] } | null {
    const e = this.entities.get(id);
    if (!e) return null;
    if (e.kind === 'circle') {
      const c = this.pos(e.c);
      return c ? { c, r: e.r } : null;
    }
    if (e.kind === 'arc') {
      const c = this.pos(e.c);
      const a = this.pos(e.p1);
      const b = this.pos(e.p2);
      return c && a && b ? { c, r: dist(a, c), arc: [a, b] } : null;
    }
    return null;
  }
}

const indexes = new WeakMap<SketchData, SketchIndex>();

/** The index of a sketch, kept while the sketch object lives (a sketch is never changed in place). */
export function sketchIndex(sketch: SketchData): SketchIndex {
  let ix = indexes.get(sketch);
  if (!ix) {
    ix = new SketchIndex(sketch);
    indexes.set(sketch, ix);
  }
  return ix;
}

/** True when p lies on the arc's sweep (or the curve is a full circle). */
export function onRoundSweep(p: V2, rd: { c: V2; arc?: [V2, V2] }): boolean {
  if (!rd.arc) return true;
  const [cx, cy] = rd.c;
  const [a, b] = rd.arc;
  return inSweep(Math.atan2(p[1] - cy, p[0] - cx), Math.atan2(a[1] - cy, a[0] - cx), Math.atan2(b[1] - cy, b[0] - cx));
}
