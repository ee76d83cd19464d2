// Inference while drawing: a line nearly horizontal or vertical is put exactly on that direction,
// a line from outside a circle that ends near its tangent point ends exactly there, and a line
// leaving a point on a circle along its tangent is made tangent.
import type { SketchData, V2 } from '../../model/types';
import { add2, dist, dot2, mul2, onRoundSweep, SketchIndex, sub2 } from './geom';

/** Lines within this many degrees of horizontal or vertical are made so. */
export const HV_INFER_DEG = 3;

/**
 * The end of a line from a towards p put exactly horizontal or vertical when the line is within
 * `HV_INFER_DEG` of that direction, with the constraint it earns; null otherwise.
 */
export function inferHV(a: V2, p: V2, withinDeg = HV_INFER_DEG): { p: V2; kind: 'horizontal' | 'vertical' } | null {
  const dx = p[0] - a[0];
  const dy = p[1] - a[1];
  if (Math.hypot(dx, dy) < 1e-12) return null;
  const off = (Math.atan2(Math.min(Math.abs(dx), Math.abs(dy)), Math.max(Math.abs(dx), Math.abs(dy))) * 180) / Math.PI;
  if (off > withinDeg) return null;
  return Math.abs(dx) >= Math.abs(dy) ? { p: [p[0], a[1]], kind: 'horizontal' } : { p: [a[0], p[1]], kind: 'vertical' };
}

/** An angle in degrees moved exactly onto the nearest multiple of 90° when within `withinDeg`. */
export function snapAngleToAxis(deg: number, withinDeg = HV_INFER_DEG): number {
  const q = Math.round(deg / 90) * 90;
  return Math.abs(deg - q) <= withinDeg ? ((q % 360) + 360) % 360 : deg;
}

export interface TangentInference {
  /** where the line ends */
  p: V2;
  /** the circle or arc it is tangent to */
  ent: string;
  /** where the "tan" glyph goes: the touch point (end tangent) or the start */
  glyph: V2;
  /** true when the tangent is at the line's end, false when at its start */
  atEnd: boolean;
}

/**
 * The tangent inference of the line tool from start point `startId` towards cursor c. `tol` is
 * the pick tolerance and `entTol` the entity pick tolerance.
 */
export function lineTangent(
  sketch: SketchData,
  startId: string,
  c: V2,
  tol: number,
  entTol: number,
): TangentInference | null {
  const ix = new SketchIndex(sketch);
  const a = ix.pos(startId);
  if (!a) return null;
  const rounds = sketch.entities.filter((e) => e.kind === 'circle' || e.kind === 'arc');

  let under: { id: string; d: number } | null = null;
  for (const e of rounds) {
    const rd = ix.round(e.id);
    if (!rd || !onRoundSweep(c, rd)) continue;
    const d = Math.abs(dist(c, rd.c) - rd.r);
    if (d <= entTol && (!under || d < under.d)) under = { id: e.id, d };
  }
  if (under) {
    const rd = ix.round(under.id);
    if (rd && dist(a, rd.c) > 1.0001 * rd.r) {
      const touch = touchPoints(a, rd.c, rd.r);
      const best = touch.sort((u, v) => dist(u, c) - dist(v, c))[0];
      if (best && dist(best, c) <= 1.2 * tol) return { p: best, ent: under.id, glyph: best, atEnd: true };
    }
  }

  let found: TangentInference | null = null;
  let bestO = 0.9 * tol;
  const tan8 = Math.tan((8 * Math.PI) / 180);
  for (const e of rounds) {
    const rd = ix.round(e.id);
    if (!rd || rd.r < 1e-9) continue;
    const tied =
      sketch.constraints.some((k) => k.kind === 'pointOnCircle' && k.refs[0] === startId && k.refs[1] === e.id) ||
      (e.kind === 'arc' && (e.p1 === startId || e.p2 === startId));
    if (!tied || Math.abs(dist(a, rd.c) - rd.r) > Math.max(1e-3, rd.r * 1e-3)) continue;
    const nrm = mul2(sub2(a, rd.c), 1 / dist(a, rd.c));
    const t: V2 = [-nrm[1], nrm[0]];
    const v = sub2(c, a);
    const s = dot2(v, t);
    const o = Math.abs(dot2(v, nrm));
    if (Math.abs(s) >= 2 * tol && o < bestO && o <= Math.abs(s) * tan8) {
      bestO = o;
      found = { p: add2(a, mul2(t, s)), ent: e.id, glyph: a, atEnd: false };
    }
  }
  return found;
}

/** The touch points of the two tangents from an outside point a to a circle. */
function touchPoints(a: V2, c: V2, r: number): V2[] {
  const d = dist(a, c);
  const u = mul2(sub2(a, c), 1 / d);
  const cosT = r / d;
  const sinT = Math.sqrt(Math.max(0, 1 - cosT * cosT));
  const rot = (s: number): V2 => [u[0] * cosT - s * u[1] * sinT, u[1] * cosT + s * u[0] * sinT];
  return [add2(c, mul2(rot(1), r)), add2(c, mul2(rot(-1), r))];
}
