// Cutting by a plane: keeping the side the normal points to, and the section lines of the plane.
import type { Mesh, Vec3 } from '../types';
import { compact } from './weld';

const edgeKey = (a: number, b: number): number => (a < b ? a * 4294967296 + b : b * 4294967296 + a);

function signedDistances(mesh: Mesh, o: Vec3, n: Vec3): Float64Array {
  const p = mesh.positions;
  const d = new Float64Array(p.length / 3);
  for (let v = 0; v < d.length; v++) {
    d[v] = (p[v * 3] - o[0]) * n[0] + (p[v * 3 + 1] - o[1]) * n[1] + (p[v * 3 + 2] - o[2]) * n[2];
  }
  return d;
}

/** Keeps the part of the mesh on the normal's side of the plane, splitting crossed triangles. */
export function planeCut(mesh: Mesh, o: Vec3, n: Vec3): Mesh {
  const d = signedDistances(mesh, o, n);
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
    const inside = tri.map((v) => d[v] >= 0);
    const count = inside.filter(Boolean).length;
    if (count === 3) {
      out.push(...tri);
      continue;
    }
    if (count === 0) continue;
    // the corner unlike the other two leads, the others follow in the triangle's order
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
