// The part's edges that lie in the sketch plane, taken from the display meshes of the last
// rebuild and flattened into sketch coordinates, each with what a projection of it needs: whether
// it is closed or straight, the circle it lies on, its model source and its 3D ends. Snapping and
// projection read this list; it is cached until the meshes, the plane or the hidden bodies change.
import type { ModelSrc, PlaneDef, V2, V3 } from '../../model/types';
import { add, cross, dot, len, scale, sub } from '../../model/vec';
import { circleOf } from './fit';
import type { ModelEdge } from './types';

/** The part of a body's display mesh that edges are read from. */
export interface EdgeSource {
  /** one polyline per edge, 3 values per point */
  edges: readonly Float32Array[];
}

const ON_PLANE = 2e-3;

const unit = (v: V3): V3 | undefined => {
  const l = len(v);
  return l > 0 ? scale(v, 1 / l) : undefined;
};

function halfwayAlong(pts: readonly V3[]): V3 {
  let total = 0;
  for (let i = 1; i < pts.length; i++) total += len(sub(pts[i], pts[i - 1]));
  let left = total / 2;
  for (let i = 1; i < pts.length; i++) {
    const l = len(sub(pts[i], pts[i - 1]));
    if (l >= left && l > 0) return add(pts[i - 1], scale(sub(pts[i], pts[i - 1]), left / l));
    left -= l;
  }
  return pts[pts.length - 1];
}

/** The part edges in the plane of `plane`, body by body, hidden bodies skipped. */
export function modelEdges(
  meshes: readonly (EdgeSource | null | undefined)[],
  plane: PlaneDef,
  hidden: ReadonlySet<number> = new Set(),
): ModelEdge[] {
  const o = plane.origin;
  const n = unit(plane.normal) ?? [0, 0, 1];
  const x = unit(plane.xDir) ?? [1, 0, 0];
  const y = cross(n, x);
  const out: ModelEdge[] = [];
  meshes.forEach((mesh, body) => {
    if (!mesh || hidden.has(body)) return;
    for (const flat of mesh.edges) {
      const count = Math.floor(flat.length / 3);
      if (count < 2) continue;
      const p3: V3[] = [];
      const p2: V2[] = [];
      let inPlane = true;
      for (let i = 0; i < count && inPlane; i++) {
        const P: V3 = [flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]];
        const r = sub(P, o);
        if (Math.abs(dot(r, n)) > ON_PLANE) inPlane = false;
        p3.push(P);
        p2.push([dot(r, x), dot(r, y)]);
      }
      if (!inPlane) continue;
      out.push(edgeOf(p2, p3, body, o, x, y));
    }
  });
  return out;
}

function edgeOf(p2: V2[], p3: V3[], body: number, o: V3, x: V3, y: V3): ModelEdge {
  const k = p2.length;
  const first = p2[0];
  const last = p2[k - 1];
  const closed = k > 3 && Math.hypot(first[0] - last[0], first[1] - last[1]) <= 1e-4;
  let straight = !closed;
  if (straight) {
    const dx = last[0] - first[0];
    const dy = last[1] - first[1];
    const l = Math.hypot(dx, dy);
    for (const p of p2) {
      const off =
        l < 1e-12
          ? Math.hypot(p[0] - first[0], p[1] - first[1])
          : Math.abs(dx * (p[1] - first[1]) - dy * (p[0] - first[0])) / l;
      if (off > 1e-4) {
        straight = false;
        break;
      }
    }
  }
  const circle = !straight ? (circleOf(p2, closed) ?? undefined) : undefined;
  const src: ModelSrc = { el: 'edge', body, p: halfwayAlong(p3) };
  let d: V3 | undefined;
  if (circle) {
    const C = add(o, add(scale(x, circle.c[0]), scale(y, circle.c[1])));
    d = unit(cross(sub(p3[Math.floor(k / 3)], C), sub(p3[Math.floor((2 * k) / 3)], C)));
  } else {
    d = unit(sub(p3[k - 1], p3[0]));
  }
  if (d) src.d = d;
  const edge: ModelEdge = { pts: p2, closed, straight, src, ends: [p3[0], p3[k - 1]] };
  if (circle) edge.circle = circle;
  return edge;
}

/** A `modelEdges` that answers from its last result while its three inputs are the same. */
export function cachedModelEdges(): typeof modelEdges {
  let last: { meshes: unknown; plane: PlaneDef; hidden: ReadonlySet<number> | undefined; out: ModelEdge[] } | null =
    null;
  return (meshes, plane, hidden) => {
    if (last && last.meshes === meshes && samePlane(last.plane, plane) && sameSet(last.hidden, hidden)) return last.out;
    const out = modelEdges(meshes, plane, hidden);
    last = { meshes, plane, hidden: hidden ? new Set(hidden) : undefined, out };
    return out;
  };
}

const samePlane = (a: PlaneDef, b: PlaneDef) =>
  [a.origin, a.xDir, a.normal].every((v, i) => v.every((c, j) => c === [b.origin, b.xDir, b.normal][i][j]));

function sameSet(a: ReadonlySet<number> | undefined, b: ReadonlySet<number> | undefined): boolean {
  const sa = a ?? new Set<number>();
  const sb = b ?? new Set<number>();
  if (sa.size !== sb.size) return false;
  for (const v of sa) if (!sb.has(v)) return false;
  return true;
}
