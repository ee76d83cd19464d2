// A form's symmetry on its cage: the group of mirrors across the frame's planes and turns about
// its Z axis, which vertex each element carries each vertex onto, moves that keep the images in
// step (and vertices on a mirror plane or the axis on it), and a selection grown by its images.
import type { FormSymmetry, V3 } from '../../model/types';
import { edgeMap } from './queries';
import { ek, ekPair, toLocal, toWorld, type Cage, type Frame, type Selection } from './types';

/** A 3 × 3 matrix, row by row. */
export type M3 = readonly number[];

export interface SymImage {
  /** the image vertex */
  v: number;
  /** the group element's index (1 and up; 0 is the identity) */
  g: number;
  /** the world linear map that turns a move of the vertex into the move of its image */
  m: M3;
}

export interface SymMap {
  images: SymImage[][];
  /** per vertex, the map that keeps a point on the mirror planes or axis mapping the vertex onto itself */
  fixed: ((p: V3) => V3)[];
}

/** Circular copies are capped: more would only slow every edit down. */
export const MAX_CIRCULAR = 64;

const IDENTITY: M3 = [1, 0, 0, 0, 1, 0, 0, 0, 1];

function mul(a: M3, b: M3): M3 {
  const out: number[] = [];
  for (let r = 0; r < 3; r++)
    for (let c = 0; c < 3; c++) out.push(a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c]);
  return out;
}

export function apply(m: M3, p: V3): V3 {
  return [
    m[0] * p[0] + m[1] * p[1] + m[2] * p[2],
    m[3] * p[0] + m[4] * p[1] + m[5] * p[2],
    m[6] * p[0] + m[7] * p[1] + m[8] * p[2],
  ];
}

/** The group's elements in the frame's local coordinates, the identity first. */
export function symmetryGroup(sym: FormSymmetry): M3[] {
  let group: M3[] = [IDENTITY];
  sym.mirror.forEach((on, axis) => {
    if (!on) return;
    const flip = IDENTITY.map((x, i) => (i === 4 * axis ? -1 : x));
    group = [...group, ...group.map((g) => mul(flip, g))];
  });
  const n = Math.min(MAX_CIRCULAR, Math.round(sym.circular ?? 0));
  if (n > 1) {
    group = group.flatMap((g) =>
      Array.from({ length: n }, (_, k) => {
        const a = (2 * Math.PI * k) / n;
        const [c, s] = [Math.cos(a), Math.sin(a)];
        return mul([c, -s, 0, s, c, 0, 0, 0, 1], g);
      }),
    );
  }
  return group;
}

/** The symmetry map of a cage, or null when the form has no frame or no symmetry. */
export function symmetryMap(c: Cage, frame: Frame | null, sym: FormSymmetry | null): SymMap | null {
  if (!frame || !sym) return null;
  const group = symmetryGroup(sym);
  if (group.length < 2) return null;
  const local = c.verts.map((p) => toLocal(frame, p));
  let size = 0;
  for (const q of local) for (const x of q) size = Math.max(size, Math.abs(x));
  const tol = Math.max(1e-6, size * 1e-4);
  const cell = 4 * tol;
  const cellOf = (q: V3) => q.map((x) => Math.floor(x / cell));
  const cells = new Map<string, number[]>();
  local.forEach((q, i) => {
    const key = cellOf(q).join(',');
    const list = cells.get(key);
    if (list) list.push(i);
    else cells.set(key, [i]);
  });
  const find = (q: V3): number => {
    const [cx, cy, cz] = cellOf(q);
    let best = -1;
    for (let dx = -1; dx <= 1; dx++)
      for (let dy = -1; dy <= 1; dy++)
        for (let dz = -1; dz <= 1; dz++)
          for (const i of cells.get(`${cx + dx},${cy + dy},${cz + dz}`) ?? [])
            if ((best < 0 || i < best) && local[i].every((x, k) => Math.abs(x - q[k]) < tol)) best = i;
    return best;
  };
  // the elements as world linear maps: F·L·Fᵀ with F the frame's axes as columns
  const F: M3 = [
    frame.x[0],
    frame.y[0],
    frame.z[0],
    frame.x[1],
    frame.y[1],
    frame.z[1],
    frame.x[2],
    frame.y[2],
    frame.z[2],
  ];
  const Ft: M3 = [...frame.x, ...frame.y, ...frame.z];
  const world = group.map((g) => mul(F, mul(g, Ft)));
  const images: SymImage[][] = local.map((q) => {
    const out: SymImage[] = [];
    for (let g = 1; g < group.length; g++) {
      const v = find(apply(group[g], q));
      if (v >= 0) out.push({ v, g, m: world[g] });
    }
    return out;
  });
  const fixed = images.map((list, i) => {
    const own = list.filter((im) => im.v === i).map((im) => group[im.g]);
    if (!own.length) return (p: V3) => p;
    return (p: V3): V3 => {
      const q = toLocal(frame, p);
      const sum: V3 = [...q];
      for (const g of own) apply(g, q).forEach((x, k) => (sum[k] += x));
      return toWorld(frame, sum.map((x) => x / (own.length + 1)) as V3);
    };
  });
  return { images, fixed };
}

