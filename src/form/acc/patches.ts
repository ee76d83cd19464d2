// The smooth surface of a cage as bicubic Bezier patches, built exactly as the service builds the
// body: the cleaning, zero or two Catmull-Clark steps, the cage topology with its sharp edges and
// vertex kinds, the corner, edge and interior points with the tangent-plane projection, and 16
// poles per quad. Each patch is traced back to the caller's face it came from.
import type { V3 } from '../../model/types';
import { ek } from '../cage/types';

export interface CageData {
  verts: V3[];
  faces: number[][];
  creases?: [number, number][];
}

export interface Patches {
  /** 16 poles per patch, P(i, j) at 4i + j */
  poles: V3[][];
  /** the caller's face of each patch */
  face: number[];
  /** Catmull-Clark steps taken: 0 or 2 */
  levels: number;
}

interface Clean {
  verts: V3[];
  faces: number[][];
  creases: Set<string>;
}

type Kind = { kind: 'smooth' } | { kind: 'curve'; a: number; b: number } | { kind: 'corner' };

const add = (a: V3, b: V3): V3 => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const mul = (a: V3, k: number): V3 => [a[0] * k, a[1] * k, a[2] * k];
const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];

/** A face without repeated neighbours and without a closing repeat of its first index. */
function cleanFace(face: readonly number[]): number[] {
  const kept: number[] = [];
  for (const v of face) if (!kept.length || kept[kept.length - 1] !== v) kept.push(v);
  while (kept.length >= 2 && kept[0] === kept[kept.length - 1]) kept.pop();
  return kept;
}

class Topo {
  readonly vertFaces: number[][];
  readonly edgeFaces = new Map<string, number[]>();
  readonly sharp = new Set<string>();
  readonly kinds: Kind[];

  constructor(readonly cage: Clean) {
    this.vertFaces = cage.verts.map(() => []);
    cage.faces.forEach((f, fi) => {
      for (let i = 0; i < f.length; i++) {
        const key = ek(f[i], f[(i + 1) % f.length]);
        const list = this.edgeFaces.get(key);
        if (list) list.push(fi);
        else this.edgeFaces.set(key, [fi]);
        this.vertFaces[f[i]].push(fi);
      }
    });
    for (const [key, list] of this.edgeFaces) if (list.length === 1 || cage.creases.has(key)) this.sharp.add(key);
    this.kinds = cage.verts.map((_, v) => this.classify(v));
  }

  isSharp(a: number, b: number): boolean {
    return this.sharp.has(ek(a, b));
  }

  neighbours(v: number): number[] {
    const out: number[] = [];
    for (const fi of this.vertFaces[v]) {
      const f = this.cage.faces[fi];
      const i = f.indexOf(v);
      const prev = f[(i + f.length - 1) % f.length];
      const next = f[(i + 1) % f.length];
      if (!out.includes(prev)) out.push(prev);
      if (!out.includes(next)) out.push(next);
    }
    return out;
  }

  private classify(v: number): Kind {
    const s: number[] = [];
    let boundary = false;
    for (const w of this.neighbours(v)) {
      if (this.isSharp(v, w)) s.push(w);
      if (this.edgeFaces.get(ek(v, w))?.length === 1) boundary = true;
    }
    if (s.length >= 3 || (boundary && this.vertFaces[v].length === 1)) return { kind: 'corner' };
    if (s.length === 2) return { kind: 'curve', a: s[0], b: s[1] };
    return { kind: 'smooth' };
  }

  sector(f: number, v: number): number {
    const first = this.cage.faces[f];
    const i = first.indexOf(v);
    if (i < 0) return 1;
    const total = this.vertFaces[v].length;
    let count = 1;
    for (const towardsNext of [true, false]) {
      let current = f;
      let w = towardsNext ? first[(i + 1) % first.length] : first[(i + first.length - 1) % first.length];
      for (;;) {
        if (this.isSharp(v, w)) break;
        const list = this.edgeFaces.get(ek(v, w));
        const g = list?.find((x) => x !== current);
        if (g === undefined) break;
        if (g === f) return total;
        count++;
        const face = this.cage.faces[g];
        const j = face.indexOf(v);
        if (j < 0) break;
        const prev = face[(j + face.length - 1) % face.length];
        const next = face[(j + 1) % face.length];
        w = prev === w ? next : prev;
        current = g;
        if (count > total) break;
      }
    }
    return count;
  }

