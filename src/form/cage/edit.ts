// The Edit Form operations that grow or reshape a cage: extruding faces or open edges, inserting
// an edge loop, subdividing faces, filling holes, bridging two runs of open edges, welding
// vertices, creasing edges and flattening vertices onto their best plane. Each takes a cage and
// answers a new one with what the editor selects next; those that cannot apply answer null.
import type { V3 } from '../../model/types';
import { compact } from './ops';
import { creaseSet, edgeMap, isBoundary } from './queries';
import { moveVerts, type SymMap } from './symmetry';
import { ek, ekPair, type Cage, type Selection } from './types';
import { edgeRing } from './walks';

const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const lerp = (a: V3, b: V3, t: number): V3 => [
  a[0] + t * (b[0] - a[0]),
  a[1] + t * (b[1] - a[1]),
  a[2] + t * (b[2] - a[2]),
];

export interface Extrusion {
  cage: Cage;
  /** the vertices the extrusion's drag moves */
  moving: number[];
  sel: Selection;
  /** old vertex → its copy */
  copy: Map<number, number>;
}

/** The faces lifted off the cage as one region, joined to where they were by side walls. */
export function extrudeFaces(c: Cage, faces: number[]): Extrusion {
  const region = new Set(faces.filter((f) => c.faces[f]));
  const inRegion = new Map<string, number>();
  for (const fi of region) {
    const f = c.faces[fi];
    for (let i = 0; i < f.length; i++) {
      const k = ek(f[i], f[(i + 1) % f.length]);
      inRegion.set(k, (inRegion.get(k) ?? 0) + 1);
    }
  }
  const outline: [number, number][] = [];
  for (const fi of [...region].sort((a, b) => a - b)) {
    const f = c.faces[fi];
    for (let i = 0; i < f.length; i++) {
      const [a, b] = [f[i], f[(i + 1) % f.length]];
      if (inRegion.get(ek(a, b)) === 1) outline.push([a, b]);
    }
  }
  const verts = [...c.verts];
  const copy = new Map<number, number>();
  for (const [a] of outline)
    if (!copy.has(a)) {
      copy.set(a, verts.length);
      verts.push([...c.verts[a]]);
    }
  for (const [, b] of outline)
    if (!copy.has(b)) {
      copy.set(b, verts.length);
      verts.push([...c.verts[b]]);
    }
  const cp = (v: number) => copy.get(v) ?? v;
  const out = c.faces.map((f, fi) => (region.has(fi) ? f.map(cp) : [...f]));
  for (const [a, b] of outline) out.push([a, b, cp(b), cp(a)]);
  const map = edgeMap(c);
  const creases = c.creases.map(([a, b]): [number, number] => {
    const on = map.get(ek(a, b)) ?? [];
    return on.length && on.every((f) => region.has(f)) ? [cp(a), cp(b)] : [a, b];
  });
  const moving = [...new Set([...region].flatMap((fi) => out[fi]))];
  return {
    cage: { verts, faces: out, creases },
    moving,
    sel: { verts: [], edges: [], faces: [...region] },
    copy,
  };
}

/** Each open edge among those given pulled out into a new face; null when none is open. */
export function extrudeEdges(c: Cage, edges: string[]): Extrusion | null {
  const map = edgeMap(c);
  const open = edges.filter((k) => isBoundary(map, k));
  if (!open.length) return null;
  const verts = [...c.verts];
  const faces = c.faces.map((f) => [...f]);
  const copy = new Map<number, number>();
  const cp = (v: number) => {
    let at = copy.get(v);
    if (at === undefined) {
      at = verts.length;
      copy.set(v, at);
      verts.push([...c.verts[v]]);
    }
    return at;
  };
  const outer: string[] = [];
  for (const k of open) {
    const [p, q] = ekPair(k);
    const f = c.faces[map.get(k)![0]];
    const i = f.indexOf(p);
    const [a, b] = f[(i + 1) % f.length] === q ? [p, q] : [q, p];
    faces.push([b, a, cp(a), cp(b)]);
    outer.push(ek(cp(a), cp(b)));
  }
  return {
    cage: { verts, faces, creases: c.creases.map(([a, b]) => [a, b]) },
    moving: [...copy.values()],
    sel: { verts: [], edges: outer, faces: [] },
    copy,
  };
}

