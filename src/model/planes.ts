// Plane and axis helpers for work geometry: planes from three points, at an angle about a line
// or offset along their normal, the re-basing of a plane onto a moved face, the work axis from
// its picks, and the tolerance tests that tell a real move from the noise of picked points.
import { add, copy, cross, dot, len, normalize, scale, sub } from './vec';
import type { AxisRef, Line3, PlaneDef, V2, V3 } from './types';

export { normalize } from './vec';

export const HINGE_MESSAGE =
  'The line to turn around must lie in (or run parallel to) the base face - pick another line or base';
export const SAME_POINT_MESSAGE = 'Both clicks are on the same point - pick another point';
export const PARALLEL_PLANES_MESSAGE = 'The two planes are parallel - they do not meet in a line';

/** Every component differs by less than 1e-12. */
export function sameVec(a: V3, b: V3): boolean {
  return Math.abs(a[0] - b[0]) < 1e-12 && Math.abs(a[1] - b[1]) < 1e-12 && Math.abs(a[2] - b[2]) < 1e-12;
}

/** Distance from a point to the line through `o` along `d`. */
function distToLine(p: V3, o: V3, d: V3): number {
  const u = normalize(d);
  const w = sub(p, o);
  return len(sub(w, scale(u, dot(w, u))));
}

/** The same line: parallel either way within 1e-8, and b's origin within 1e-4 of line a. */
export function sameLine(a: Line3, b: Line3): boolean {
  const k = dot(normalize(a.dir), normalize(b.dir));
  return Math.abs(Math.abs(k) - 1) <= 1e-8 && distToLine(b.origin, a.origin, a.dir) < 1e-4;
}

/** The same plane: normals agree within 1e-8 (a reversed normal is another plane), origin within 1e-4. */
export function samePlane(a: { origin: V3; normal: V3 }, b: { origin: V3; normal: V3 }): boolean {
  const na = normalize(a.normal);
  return Math.abs(dot(na, normalize(b.normal)) - 1) <= 1e-8 && Math.abs(dot(sub(b.origin, a.origin), na)) < 1e-4;
}

/** Turns d to point like r (kernel edges may run the other way round). */
export function align(d: V3, r: V3): V3 {
  return dot(d, r) < 0 ? sub([0, 0, 0], d) : copy(d);
}

/** The projection of p onto the plane through o with normal n. */
export function projectToPlane(p: V3, o: V3, n: V3): V3 {
  const u = normalize(n);
  return sub(p, scale(u, dot(sub(p, o), u)));
}

/** The same plane with its origin moved by d along its unit normal. */
export function offsetPlane(plane: PlaneDef, d: number): PlaneDef {
  return {
    origin: add(plane.origin, scale(normalize(plane.normal), d)),
    xDir: copy(plane.xDir),
    normal: copy(plane.normal),
  };
}

/** The plane through three points, origin at the first and x toward the second; null when they are (nearly) collinear. */
export function planeFrom3(points: V3[]): PlaneDef | null {
  if (points.length < 3) return null;
  const [p0, p1, p2] = points;
  const u = sub(p1, p0);
  const v = sub(p2, p0);
  const n = cross(u, v);
  const lu = len(u);
  const lv = len(v);
  if (lu === 0 || lv === 0 || len(n) < 1e-6 * lu * lv) return null;
  return { origin: copy(p0), xDir: normalize(u), normal: normalize(n) };
}

/** The plane through a line, turned by `deg` from the base plane about it, then offset. */
export function anglePlane(base: PlaneDef, axis: Line3, deg: number, offset = 0): PlaneDef {
  const d = normalize(axis.dir);
  const nb = normalize(base.normal);
  let q = sub(nb, scale(d, dot(nb, d)));
  if (len(q) < 1e-6) q = cross(d, Math.abs(d[0]) < 0.9 ? [1, 0, 0] : [0, 1, 0]);
  q = normalize(q);
  const c = cross(d, q);
  const a = (deg * Math.PI) / 180;
  const n = normalize(add(scale(q, Math.cos(a)), scale(c, Math.sin(a))));
  return offsetPlane({ origin: copy(axis.origin), xDir: d, normal: n }, offset);
}

/**
 * The plane of a sketch on a face through `point` with `normal`: its origin is the world origin
 * projected onto the face's plane, and its x axis is world Y crossed with the normal (world X for a
 * face that looks up or down), so sketches on parallel faces share one frame.
 */