/** The image of vertex v under group element g, or -1. */
export function imageOf(map: SymMap, v: number, g: number): number {
  return map.images[v]?.find((im) => im.g === g)?.v ?? -1;
}

/** New positions set on the cage, every image moved along (the first moved vertex of an orbit wins). */
export function moveVerts(c: Cage, moved: ReadonlyMap<number, V3>, map: SymMap | null): Cage {
  const verts = [...c.verts];
  if (!map) {
    for (const [v, p] of moved) if (v >= 0 && v < verts.length) verts[v] = p;
    return { ...c, verts };
  }
  const placed = new Set<number>();
  for (const [v, p] of moved) {
    if (placed.has(v) || v < 0 || v >= verts.length) continue;
    const next = map.fixed[v](p);
    const old = c.verts[v];
    const d: V3 = [next[0] - old[0], next[1] - old[1], next[2] - old[2]];
    verts[v] = next;
    placed.add(v);
    for (const im of map.images[v]) {
      if (placed.has(im.v)) continue;
      const md = apply(im.m, d);
      const o = c.verts[im.v];
      verts[im.v] = map.fixed[im.v]([o[0] + md[0], o[1] + md[1], o[2] + md[2]]);
      placed.add(im.v);
    }
  }
  return { ...c, verts };
}

/** The selection with the images of its vertices, edges and faces. */
export function symSelection(c: Cage, sel: Selection, map: SymMap | null): Selection {
  if (!map) return sel;
  const verts = [...sel.verts];
  for (const v of sel.verts) for (const im of map.images[v] ?? []) if (!verts.includes(im.v)) verts.push(im.v);
  const edges = [...sel.edges];
  const known = edgeMap(c);
  const groups = Math.max(0, ...map.images.flatMap((l) => l.map((im) => im.g))) + 1;
  for (const key of sel.edges) {
    const [a, b] = ekPair(key);
    for (let g = 1; g < groups; g++) {
      const ia = imageOf(map, a, g);
      const ib = imageOf(map, b, g);
      if (ia < 0 || ib < 0 || ia === ib) continue;
      const k = ek(ia, ib);
      if (known.has(k) && !edges.includes(k)) edges.push(k);
    }
  }
  const faces = [...sel.faces];
  const bySet = new Map<string, number>();
  c.faces.forEach((f, i) => {
    const k = [...new Set(f)].sort((x, y) => x - y).join(',');
    if (!bySet.has(k)) bySet.set(k, i);
  });
  for (const fi of sel.faces) {
    const f = c.faces[fi];
    if (!f) continue;
    for (const first of map.images[f[0]] ?? []) {
      const img = f.map((v) => imageOf(map, v, first.g));
      if (img.some((v) => v < 0)) continue;
      const hit = bySet.get([...new Set(img)].sort((x, y) => x - y).join(','));
      if (hit !== undefined && !faces.includes(hit)) faces.push(hit);
    }
  }
  return { verts, edges, faces };
}