/** Each face with points inserted into its edges where `points` names one (edge key → vertex). */
function withPoints(f: number[], points: ReadonlyMap<string, number>): number[] {
  const out: number[] = [];
  for (let i = 0; i < f.length; i++) {
    out.push(f[i]);
    const m = points.get(ek(f[i], f[(i + 1) % f.length]));
    if (m !== undefined) out.push(m);
  }
  return out;
}

/** Creases split where a new point sits on them. */
function splitCreases(creases: [number, number][], points: ReadonlyMap<string, number>): [number, number][] {
  return creases.flatMap(([a, b]): [number, number][] => {
    const m = points.get(ek(a, b));
    return m === undefined
      ? [[a, b]]
      : [
          [a, m],
          [m, b],
        ];
  });
}

/** A new edge loop across the ring of the given edge, at t along each ring edge; the new edges selected. */
export function insertEdgeLoop(c: Cage, key: string, t = 0.5): { cage: Cage; sel: Selection } {
  const ring = edgeRing(c, key);
  const verts = [...c.verts];
  const points = new Map<string, number>();
  for (const [x, y] of ring.pairs) {
    const k = ek(x, y);
    if (points.has(k) || !c.verts[x] || !c.verts[y]) continue;
    points.set(k, verts.length);
    verts.push(lerp(c.verts[x], c.verts[y], t));
  }
  const faces: number[][] = [];
  const edges: string[] = [];
  for (const f of c.faces) {
    let cut = false;
    if (f.length === 4)
      for (const s of [0, 1]) {
        const [A, B, C, D] = [f[s], f[s + 1], f[s + 2], f[(s + 3) % 4]];
        const m = points.get(ek(A, B));
        const q = points.get(ek(C, D));
        if (m === undefined || q === undefined) continue;
        faces.push([A, m, q, D], [m, B, C, q]);
        edges.push(ek(m, q));
        cut = true;
        break;
      }
    if (!cut) faces.push(withPoints(f, points));
  }
  return {
    cage: { verts, faces, creases: splitCreases(c.creases, points) },
    sel: { verts: [], edges: [...new Set(edges)], faces: [] },
  };
}

/** The picked faces cut into quads about their centres and edge midpoints; the new quads selected. */
export function subdivideFaces(c: Cage, picked: number[]): { cage: Cage; sel: Selection } {
  const chosen = [...new Set(picked)].filter((f) => c.faces[f]);
  const verts = [...c.verts];
  const mids = new Map<string, number>();
  for (const fi of chosen) {
    const f = c.faces[fi];
    for (let i = 0; i < f.length; i++) {
      const [a, b] = [f[i], f[(i + 1) % f.length]];
      const k = ek(a, b);
      if (mids.has(k)) continue;
      mids.set(k, verts.length);
      verts.push(lerp(c.verts[a], c.verts[b], 0.5));
    }
  }
  const centre = new Map<number, number>();
  for (const fi of chosen) {
    const f = c.faces[fi];
    const s: V3 = [0, 0, 0];
    for (const v of f) for (let i = 0; i < 3; i++) s[i] += c.verts[v][i] / f.length;
    centre.set(fi, verts.length);
    verts.push(s);
  }
  const faces: number[][] = [];
  const fresh: number[] = [];
  c.faces.forEach((f, fi) => {
    const o = centre.get(fi);
    if (o === undefined) {
      faces.push(withPoints(f, mids));
      return;
    }
    const n = f.length;
    for (let i = 0; i < n; i++) {
      fresh.push(faces.length);
      faces.push([f[i], mids.get(ek(f[i], f[(i + 1) % n]))!, o, mids.get(ek(f[(i + n - 1) % n], f[i]))!]);
    }
  });
  return {
    cage: { verts, faces, creases: splitCreases(c.creases, mids) },
    sel: { verts: [], edges: [], faces: fresh },
  };
}