export function planeFromFace(point: V3, normal: V3): PlaneDef {
  const n = normalize(normal);
  const origin = scale(n, dot(point, n));
  let x: V3 = Math.abs(n[1]) > 0.9 ? [1, 0, 0] : normalize([n[2], 0, -n[0]]);
  x = normalize(sub(x, scale(n, dot(x, n))));
  return { origin, xDir: x, normal: n };
}

/** Why a line cannot be the hinge of an angled plane on this base, or null. */
export function hingeError(base: PlaneDef, axis: Line3): string | null {
  return Math.abs(dot(normalize(axis.dir), normalize(base.normal))) > 1e-3 ? HINGE_MESSAGE : null;
}

/** A plane moved onto normal n through o, keeping its x direction as square as it can. */
export function rebasePlane(plane: PlaneDef, n: V3, o: V3): PlaneDef {
  const nh = normalize(n);
  const flat = (v: V3) => sub(v, scale(nh, dot(v, nh)));
  let x = flat(plane.xDir);
  if (len(x) < 1e-6) x = flat(Math.abs(nh[0]) < 0.9 ? [1, 0, 0] : [0, 1, 0]);
  return { origin: projectToPlane(plane.origin, o, nh), xDir: normalize(x), normal: nh };
}

export type AxisAnswer = { origin: V3; dir: V3; label: string } | { error: string } | null;

/** The work axis from its picks: an axis with a label, an error, or null while incomplete. */
export function axisFromRefs(refs: readonly AxisRef[]): AxisAnswer {
  if (refs.length === 0) return null;
  if (refs.length === 1) {
    const r = refs[0];
    if (r.kind === 'line') return { origin: copy(r.origin), dir: normalize(r.dir), label: r.what ?? 'on line' };
    if (r.kind === 'plane')
      return {
        origin: copy(r.at),
        dir: normalize(r.plane.normal),
        label: 'normal to face (pick a point or a 2nd plane)',
      };
    return null;
  }
  const [a, b] = refs;
  if (a.kind === 'point' && b.kind === 'point') {
    const d = sub(b.p, a.p);
    if (len(d) < 1e-6) return { error: SAME_POINT_MESSAGE };
    return { origin: copy(a.p), dir: normalize(d), label: 'through 2 points' };
  }
  const point = refs.find((r) => r.kind === 'point') as Extract<AxisRef, { kind: 'point' }> | undefined;
  const line = refs.find((r) => r.kind === 'line') as Extract<AxisRef, { kind: 'line' }> | undefined;
  const planes = refs.filter((r) => r.kind === 'plane') as Extract<AxisRef, { kind: 'plane' }>[];
  if (point && line)
    return { origin: copy(point.p), dir: normalize(line.dir), label: 'through point, parallel to line' };
  if (point && planes.length === 1)
    return { origin: copy(point.p), dir: normalize(planes[0].plane.normal), label: 'normal to plane through point' };
  if (planes.length === 2) {
    const m1 = normalize(planes[0].plane.normal);
    const m2 = normalize(planes[1].plane.normal);
    const dir = cross(m1, m2);
    if (len(dir) < 1e-6) return { error: PARALLEL_PLANES_MESSAGE };
    const d1 = dot(m1, planes[0].plane.origin);
    const d2 = dot(m2, planes[1].plane.origin);
    const k = dot(m1, m2);
    const det = 1 - k * k;
    const c1 = (d1 - d2 * k) / det;
    const c2 = (d2 - d1 * k) / det;
    return { origin: add(scale(m1, c1), scale(m2, c2)), dir: normalize(dir), label: 'intersection of 2 planes' };
  }
  return null;
}

/** Maps world points into the plane's 2D coordinates (x along xDir, y along normal × xDir). */
export function planeTo2(plane: PlaneDef): (q: V3) => V2 {
  const x = normalize(plane.xDir);
  const y = normalize(cross(plane.normal, plane.xDir));
  const z = normalize(plane.normal);
  // reciprocal basis, so a frame whose x is not square to the normal still maps exactly
  const yz = cross(y, z);
  const zx = cross(z, x);
  const det = dot(x, yz);
  const o = plane.origin;
  if (Math.abs(det) < 1e-12) return (q) => [dot(sub(q, o), x), dot(sub(q, o), y)];
  return (q) => {
    const r = sub(q, o);
    return [dot(r, yz) / det, dot(r, zx) / det];
  };
}
