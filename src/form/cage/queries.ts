// Questions asked of a cage: its edges and the faces on them, open edges, face centres and
// normals, the vertices and edges a selection stands for, and whether the cage is closed.
import type { V3 } from '../../model/types';
import { ek, ekPair, type Cage, type Selection } from './types';

/** Edge key → the faces on it, in face order (a face twice if it uses the edge twice). */
export function edgeMap(c: Cage): Map<string, number[]> {
  const map = new Map<string, number[]>();
  c.faces.forEach((f, fi) => {
    for (let i = 0; i < f.length; i++) {
      const key = ek(f[i], f[(i + 1) % f.length]);
      const list = map.get(key);
      if (list) list.push(fi);
      else map.set(key, [fi]);
    }
  });
  return map;
}

export function allEdges(c: Cage): string[] {
  return [...edgeMap(c).keys()];
}

export function isBoundary(map: Map<string, number[]>, key: string): boolean {
  return map.get(key)?.length === 1;
}

export function creaseSet(c: Cage): Set<string> {
  return new Set(c.creases.map(([a, b]) => ek(a, b)));
}

export function faceCenter(c: Cage, f: number): V3 {
  const s: V3 = [0, 0, 0];
  for (const v of c.faces[f]) for (let i = 0; i < 3; i++) s[i] += c.verts[v][i];
  const n = c.faces[f].length || 1;
  return [s[0] / n, s[1] / n, s[2] / n];
}

/** The normalised sum of the cross products of consecutive vertex positions; a zero sum stays zero. */
export function faceNormal(c: Cage, f: number): V3 {
  const face = c.faces[f];
  const s: V3 = [0, 0, 0];
  for (let i = 0; i < face.length; i++) {
    const a = c.verts[face[i]];
    const b = c.verts[face[(i + 1) % face.length]];
    s[0] += a[1] * b[2] - a[2] * b[1];
    s[1] += a[2] * b[0] - a[0] * b[2];
    s[2] += a[0] * b[1] - a[1] * b[0];
  }
  const l = Math.hypot(s[0], s[1], s[2]);
  return l > 0 ? [s[0] / l, s[1] / l, s[2] / l] : [0, 0, 0];
}

/** Picked vertices, ends of picked edges, vertices of picked faces: once each, valid ones only. */
export function selVerts(c: Cage, sel: Selection): number[] {
  const out: number[] = [];
  const seen = new Set<number>();
  const push = (v: number) => {
    if (Number.isInteger(v) && v >= 0 && v < c.verts.length && !seen.has(v)) {
      seen.add(v);
      out.push(v);
    }
  };
  sel.verts.forEach(push);
  for (const key of sel.edges) ekPair(key).forEach(push);
  for (const f of sel.faces) c.faces[f]?.forEach(push);
  return out;
}

/** At least one face, and every edge on exactly two faces. */
export function isClosed(c: Cage): boolean {
  if (!c.faces.length) return false;
  for (const list of edgeMap(c).values()) if (list.length !== 2) return false;
  return true;
}

/** Picked edges, every edge with both ends picked as vertices, and the outline of the picked faces. */
export function selEdges(c: Cage, sel: Selection): string[] {
  const map = edgeMap(c);
  const out = new Set(sel.edges.filter((k) => map.has(k)));
  const picked = new Set(sel.verts);
  for (const k of map.keys()) {
    const [a, b] = ekPair(k);
    if (picked.has(a) && picked.has(b)) out.add(k);
  }
  const faces = new Set(sel.faces.filter((f) => c.faces[f]));
  for (const fi of faces) {
    const f = c.faces[fi];
    for (let i = 0; i < f.length; i++) {
      const k = ek(f[i], f[(i + 1) % f.length]);
      if ((map.get(k) ?? []).filter((g) => faces.has(g)).length === 1) out.add(k);
    }
  }
  return [...out];
}
