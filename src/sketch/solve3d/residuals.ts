// The equations of 3D sketch constraints, each a small function of the points. Parallel and
// perpendicular are written so that they keep a slope where the plain cross and dot products
// have none (parallel on segments at exactly 90°, perpendicular on exactly parallel ones): the
// solver then turns the free segment instead of stalling there.
import type { C3, V3 } from '../../model/types';

type Pts = readonly V3[];

const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const norm = (a: V3): number => Math.hypot(a[0], a[1], a[2]);
const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

/** The vector of segment i (from point i to point i + 1). */
export const segVec = (p: Pts, i: number): V3 => sub(p[i + 1], p[i]);

/** Segment i's unit direction, or zero for a segment of no length. */
function unitOf(p: Pts, i: number): V3 {
  const d = segVec(p, i);
  const l = norm(d) || 1;
  return [d[0] / l, d[1] / l, d[2] / l];
}

/** Length of segment i. */
export function segLength(points: Pts, i: number): number {
  return norm(segVec(points, i));
}

/** The constraint kinds that give a segment a direction, which a zero-length segment cannot have. */
export const DIRECTIONAL = new Set<C3['kind']>(['axisX', 'axisY', 'axisZ', 'parallel', 'perpendicular']);

/** Whether a constraint names only segments that exist (fix: a point that exists). */
export function inRange(c: C3, n: number): boolean {
  const seg = (i: number | undefined): boolean => i !== undefined && Number.isInteger(i) && i >= 0 && i <= n - 2;
  if (c.kind === 'fix') return Number.isInteger(c.a) && c.a >= 0 && c.a < n;
  if (c.kind === 'parallel' || c.kind === 'perpendicular' || c.kind === 'equal') return seg(c.a) && seg(c.b);
  return seg(c.a);
}

/**
 * The residual functions of one constraint. `start` are the points the solve started from:
 * a parallel pair aims at the sense it is nearer (same sense at exactly 90°).
 */
export function residuals3(c: C3, start: Pts): ((p: Pts) => number)[] {
  if (c.kind === 'fix' || !inRange(c, start.length)) return [];
  const a = c.a;
  const b = c.b ?? 0;
  switch (c.kind) {
    case 'axisX':
      return [(p) => segVec(p, a)[1], (p) => segVec(p, a)[2]];
    case 'axisY':
      return [(p) => segVec(p, a)[0], (p) => segVec(p, a)[2]];
    case 'axisZ':
      return [(p) => segVec(p, a)[0], (p) => segVec(p, a)[1]];
    case 'length': {
      const v = c.value ?? 0;
      return [(p) => segLength(p, a) - v];
    }
    case 'equal':
      return [(p) => segLength(p, a) - segLength(p, b)];
    case 'parallel': {
      const sense = dot(unitOf(start, a), unitOf(start, b)) < 0 ? -1 : 1;
      return [0, 1, 2].map((k) => (p: Pts) => unitOf(p, b)[k] - sense * unitOf(p, a)[k]);
    }
    case 'perpendicular':
      return [
        (p) => {
          const ua = unitOf(p, a);
          const ub = unitOf(p, b);
          return Math.atan2(norm(cross(ua, ub)), dot(ua, ub)) - Math.PI / 2;
        },
      ];
  }
}
