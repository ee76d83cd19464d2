// Project Geometry without the scene: which edges bound a face of a display mesh, and what a
// picked part edge or face, or 3D sketch point or segment, becomes in the sketch. Projected lines,
// circles and arcs keep their part edge as `srcM` (their centre points with `at` "center"), and
// 3D sketch geometry keeps `src3`, so both follow their source later.
import type { BodyMesh } from '../../../model/report';
import type { ModelSrc, PlaneDef, SketchData, SkEntity, V2, V3 } from '../../../model/types';
import { add, cross, dot, len, scale, sub } from '../../../model/vec';
import { SketchOps } from '../../ops';
import type { ModelPick } from './types';

export const NOTHING_UNDER = 'Click a model edge or face to project';
export const EDGE_ON = 'Nothing to project (edge is perpendicular to the sketch?)';
export const SEGMENT_ON = 'Nothing to project (segment is perpendicular to the sketch?)';

const unit = (v: V3): V3 | null => {
  const l = len(v);
  return l > 0 ? scale(v, 1 / l) : null;
};

/** The plane's frame: origin, x and y directions, unit normal. */
function frame(plane: PlaneDef): { o: V3; x: V3; y: V3; n: V3 } {
  const n = unit(plane.normal) ?? [0, 0, 1];
  const x = unit(plane.xDir) ?? [1, 0, 0];
  return { o: plane.origin, x, y: cross(n, x), n };
}

/** A world point in sketch coordinates (dropped straight onto the plane). */
export function flatten(plane: PlaneDef, P: V3): V2 {
  const f = frame(plane);
  const r = sub(P, f.o);
  return [dot(r, f.x), dot(r, f.y)];
}

// ---- which edges bound a face ----

function pointTriangle(p: V3, a: V3, b: V3, c: V3): number {
  // the nearest point of triangle abc to p (regions of the triangle, after Ericson)
  const ab = sub(b, a);
  const ac = sub(c, a);
  const ap = sub(p, a);
  const d1 = dot(ab, ap);
  const d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return len(ap);
  const bp = sub(p, b);
  const d3 = dot(ab, bp);
  const d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return len(bp);
  const vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return len(sub(p, add(a, scale(ab, d1 / (d1 - d3)))));
  const cp = sub(p, c);
  const d5 = dot(ab, cp);
  const d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return len(cp);
  const vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return len(sub(p, add(a, scale(ac, d2 / (d2 - d6)))));
  const va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
    const w = (d4 - d3) / (d4 - d3 + (d5 - d6));
    return len(sub(p, add(b, scale(sub(c, b), w))));
  }
  const denom = 1 / (va + vb + vc);
  return len(sub(p, add(a, add(scale(ab, vb * denom), scale(ac, vc * denom)))));
}

/** The polyline of an edge as points. */
export function edgePoints(flat: ArrayLike<number>): V3[] {
  const out: V3[] = [];
  for (let i = 0; i + 2 < flat.length; i += 3) out.push([flat[i], flat[i + 1], flat[i + 2]]);
  return out;
}

/** The diagonal of the bounding box of all bodies. */
export function bodiesDiagonal(meshes: readonly BodyMesh[]): number {
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  for (const m of meshes) {
    for (let i = 0; i + 2 < m.positions.length; i += 3) {
      for (let k = 0; k < 3; k++) {
        lo[k] = Math.min(lo[k], m.positions[i + k]);
        hi[k] = Math.max(hi[k], m.positions[i + k]);
      }
    }
  }
  return lo[0] === Infinity ? 0 : Math.hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
}

/**
 * The edges bounding face `face` of a body: those whose first, middle and last points each lie
 * within max(0.02, 0.002 × `diagonal`) of one of the face's display triangles.
 */