  valence(f: number, v: number): number {
    const k = this.kinds[v];
    if (k.kind === 'smooth') return this.vertFaces[v].length;
    return 2 * this.sector(f, v) + (k.kind === 'corner' ? 2 : 0);
  }
}

/**
 * One Catmull-Clark step of a cleaned cage: the refined cage and the old face of every new face.
 * Edges are numbered in the order of their text keys; only the numbering of the new points differs
 * from the service's, never the points.
 */
export function subdivideOnce(cage: { verts: V3[]; faces: number[][]; creases: Set<string> }): {
  cage: Clean;
  parent: number[];
} {
  const topo = new Topo(cage);
  const P = cage.verts;
  const facePoints = cage.faces.map((f) =>
    mul(
      f.reduce<V3>((s, v) => add(s, P[v]), [0, 0, 0]),
      1 / f.length,
    ),
  );
  const verts: V3[] = P.map((p, v) => {
    const k = topo.kinds[v];
    const around = topo.vertFaces[v];
    if (!around.length || k.kind === 'corner') return p;
    if (k.kind === 'curve') return mul(add(add(P[k.a], mul(p, 6)), P[k.b]), 1 / 8);
    const ring = topo.neighbours(v);
    const m = ring.length;
    const q = mul(
      around.reduce<V3>((s, f) => add(s, facePoints[f]), [0, 0, 0]),
      1 / around.length,
    );
    const r = mul(
      ring.reduce<V3>((s, w) => add(s, mul(add(p, P[w]), 0.5)), [0, 0, 0]),
      1 / m,
    );
    return mul(add(add(mul(p, m - 3), q), mul(r, 2)), 1 / m);
  });
  const keys = [...topo.edgeFaces.keys()].sort();
  const edgePoint = new Map<string, number>();
  for (const key of keys) {
    const [a, b] = key.split(',').map(Number);
    const list = topo.edgeFaces.get(key)!;
    edgePoint.set(key, verts.length);
    if (topo.sharp.has(key) || list.length < 2) verts.push(mul(add(P[a], P[b]), 0.5));
    else verts.push(mul(add(add(P[a], P[b]), add(facePoints[list[0]], facePoints[list[1]])), 0.25));
  }
  const firstFacePoint = verts.length;
  verts.push(...facePoints);
  const faces: number[][] = [];
  const parent: number[] = [];
  cage.faces.forEach((c, fi) => {
    const k = c.length;
    for (let i = 0; i < k; i++) {
      faces.push([
        c[i],
        edgePoint.get(ek(c[i], c[(i + 1) % k]))!,
        firstFacePoint + fi,
        edgePoint.get(ek(c[(i + k - 1) % k], c[i]))!,
      ]);
      parent.push(fi);
    }
  });
  const creases = new Set<string>();
  for (const key of cage.creases) {
    const m = edgePoint.get(key);
    if (m === undefined) continue;
    const [a, b] = key.split(',').map(Number);
    creases.add(ek(a, m));
    creases.add(ek(m, b));
  }
  return { cage: { verts, faces, creases }, parent };
}

