// Fitting to picked areas of a scan: growing a region of gently turning triangles from a seed,
// and fitting a plane or a cylinder to the region's vertices.
import type { Mesh, Vec3 } from '../types';
import { solve3, symmetricEigen } from './eigen';

const edgeKey = (a: number, b: number): number => (a < b ? a * 4294967296 + b : b * 4294967296 + a);

function unitNormal(mesh: Mesh, t: number): Vec3 {
  const p = mesh.positions;
  const [a, b, c] = [mesh.indices[t * 3] * 3, mesh.indices[t * 3 + 1] * 3, mesh.indices[t * 3 + 2] * 3];
  const u = [p[b] - p[a], p[b + 1] - p[a + 1], p[b + 2] - p[a + 2]];
  const v = [p[c] - p[a], p[c + 1] - p[a + 1], p[c + 2] - p[a + 2]];
  const n: Vec3 = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
  const l = Math.hypot(...n);
  return l > 0 ? [n[0] / l, n[1] / l, n[2] / l] : [0, 0, 0];
}

/** The triangles reached from `seed` across edges where the normal turns by at most `maxAngle` degrees. */
export function growRegion(mesh: Mesh, seed: number, maxAngle: number, limit = 200_000): number[] {
  const ix = mesh.indices;
  const byEdge = new Map<number, number[]>();
  for (let t = 0; t * 3 + 2 < ix.length; t++) {
    for (let k = 0; k < 3; k++) {
      const key = edgeKey(ix[t * 3 + k], ix[t * 3 + ((k + 1) % 3)]);
      const list = byEdge.get(key);
      if (list) list.push(t);
      else byEdge.set(key, [t]);
    }
  }
  const cos = Math.cos((maxAngle * Math.PI) / 180);
  const seen = new Set<number>([seed]);
  const order = [seed];
  for (let i = 0; i < order.length && order.length < limit; i++) {
    const t = order[i];
    const n = unitNormal(mesh, t);
    for (let k = 0; k < 3 && order.length < limit; k++) {
      for (const u of byEdge.get(edgeKey(ix[t * 3 + k], ix[t * 3 + ((k + 1) % 3)])) ?? []) {
        if (seen.has(u)) continue;
        const m = unitNormal(mesh, u);
        if (n[0] * m[0] + n[1] * m[1] + n[2] * m[2] < cos) continue;
        seen.add(u);
        order.push(u);
        if (order.length >= limit) break;
      }
    }
  }
  return order;
}

function distinctVertices(mesh: Mesh, triangles: readonly number[]): Vec3[] {
  const seen = new Set<number>();
  const out: Vec3[] = [];
  for (const t of triangles) {
    for (let k = 0; k < 3; k++) {
      const v = mesh.indices[t * 3 + k];
      if (seen.has(v)) continue;
      seen.add(v);
      out.push([mesh.positions[v * 3], mesh.positions[v * 3 + 1], mesh.positions[v * 3 + 2]]);
    }
  }
  return out;
}

export interface PlaneFit {
  origin: Vec3;
  normal: Vec3;
  rms: number;
}

export function fitPlane(mesh: Mesh, triangles: readonly number[]): PlaneFit {
  const pts = distinctVertices(mesh, triangles);
  const c: Vec3 = [0, 0, 0];
  for (const p of pts) for (let k = 0; k < 3; k++) c[k] += p[k] / pts.length;
  const s = [
    [0, 0, 0],
    [0, 0, 0],
    [0, 0, 0],
  ];
  for (const p of pts) {
    const d = [p[0] - c[0], p[1] - c[1], p[2] - c[2]];
    for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) s[i][j] += d[i] * d[j];
  }
  const { values, vectors } = symmetricEigen(s);
  return { origin: c, normal: vectors[0], rms: Math.sqrt(Math.max(0, values[0]) / pts.length) };
}

export interface CylinderFit {
  origin: Vec3;
  axis: Vec3;
  radius: number;
  rms: number;
}

const cross = (a: Vec3, b: Vec3): Vec3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];
const dot = (a: Vec3, b: Vec3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const unit = (a: Vec3): Vec3 => {
  const l = Math.hypot(...a);
  return [a[0] / l, a[1] / l, a[2] / l];
};

/**
 * A cylinder through the region: the axis across all its normals, the circle fitted to the
 * vertices seen along it. A region with no circle in it (a flat area, points in a line) answers
 * a radius of NaN.
 */
export function fitCylinder(mesh: Mesh, triangles: readonly number[]): CylinderFit {
  const nn = [
    [0, 0, 0],
    [0, 0, 0],
    [0, 0, 0],
  ];
  for (const t of triangles) {
    const n = unitNormal(mesh, t);
    for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) nn[i][j] += n[i] * n[j];
  }
  const axis = unit(symmetricEigen(nn).vectors[0]);
  const u = unit(cross(axis, Math.abs(axis[2]) >= 0.9 ? [1, 0, 0] : [0, 0, 1]));
  const w = cross(axis, u);
  const pts = distinctVertices(mesh, triangles);
  let sxx = 0;
  let sxy = 0;
  let sx = 0;
  let syy = 0;
  let sy = 0;
  let sxz = 0;
  let syz = 0;
  let sz = 0;
  let along = 0;
  const flat = pts.map((p) => {
    const x = dot(p, u);
    const y = dot(p, w);
    const z = x * x + y * y;
    sxx += x * x;
    sxy += x * y;
    sx += x;
    syy += y * y;
    sy += y;
    sxz += x * z;
    syz += y * z;
    sz += z;
    along += dot(p, axis) / pts.length;
    return [x, y];
  });
  const sol = solve3(
    [
      [sxx, sxy, sx],
      [sxy, syy, sy],
      [sx, sy, pts.length],
    ],
    [sxz, syz, sz],
  );
  if (!sol) return { origin: [NaN, NaN, NaN], axis, radius: NaN, rms: NaN };
  const cx = sol[0] / 2;
  const cy = sol[1] / 2;
  const radius = Math.sqrt(sol[2] + cx * cx + cy * cy);
  let sq = 0;
  for (const [x, y] of flat) sq += (Math.hypot(x - cx, y - cy) - radius) ** 2;
  const origin: Vec3 = [0, 1, 2].map((k) => cx * u[k] + cy * w[k] + along * axis[k]) as Vec3;
  return { origin, axis, radius, rms: Math.sqrt(sq / pts.length) };
}
