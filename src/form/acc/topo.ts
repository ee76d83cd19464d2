// The connectivity of a cleaned cage as the service reads it: numbered edges, the faces around
// every vertex and edge, sharp edges (borders and creases), vertex kinds and valences, and the
// faces of one Catmull-Clark step. Positions play no part, so a drag step can keep all of it.

export const SMOOTH = 0;
export const CURVE = 1;
export const CORNER = 2;

/** A face without repeated neighbours and without a closing repeat of its first index. */
export function cleanFace(face: readonly number[]): number[] {
  const kept: number[] = [];
  for (const v of face) if (!kept.length || kept[kept.length - 1] !== v) kept.push(v);
  while (kept.length >= 2 && kept[0] === kept[kept.length - 1]) kept.pop();
  return kept;
}

/**
 * The connectivity of a cleaned cage: edges numbered in the order the faces first name them (the
 * smaller vertex in edgeA), the faces around every vertex and edge, sharp edges, vertex kinds.
 */
export class Topo {
  readonly vertFaces: number[][];
  readonly edgeA: number[] = [];
  readonly edgeB: number[] = [];
  readonly edgeFaces: number[][] = [];
  /** the edge of every face side f[i] to f[i + 1] */
  readonly sideEdge: number[][];
  readonly crease: Uint8Array;
  readonly sharp: Uint8Array;
  readonly rings: number[][];
  readonly kind: Int8Array;
  /** the two sharp neighbours of a curve vertex */
  readonly curveA: Int32Array;
  readonly curveB: Int32Array;
  /** per vertex: the larger vertex and the edge of each edge it is the smaller end of */
  private readonly adj: number[][];

  constructor(
    readonly nVerts: number,
    readonly faces: number[][],
    creases: readonly (readonly [number, number])[],
  ) {
    this.vertFaces = Array.from({ length: nVerts }, () => []);
    this.adj = Array.from({ length: nVerts }, () => []);
    this.sideEdge = faces.map((f, fi) => {
      const sides: number[] = new Array(f.length);
      for (let i = 0; i < f.length; i++) {
        const a = f[i];
        const b = f[(i + 1) % f.length];
        let e = this.edge(a, b);
        if (e < 0) {
          e = this.edgeA.length;
          const lo = a < b ? a : b;
          this.edgeA.push(lo);
          this.edgeB.push(a < b ? b : a);
          this.edgeFaces.push([fi]);
          this.adj[lo].push(a < b ? b : a, e);
        } else this.edgeFaces[e].push(fi);
        sides[i] = e;
        this.vertFaces[a].push(fi);
      }
      return sides;
    });
    const edges = this.edgeA.length;
    this.crease = new Uint8Array(edges);
    for (const [a, b] of creases) {
      const e = this.edge(a, b);
      if (e >= 0) this.crease[e] = 1;
    }
    this.sharp = new Uint8Array(edges);
    for (let e = 0; e < edges; e++) if (this.edgeFaces[e].length === 1 || this.crease[e]) this.sharp[e] = 1;
    this.rings = this.vertFaces.map((_, v) => this.neighbours(v));
    this.kind = new Int8Array(nVerts);
    this.curveA = new Int32Array(nVerts);
    this.curveB = new Int32Array(nVerts);
    for (let v = 0; v < nVerts; v++) this.classify(v);
  }

  /** The edge between a and b, or -1. */
  edge(a: number, b: number): number {
    const list = this.adj[a < b ? a : b];
    if (!list) return -1;
    const hi = a < b ? b : a;
    for (let i = 0; i < list.length; i += 2) if (list[i] === hi) return list[i + 1];
    return -1;
  }

  isSharp(a: number, b: number): boolean {
    const e = this.edge(a, b);
    return e >= 0 && this.sharp[e] === 1;
  }

  private neighbours(v: number): number[] {
    const out: number[] = [];
    for (const fi of this.vertFaces[v]) {
      const f = this.faces[fi];
      const i = f.indexOf(v);
      const prev = f[(i + f.length - 1) % f.length];
      const next = f[(i + 1) % f.length];
      if (!out.includes(prev)) out.push(prev);
      if (!out.includes(next)) out.push(next);
    }
    return out;
  }

  private classify(v: number): void {
    const s: number[] = [];
    let boundary = false;
    for (const w of this.rings[v]) {
      const e = this.edge(v, w);
      if (this.sharp[e]) s.push(w);
      if (this.edgeFaces[e].length === 1) boundary = true;
    }
    if (s.length >= 3 || (boundary && this.vertFaces[v].length === 1)) this.kind[v] = CORNER;
    else if (s.length === 2) {
      this.kind[v] = CURVE;
      this.curveA[v] = s[0];
      this.curveB[v] = s[1];
    } else this.kind[v] = SMOOTH;
  }

  private sector(f: number, v: number): number {
    const first = this.faces[f];
    const i = first.indexOf(v);
    if (i < 0) return 1;
    const total = this.vertFaces[v].length;
    let count = 1;
    for (let side = 0; side < 2; side++) {
      let current = f;
      let w = side === 0 ? first[(i + 1) % first.length] : first[(i + first.length - 1) % first.length];
      for (;;) {
        const e = this.edge(v, w);
        if (e < 0) break;
        if (this.sharp[e]) break;
        const g = this.edgeFaces[e].find((x) => x !== current);
        if (g === undefined) break;
        if (g === f) return total;
        count++;
        const face = this.faces[g];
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
    const k = this.kind[v];
    if (k === SMOOTH) return this.vertFaces[v].length;
    return 2 * this.sector(f, v) + (k === CORNER ? 2 : 0);
  }

  /** The faces of one Catmull-Clark step: vertices first, then one per edge, then one per face. */
  refined(): { faces: number[][]; parent: number[]; creases: [number, number][]; nVerts: number } {
    const n = this.nVerts;
    const firstFacePoint = n + this.edgeA.length;
    const faces: number[][] = [];
    const parent: number[] = [];
    this.faces.forEach((c, fi) => {
      const k = c.length;
      const sides = this.sideEdge[fi];
      for (let i = 0; i < k; i++) {
        faces.push([c[i], n + sides[i], firstFacePoint + fi, n + sides[(i + k - 1) % k]]);
        parent.push(fi);
      }
    });
    const creases: [number, number][] = [];
    for (let e = 0; e < this.edgeA.length; e++) {
      if (!this.crease[e]) continue;
      creases.push([this.edgeA[e], n + e], [n + e, this.edgeB[e]]);
    }
    return { faces, parent, creases, nVerts: firstFacePoint + this.faces.length };
  }
}