/** The closed runs of open edges through the seed vertices, each along its faces' winding. */
export function boundaryLoops(c: Cage, seeds: number[]): number[][] {
  const map = edgeMap(c);
  const succ = new Map<number, number>();
  for (const [k, on] of map) {
    if (on.length !== 1) continue;
    const [p, q] = ekPair(k);
    const f = c.faces[on[0]];
    const i = f.indexOf(p);
    if (f[(i + 1) % f.length] === q) succ.set(p, q);
    else succ.set(q, p);
  }
  const visited = new Set<number>();
  const loops: number[][] = [];
  for (const seed of seeds) {
    if (!succ.has(seed) || visited.has(seed)) continue;
    const loop = [seed];
    visited.add(seed);
    let cur = succ.get(seed)!;
    for (let step = 0; step < 100000; step++) {
      if (cur === seed) {
        loops.push(loop);
        break;
      }
      if (visited.has(cur) || !succ.has(cur)) break;
      visited.add(cur);
      loop.push(cur);
      cur = succ.get(cur)!;
    }
  }
  return loops;
}

/** Each hole at the selection closed by one face; null when no hole is found. */
export function fillHole(c: Cage, sel: Selection): { cage: Cage; sel: Selection } | null {
  const seeds = [...sel.verts, ...sel.edges.flatMap(ekPair)];
  const loops = boundaryLoops(c, seeds);
  if (!loops.length) return null;
  const faces = [...c.faces.map((f) => [...f]), ...loops.map((l) => [...l].reverse())];
  return {
    cage: { ...c, faces },
    sel: { verts: [], edges: [], faces: loops.map((_, i) => c.faces.length + i) },
  };
}

/** The runs of the given edges: chains of vertices, a closed loop repeating its first vertex. */
function chains(keys: string[]): number[][] {
  const adj = new Map<number, number[]>();
  const order: number[] = [];
  const link = (a: number, b: number) => {
    if (!adj.has(a)) {
      adj.set(a, []);
      order.push(a);
    }
    adj.get(a)!.push(b);
  };
  for (const k of keys) {
    const [a, b] = ekPair(k);
    link(a, b);
    link(b, a);
  }
  const seen = new Set<number>();
  const out: number[][] = [];
  for (const v of order) {
    if (seen.has(v)) continue;
    const piece: number[] = [];
    const stack = [v];
    seen.add(v);
    while (stack.length) {
      const w = stack.pop()!;
      piece.push(w);
      for (const x of adj.get(w)!)
        if (!seen.has(x)) {
          seen.add(x);
          stack.push(x);
        }
    }
    const start =
      order.find((x) => piece.includes(x) && adj.get(x)!.length === 1) ?? order.find((x) => piece.includes(x))!;
    const chain = [start];
    const walked = new Set(chain);
    for (;;) {
      const next = adj.get(chain[chain.length - 1])!.find((x) => !walked.has(x));
      if (next === undefined) break;
      walked.add(next);
      chain.push(next);
    }
    if (adj.get(start)!.length !== 1 && chain.length > 2) chain.push(start);
    out.push(chain);
  }
  return out;
}

/** Two equal runs of open edges joined by a band of quads; null unless there are exactly two. */
export function bridge(c: Cage, edges: string[]): Cage | null {
  const map = edgeMap(c);
  const open = [...new Set(edges)].filter((k) => isBoundary(map, k));
  const runs = chains(open);
  if (runs.length !== 2 || runs[0].length !== runs[1].length || runs[0].length < 2) return null;
  const [p, q0] = runs;
  const dist = (q: number[]) => p.reduce((s, v, i) => s + Math.hypot(...sub(c.verts[v], c.verts[q[i]])), 0);
  const q = dist([...q0].reverse()) < dist(q0) ? [...q0].reverse() : q0;
  const faces = c.faces.map((f) => [...f]);
  for (let i = 0; i + 1 < p.length; i++) {
    const owner = c.faces[map.get(ek(p[i], p[i + 1]))![0]];
    const at = owner.indexOf(p[i]);
    const along = owner[(at + 1) % owner.length] === p[i + 1];
    faces.push(along ? [p[i + 1], p[i], q[i], q[i + 1]] : [p[i], p[i + 1], q[i + 1], q[i]]);
  }
  return { ...c, faces };
}

