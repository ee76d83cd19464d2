// Cutting by a plane: keeping the side the normal points to, and the section lines of the plane.
// A tessellation often has vertices exactly on the cut plane (a grid cut along one of its lines):
// the cut takes such a vertex as it is, on the rim, rather than splitting an edge a hair's breadth
// from it, which would leave zero-length edges and slivers that tangle the rim.
import type { Mesh, Vec3 } from '../types';
import { bbox } from './measure';
import { compact } from './weld';

/**
 * How near the plane, as a share of the bounding-box diagonal, a vertex counts as on it: ten times
 * the welding's tolerance, so that a point made on a crossed edge never welds to either end.
 */
const ON_PLANE = 1e-5;

const edgeKey = (a: number, b: number): number => (a < b ? a * 4294967296 + b : b * 4294967296 + a);

function signedDistances(mesh: Mesh, o: Vec3, n: Vec3): Float64Array {
  const p = mesh.positions;
  const d = new Float64Array(p.length / 3);
  for (let v = 0; v < d.length; v++) {
    d[v] = (p[v * 3] - o[0]) * n[0] + (p[v * 3 + 1] - o[1]) * n[1] + (p[v * 3 + 2] - o[2]) * n[2];
  }
  return d;
}

/** Which side of the plane each vertex is on: 1 on the normal's side, -1 on the other, 0 on it. */
function sides(mesh: Mesh, d: Float64Array): Int8Array {
  const [x0, y0, z0, x1, y1, z1] = bbox(mesh);
  const near = (Math.hypot(x1 - x0, y1 - y0, z1 - z0) || 1) * ON_PLANE;
  return Int8Array.from(d, (v) => (v > near ? 1 : v < -near ? -1 : 0));
}

/**
 * Keeps the part of the mesh on the normal's side of the plane, splitting crossed triangles. A
 * vertex on the plane is kept and joins the rim as it is; only edges whose ends lie on opposite
 * sides get a new vertex, shared by both triangles of the edge.
 */
export function planeCut(mesh: Mesh, o: Vec3, n: Vec3): Mesh {
  const d = signedDistances(mesh, o, n);
  const side = sides(mesh, d);
  const pos = Array.from(mesh.positions);
  const out: number[] = [];
  const crossings = new Map<number, number>();
  const crossing = (a: number, b: number): number => {
    const key = edgeKey(a, b);
    const known = crossings.get(key);
    if (known !== undefined) return known;
    const t = d[a] / (d[a] - d[b]);
    const v = pos.length / 3;
    for (let k = 0; k < 3; k++) pos.push(pos[a * 3 + k] + t * (pos[b * 3 + k] - pos[a * 3 + k]));
    crossings.set(key, v);
    return v;
  };
  const ix = mesh.indices;
  for (let t = 0; t + 2 < ix.length; t += 3) {
    const tri = [ix[t], ix[t + 1], ix[t + 2]];
    const s = tri.map((v) => side[v]);
    if (!s.includes(-1)) {
      out.push(...tri);
      continue;
    }
    if (!s.includes(1)) continue;
    const on = s.indexOf(0);
    if (on >= 0) {
      // one corner on the plane, one on each side: the kept part is one triangle, from the corner
      // on the plane to the kept corner and the crossing of the edge between the other two
      const b = tri[(on + 1) % 3];
      const c = tri[(on + 2) % 3];
      if (side[b] > 0) out.push(tri[on], b, crossing(b, c));
      else out.push(tri[on], crossing(b, c), c);
      continue;
    }
    // the corner unlike the other two leads, the others follow in the triangle's order
    const inside = s.map((v) => v > 0);
    const count = inside.filter(Boolean).length;
    const lone = count === 1 ? inside.indexOf(true) : inside.indexOf(false);
    const a = tri[lone];
    const b = tri[(lone + 1) % 3];
    const c = tri[(lone + 2) % 3];
    const ab = crossing(a, b);
    const ac = crossing(a, c);
    if (count === 1) out.push(a, ab, ac);
    else out.push(ab, b, c, ab, c, ac);
  }
  return compact({ positions: Float32Array.from(pos), indices: Uint32Array.from(out) });
}

/** The lines where the plane crosses the mesh, chained into polylines of more than two points. */
export function section(mesh: Mesh, o: Vec3, n: Vec3): Vec3[][] {
  const d = signedDistances(mesh, o, n);
  const p = mesh.positions;
  const point = (a: number, b: number): Vec3 => {
    const t = d[a] / (d[a] - d[b]);
    return [0, 1, 2].map((k) => p[a * 3 + k] + t * (p[b * 3 + k] - p[a * 3 + k])) as Vec3;
  };
  interface Segment {
    keys: [number, number];
    points: [Vec3, Vec3];
    used: boolean;
  }
  const segments: Segment[] = [];
  const byKey = new Map<number, Segment[]>();
  const ix = mesh.indices;
  for (let t = 0; t + 2 < ix.length; t += 3) {
    const keys: number[] = [];
    const points: Vec3[] = [];
    for (let k = 0; k < 3; k++) {
      const a = ix[t + k];
      const b = ix[t + ((k + 1) % 3)];
      if (d[a] >= 0 !== d[b] >= 0) {
        keys.push(edgeKey(a, b));
        points.push(point(a, b));
      }
    }
    if (keys.length !== 2) continue;
    const s: Segment = { keys: [keys[0], keys[1]], points: [points[0], points[1]], used: false };
    segments.push(s);
    for (const k of s.keys) {
      const list = byKey.get(k);
      if (list) list.push(s);
      else byKey.set(k, [s]);
    }
  }
  const lines: Vec3[][] = [];
  for (const first of segments) {
    if (first.used) continue;
    first.used = true;
    const chain: Vec3[] = [first.points[0], first.points[1]];
    let key = first.keys[1];
    for (;;) {
      const next = byKey.get(key)?.find((s) => !s.used);
      if (!next) break;
      next.used = true;
      const forward = next.keys[0] === key;
      chain.push(forward ? next.points[1] : next.points[0]);
      key = forward ? next.keys[1] : next.keys[0];
    }
    if (chain.length > 2) lines.push(chain);
  }
  return lines;
}
