// Finding stored edge and face references again on the current meshes: the edge whose polyline
// passes nearest the stored point, or the face owning the triangle nearest it, but only within
// half a millimetre, so a reference whose geometry is gone is not pinned on a neighbour. They
// decide which references are highlighted and which clicks count as "already picked".
import { add, dot, len, scale, sub } from '../../model/vec';
import type { SubRef, V3 } from '../../model/types';
import { pointCount, pointOf } from './polyline';
import type { BodySource } from './scene';

/** How far a stored point may lie from the edge or face it names. */
export const FIND_RADIUS = 0.5;

function distToSegment(p: V3, a: V3, b: V3): number {
  const ab = sub(b, a);
  const l2 = dot(ab, ab);
  const t = l2 > 0 ? Math.min(1, Math.max(0, dot(sub(p, a), ab) / l2)) : 0;
  return len(sub(p, add(a, scale(ab, t))));
}

/** The closest point to p on triangle abc. */
export function closestOnTriangle(p: V3, a: V3, b: V3, c: V3): V3 {
  const ab = sub(b, a);
  const ac = sub(c, a);
  const ap = sub(p, a);
  const d1 = dot(ab, ap);
  const d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const bp = sub(p, b);
  const d3 = dot(ab, bp);
  const d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return add(a, scale(ab, d1 / (d1 - d3)));
  const cp = sub(p, c);
  const d5 = dot(ab, cp);
  const d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return add(a, scale(ac, d2 / (d2 - d6)));
  const va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return add(b, scale(sub(c, b), (d4 - d3) / (d4 - d3 + (d5 - d6))));
  const denom = 1 / (va + vb + vc);
  return add(a, add(scale(ab, vb * denom), scale(ac, vc * denom)));
}

/** The index of the edge of the reference's body that passes nearest its point, or -1. */
export function nearestEdge(scene: BodySource, ref: SubRef): number {
  const edges = scene.pickBodies()[ref.body]?.edges ?? [];
  let best = -1;
  let bestD = Infinity;
  edges.forEach((poly, e) => {
    const n = pointCount(poly);
    for (let i = 0; i < Math.max(1, n - 1); i++) {
      if (n === 0) break;
      const d =
        n === 1 ? len(sub(ref.p, pointOf(poly, 0))) : distToSegment(ref.p, pointOf(poly, i), pointOf(poly, i + 1));
      if (d < bestD) {
        bestD = d;
        best = e;
      }
    }
  });
  return bestD <= FIND_RADIUS ? best : -1;
}

/** The index of the face of the reference's body with the triangle nearest its point, or -1. */
export function nearestFace(scene: BodySource, ref: SubRef): number {
  const body = scene.pickBodies()[ref.body];
  if (!body) return -1;
  const { positions: pos, indices: idx, triFace } = body;
  const at = (k: number): V3 => [pos[3 * k], pos[3 * k + 1], pos[3 * k + 2]];
  const p = ref.p;
  let best = -1;
  let bestD = Infinity;
  for (let t = 0; t * 3 + 2 < idx.length; t++) {
    const a = at(idx[3 * t]);
    const b = at(idx[3 * t + 1]);
    const c = at(idx[3 * t + 2]);
    // most triangles lie far off on some axis: skip them before the exact test
    const reach = Math.min(bestD, FIND_RADIUS);
    if ([0, 1, 2].some((k) => Math.min(a[k], b[k], c[k]) - p[k] > reach || p[k] - Math.max(a[k], b[k], c[k]) > reach))
      continue;
    const d = len(sub(p, closestOnTriangle(p, a, b, c)));
    if (d < bestD) {
      bestD = d;
      best = triFace[t];
    }
  }
  return bestD <= FIND_RADIUS ? best : -1;
}