/** The poles of every quad of an all-quad cage. */
function polesOf(topo: Topo): V3[][] {
  const { verts: P, faces } = topo.cage;
  const interior = (f: number, i: number): V3 => {
    const q = faces[f];
    const v = q[i % 4];
    const n = topo.valence(f, v);
    return mul(
      add(add(mul(P[v], n), mul(add(P[q[(i + 3) % 4]], P[q[(i + 1) % 4]]), 2)), P[q[(i + 2) % 4]]),
      1 / (n + 5),
    );
  };
  const interiorAt = (f: number, v: number): V3 => interior(f, Math.max(0, faces[f].indexOf(v)));
  const corners = P.map((p, v): V3 => {
    const k = topo.kinds[v];
    const around = topo.vertFaces[v];
    if (!around.length || k.kind === 'corner') return p;
    if (k.kind === 'curve') return mul(add(add(P[k.a], mul(p, 4)), P[k.b]), 1 / 6);
    return mul(
      around.reduce<V3>((s, f) => add(s, interiorAt(f, v)), [0, 0, 0]),
      1 / around.length,
    );
  });
  const edges = new Map<string, V3>();
  const edgeAt = (v: number, w: number): V3 => edges.get(`${v}>${w}`)!;
  const edgePoint = (v: number, w: number, list: number[]): V3 => {
    if (topo.isSharp(v, w) && topo.kinds[v].kind !== 'smooth') return mul(add(mul(P[v], 2), P[w]), 1 / 3);
    return mul(
      list.reduce<V3>((s, f) => add(s, interiorAt(f, v)), [0, 0, 0]),
      1 / list.length,
    );
  };
  for (const [key, list] of topo.edgeFaces) {
    const [a, b] = key.split(',').map(Number);
    edges.set(`${a}>${b}`, edgePoint(a, b, list));
    edges.set(`${b}>${a}`, edgePoint(b, a, list));
  }
  // irregular smooth vertices away from sharp edges: their edge points into the tangent plane
  P.forEach((_, v) => {
    const around = topo.vertFaces[v];
    if (topo.kinds[v].kind !== 'smooth' || !around.length || around.length === 4) return;
    const ring = topo.neighbours(v);
    if (ring.some((w) => topo.isSharp(v, w))) return;
    const c = corners[v];
    let n: V3 = [0, 0, 0];
    for (const f of around) {
      const face = faces[f];
      const i = face.indexOf(v);
      const next = sub(edgeAt(v, face[(i + 1) % face.length]), c);
      const prev = sub(edgeAt(v, face[(i + face.length - 1) % face.length]), c);
      n = add(n, cross(next, prev));
    }
    const l = Math.hypot(n[0], n[1], n[2]);
    if (l < 1e-12) return;
    n = mul(n, 1 / l);
    for (const w of ring) {
      const q = edgeAt(v, w);
      edges.set(`${v}>${w}`, sub(q, mul(n, dot(sub(q, c), n))));
    }
  });
  return faces.map((q, f) => {
    const p: V3[] = new Array(16);
    p[0] = corners[q[0]];
    p[12] = corners[q[1]];
    p[15] = corners[q[2]];
    p[3] = corners[q[3]];
    p[4] = edgeAt(q[0], q[1]);
    p[8] = edgeAt(q[1], q[0]);
    p[13] = edgeAt(q[1], q[2]);
    p[14] = edgeAt(q[2], q[1]);
    p[11] = edgeAt(q[2], q[3]);
    p[7] = edgeAt(q[3], q[2]);
    p[2] = edgeAt(q[3], q[0]);
    p[1] = edgeAt(q[0], q[3]);
    p[5] = interior(f, 0);
    p[9] = interior(f, 1);
    p[10] = interior(f, 2);
    p[6] = interior(f, 3);
    return p;
  });
}

function irregular(cage: Clean): boolean {
  const topo = new Topo(cage);
  return cage.faces.some((f, fi) => f.some((v) => topo.valence(fi, v) !== 4));
}

export function cagePatches(data: CageData): Patches {
  // the caller's faces that keep three different vertices, in order: the i-th cleaned face is theirs
  const kept: number[] = [];
  const faces: number[][] = [];
  data.faces.forEach((f, fi) => {
    const c = cleanFace(f);
    if (c.length >= 3) {
      faces.push(c);
      kept.push(fi);
    }
  });
  if (!faces.length) return { poles: [], face: [], levels: 0 };
  const creases = new Set((data.creases ?? []).map(([a, b]) => ek(a, b)));
  let cage: Clean = { verts: data.verts, faces, creases };
  let trace = faces.map((_, i) => kept[i] ?? i);
  let levels = 0;
  if (faces.some((f) => f.length !== 4) || irregular(cage)) {
    for (let step = 0; step < 2; step++) {
      const next = subdivideOnce(cage);
      trace = next.parent.map((p) => trace[p]);
      cage = next.cage;
    }
    levels = 2;
  }
  return { poles: polesOf(new Topo(cage)), face: trace, levels };
}