export function faceEdges(mesh: BodyMesh, triangles: ArrayLike<number>, diagonal: number): number[] {
  const tol = Math.max(0.02, 0.002 * diagonal);
  const P = mesh.positions;
  const at = (i: number): V3 => [P[3 * i], P[3 * i + 1], P[3 * i + 2]];
  const tris: [V3, V3, V3][] = [];
  for (let t = 0; t + 2 < triangles.length; t += 3)
    tris.push([at(triangles[t]), at(triangles[t + 1]), at(triangles[t + 2])]);
  const onFace = (p: V3) => tris.some(([a, b, c]) => pointTriangle(p, a, b, c) <= tol);
  // the face's box, grown by the tolerance, rules out most edges at once
  const lo = [Infinity, Infinity, Infinity];
  const hi = [-Infinity, -Infinity, -Infinity];
  for (const t of tris)
    for (const q of t)
      for (let k = 0; k < 3; k++) {
        lo[k] = Math.min(lo[k], q[k] - tol);
        hi[k] = Math.max(hi[k], q[k] + tol);
      }
  const inBox = (q: V3) => q.every((v, k) => v >= lo[k] && v <= hi[k]);
  const out: number[] = [];
  mesh.edges.forEach((flat, i) => {
    const pts = edgePoints(flat);
    if (pts.length < 2 || !inBox(pts[0]) || !inBox(pts[pts.length - 1])) return;
    if ([pts[0], pts[Math.floor(pts.length / 2)], pts[pts.length - 1]].every(onFace)) out.push(i);
  });
  return out;
}

// ---- circles in space ----

/** The circle through a, b and c in space, or null when they are (nearly) collinear. */
function circle3(a: V3, b: V3, c: V3): { c: V3; r: number; n: V3 } | null {
  const u = sub(b, a);
  const v = sub(c, a);
  const w = cross(u, v);
  const ww = dot(w, w);
  if (ww < 1e-18) return null;
  const centre = add(a, scale(add(scale(cross(w, u), dot(v, v)), scale(cross(v, w), dot(u, u))), 1 / (2 * ww)));
  return { c: centre, r: len(sub(a, centre)), n: scale(w, 1 / Math.sqrt(ww)) };
}

/** The circle an edge's points lie on (at least 4 points, each within max(1e-3, r·1e-3)), else null. */
export function edgeCircle(pts: readonly V3[]): { c: V3; r: number; n: V3; closed: boolean } | null {
  const n = pts.length;
  if (n < 4) return null;
  const closed = len(sub(pts[0], pts[n - 1])) < 1e-4;
  const ring = closed ? pts.slice(0, -1) : pts;
  const m = ring.length;
  const fit = circle3(ring[0], ring[Math.floor(m / 3)], ring[Math.floor((2 * m) / 3)]);
  if (!fit) return null;
  const tol = Math.max(1e-3, fit.r * 1e-3);
  const on = ring.every((p) => {
    const r = sub(p, fit.c);
    return Math.abs(dot(r, fit.n)) <= tol && Math.abs(len(r) - fit.r) <= tol;
  });
  return on ? { ...fit, closed } : null;
}

/** The source of a part edge, as projections and snaps record it. */
export function edgeSource(pts: readonly V3[], body: number): ModelSrc {
  let total = 0;
  for (let i = 1; i < pts.length; i++) total += len(sub(pts[i], pts[i - 1]));
  let left = total / 2;
  let p = pts[pts.length - 1];
  for (let i = 1; i < pts.length; i++) {
    const l = len(sub(pts[i], pts[i - 1]));
    if (l >= left && l > 0) {
      p = add(pts[i - 1], scale(sub(pts[i], pts[i - 1]), left / l));
      break;
    }
    left -= l;
  }
  const circle = edgeCircle(pts);
  const d = circle ? circle.n : unit(sub(pts[pts.length - 1], pts[0]));
  return { el: 'edge', body, p, ...(d ? { d } : {}) };
}

// ---- projecting ----

type Result = { sketch: SketchData } | { error: string };

/** Whether a flattened polyline collapses to a point (it stood on the plane). */
const collapsed = (pts: readonly V2[]): boolean =>
  pts.every((p) => Math.hypot(p[0] - pts[0][0], p[1] - pts[0][1]) < 1e-6);