/** The vertices merged into the first at their average; null for fewer than two. */
export function weld(c: Cage, vs: number[]): Cage | null {
  const list = [...new Set(vs)].filter((v) => c.verts[v]);
  if (list.length < 2) return null;
  const [keep, ...gone] = list;
  const avg: V3 = [0, 0, 0];
  for (const v of list) for (let i = 0; i < 3; i++) avg[i] += c.verts[v][i] / list.length;
  const to = (v: number) => (gone.includes(v) ? keep : v);
  const verts = c.verts.map((p, i) => (i === keep ? avg : p));
  const faces = c.faces.map((f) => f.map(to));
  const creases = c.creases.map(([a, b]): [number, number] => [to(a), to(b)]).filter(([a, b]) => a !== b);
  return compact({ verts, faces, creases }).cage;
}

/** The edges creased (on) or smoothed again (off). */
export function setCrease(c: Cage, keys: string[], on: boolean): Cage {
  const set = creaseSet(c);
  for (const k of keys) {
    if (on) set.add(k);
    else set.delete(k);
  }
  return { ...c, creases: [...set].map(ekPair) };
}

/** The eigenvector of a symmetric 3 × 3 matrix's smallest eigenvalue, by cyclic Jacobi rotations. */
export function smallestEigenvector(m: number[][]): V3 {
  const a = m.map((r) => [...r]);
  const v = [
    [1, 0, 0],
    [0, 1, 0],
    [0, 0, 1],
  ];
  for (let sweep = 0; sweep < 30; sweep++) {
    for (const [p, q] of [
      [0, 1],
      [0, 2],
      [1, 2],
    ]) {
      if (Math.abs(a[p][q]) < 1e-15) continue;
      const theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
      const t = (theta >= 0 ? 1 : -1) / (Math.abs(theta) + Math.sqrt(theta * theta + 1));
      const cs = 1 / Math.sqrt(t * t + 1);
      const sn = t * cs;
      for (let k = 0; k < 3; k++) {
        const akp = a[k][p];
        const akq = a[k][q];
        a[k][p] = cs * akp - sn * akq;
        a[k][q] = sn * akp + cs * akq;
      }
      for (let k = 0; k < 3; k++) {
        const apk = a[p][k];
        const aqk = a[q][k];
        a[p][k] = cs * apk - sn * aqk;
        a[q][k] = sn * apk + cs * aqk;
      }
      for (let k = 0; k < 3; k++) {
        const vkp = v[k][p];
        const vkq = v[k][q];
        v[k][p] = cs * vkp - sn * vkq;
        v[k][q] = sn * vkp + cs * vkq;
      }
    }
  }
  let j = 0;
  for (let i = 1; i < 3; i++) if (a[i][i] < a[j][j]) j = i;
  const n: V3 = [v[0][j], v[1][j], v[2][j]];
  const l = Math.hypot(...n) || 1;
  return [n[0] / l, n[1] / l, n[2] / l];
}

/** The vertices pressed onto their best-fitting plane through their centroid (the symmetry kept). */
export function flatten(c: Cage, vs: number[], map: SymMap | null): Cage {
  const list = [...new Set(vs)].filter((v) => c.verts[v]);
  if (list.length < 3) return c;
  const centre: V3 = [0, 0, 0];
  for (const v of list) for (let i = 0; i < 3; i++) centre[i] += c.verts[v][i] / list.length;
  const cov = [
    [0, 0, 0],
    [0, 0, 0],
    [0, 0, 0],
  ];
  for (const v of list) {
    const d = sub(c.verts[v], centre);
    for (let i = 0; i < 3; i++) for (let j = 0; j < 3; j++) cov[i][j] += d[i] * d[j];
  }
  const n = smallestEigenvector(cov);
  const moved = new Map<number, V3>();
  for (const v of list) {
    const p = c.verts[v];
    const d = sub(p, centre);
    const h = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    moved.set(v, [p[0] - n[0] * h, p[1] - n[1] * h, p[2] - n[2] * h]);
  }
  return moveVerts(c, moved, map);
}
