// The records of form cages: the cage itself (a polygon mesh with creased edges), edge keys, the
// selection of its items, a form's orthonormal frame and the parameters of the primitives.
import type { PlaneDef, V3 } from '../../model/types';

export interface Cage {
  verts: V3[];
  /** vertex index loops, counter-clockwise seen from outside */
  faces: number[][];
  creases: [number, number][];
}

export interface Selection {
  verts: number[];
  /** edge keys (`ek`) */
  edges: string[];
  faces: number[];
}

export interface Frame {
  o: V3;
  x: V3;
  y: V3;
  z: V3;
}

export type PrimKind = 'box' | 'plane' | 'cylinder' | 'sphere' | 'torus' | 'quadball';

export interface PrimParams {
  kind: PrimKind;
  size: [number, number, number];
  faces: [number, number, number];
  /** the cylinder's end caps */
  caps: boolean;
}

export const PRIM_KINDS: readonly PrimKind[] = ['box', 'plane', 'cylinder', 'sphere', 'torus', 'quadball'];

export const PRIM_DEFAULTS: Readonly<Record<PrimKind, PrimParams>> = {
  box: { kind: 'box', size: [40, 40, 40], faces: [2, 2, 2], caps: true },
  plane: { kind: 'plane', size: [60, 60, 0], faces: [4, 4, 1], caps: true },
  cylinder: { kind: 'cylinder', size: [40, 50, 0], faces: [8, 2, 1], caps: true },
  sphere: { kind: 'sphere', size: [40, 40, 0], faces: [8, 4, 1], caps: true },
  torus: { kind: 'torus', size: [60, 15, 0], faces: [8, 4, 1], caps: true },
  quadball: { kind: 'quadball', size: [40, 40, 0], faces: [2, 2, 2], caps: true },
};

export const emptyCage = (): Cage => ({ verts: [], faces: [], creases: [] });

export const emptySelection = (): Selection => ({ verts: [], edges: [], faces: [] });

export function cloneCage(c: Cage): Cage {
  return {
    verts: c.verts.map((p) => [p[0], p[1], p[2]]),
    faces: c.faces.map((f) => [...f]),
    creases: c.creases.map(([a, b]) => [a, b]),
  };
}

/** The key of an unordered edge: the smaller index, a comma, the larger. */
export function ek(a: number, b: number): string {
  return a < b ? `${a},${b}` : `${b},${a}`;
}

export function ekPair(key: string): [number, number] {
  const [a, b] = key.split(',').map(Number);
  return [a, b];
}

export function frameOf(plane: PlaneDef): Frame {
  const z = unit(plane.normal);
  const x = unit(plane.xDir);
  const y: V3 = [z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]];
  return { o: [...plane.origin], x, y, z };
}

export function toWorld(f: Frame, q: V3): V3 {
  return [0, 1, 2].map((i) => f.o[i] + f.x[i] * q[0] + f.y[i] * q[1] + f.z[i] * q[2]) as V3;
}

export function toLocal(f: Frame, p: V3): V3 {
  const d: V3 = [p[0] - f.o[0], p[1] - f.o[1], p[2] - f.o[2]];
  const dot = (a: V3) => a[0] * d[0] + a[1] * d[1] + a[2] * d[2];
  return [dot(f.x), dot(f.y), dot(f.z)];
}

function unit(v: V3): V3 {
  const l = Math.hypot(v[0], v[1], v[2]) || 1;
  return [v[0] / l, v[1] / l, v[2] / l];
}