/** Whether two entities are the same curve or point mark on the same points. */
function sameShape(a: SkEntity, b: SkEntity): boolean {
  if (a.kind === 'line' && b.kind === 'line')
    return (a.p1 === b.p1 && a.p2 === b.p2) || (a.p1 === b.p2 && a.p2 === b.p1);
  if (a.kind === 'circle' && b.kind === 'circle') return a.c === b.c && Math.abs(a.r - b.r) <= 1e-4;
  if (a.kind === 'arc' && b.kind === 'arc') return a.c === b.c && a.p1 === b.p1 && a.p2 === b.p2;
  if (a.kind === 'point' && b.kind === 'point') return a.p === b.p;
  return false;
}

/** Marks the entities added since `count` with their source. */
function tagNew(entities: SkEntity[], count: number, tag: (e: SkEntity) => SkEntity): SkEntity[] {
  return entities.map((e, i) => (i >= count ? tag(e) : e));
}

function projectEdge(ops: SketchOps, plane: PlaneDef, pts: readonly V3[], body: number): boolean {
  const count = ops.sk.entities.length;
  const circle = edgeCircle(pts);
  const flat = pts.map((p) => flatten(plane, p));
  if (collapsed(flat)) return false;
  const made = circle
    ? ops.project(flat, flatten(plane, circle.c), circle.closed ? circle.r : undefined)
    : ops.project(flat);
  if (!made) return false;
  // an edge projected before is not made twice (its fixed points were reused)
  const before = ops.sk.entities.slice(0, count);
  ops.sk.entities = [...before, ...ops.sk.entities.slice(count).filter((e) => !before.some((b) => sameShape(b, e)))];
  if (ops.sk.entities.length === count) return true;
  const src = edgeSource(pts, body);
  ops.sk.entities = tagNew(ops.sk.entities, count, (e) => {
    if (e.kind === 'line' || e.kind === 'circle' || e.kind === 'arc') return { ...e, srcM: { ...src } };
    if (e.kind === 'point' && e.center) return { ...e, srcM: { ...src, at: 'center' } };
    return e;
  });
  // a projected circle keeps its size as its centre keeps its place
  for (const e of ops.sk.entities.slice(count))
    if (e.kind === 'circle') ops.addConstraint({ kind: 'fix', refs: [e.id] });
  return true;
}

/** The sketch with the pick projected into it, or why nothing was made. */
export function projectPick(
  sketch: SketchData,
  plane: PlaneDef,
  pick: ModelPick | null,
  mk: (prefix: string) => string,
): Result {
  if (!pick) return { error: NOTHING_UNDER };
  const ops = new SketchOps(sketch, mk);
  const count = sketch.entities.length;
  if (pick.kind === 'point3d') {
    ops.projectPoint(flatten(plane, pick.p));
    const src3 = { sketch: pick.sketch, vertex: pick.vertex };
    ops.sk.entities = tagNew(ops.sk.entities, count, (e) => (e.kind === 'point' ? { ...e, src3 } : e));
    return { sketch: ops.clean() };
  }
  if (pick.kind === 'segment3d') {
    const flat = [flatten(plane, pick.a), flatten(plane, pick.b)];
    if (collapsed(flat) || !ops.project(flat)) return { error: SEGMENT_ON };
    const src3 = { sketch: pick.sketch, seg: pick.seg };
    ops.sk.entities = tagNew(ops.sk.entities, count, (e) => (e.kind === 'line' ? { ...e, src3 } : e));
    return { sketch: ops.clean() };
  }
  let any = false;
  for (const pts of pick.edges) if (projectEdge(ops, plane, pts, pick.body)) any = true;
  return any ? { sketch: ops.clean() } : { error: EDGE_ON };
}

/** What the pick would make, as polylines in the plane; a 3D sketch point as a cross of 7 pixels. */
export function pickOutline(plane: PlaneDef, pick: ModelPick | null, wpp: number): V2[][] {
  if (!pick) return [];
  if (pick.kind === 'point3d') {
    const [x, y] = flatten(plane, pick.p);
    const h = 3.5 * wpp;
    return [
      [
        [x - h, y],
        [x + h, y],
      ],
      [
        [x, y - h],
        [x, y + h],
      ],
    ];
  }
  if (pick.kind === 'segment3d') return [[flatten(plane, pick.a), flatten(plane, pick.b)]];
  return pick.edges.map((pts) => pts.map((p) => flatten(plane, p)));
}
