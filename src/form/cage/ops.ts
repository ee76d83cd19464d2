// Edit Form operations on a cage that the form store runs: deleting the selection (faces, the
// faces of open edges and of vertices, inner edges dissolved into the merged face) and compacting
// the cage afterwards. Each takes a cage and answers a new one.
import { edgeMap, isBoundary } from './queries';
import { ek, ekPair, type Cage, type Selection } from './types';

/** Both ends of the edge next to each other in the face, walking from a to b. */
function walks(face: number[], a: number, b: number): boolean {
  const i = face.indexOf(a);
  return i >= 0 && face[(i + 1) % face.length] === b;
}

/** The face read from `from` around to `to`, both included. */
function readAround(face: number[], from: number, to: number): number[] {
  const out: number[] = [];
  let i = face.indexOf(from);
  for (let n = 0; n <= face.length; n++) {
    out.push(face[i]);
    if (face[i] === to) break;
    i = (i + 1) % face.length;
  }
  return out;
}

function neighbours(faces: number[][], v: number): Set<number> {
  const out = new Set<number>();
  for (const f of faces) {
    const i = f.indexOf(v);
    if (i < 0) continue;
    out.add(f[(i + 1) % f.length]);
    out.add(f[(i + f.length - 1) % f.length]);
  }
  return out;
}

/** The inner edge dissolved: its two faces become one. Nothing changes when it has not two faces. */
function dissolve(faces: number[][], key: string): number[][] {
  const [a, b] = ekPair(key);
  const on = faces.map((f, i) => (walks(f, a, b) || walks(f, b, a) ? i : -1)).filter((i) => i >= 0);
  if (on.length !== 2) return faces;
  const fi = on.find((i) => walks(faces[i], a, b));
  const gi = on.find((i) => walks(faces[i], b, a));
  if (fi === undefined || gi === undefined || fi === gi) return faces;
  const fromF = readAround(faces[fi], b, a);
  const fromG = readAround(faces[gi], a, b).slice(1, -1);
  return [...faces.filter((_, i) => i !== fi && i !== gi), [...fromF, ...fromG]];
}

/** Drops, up to three times, vertices left between two inner edges (after a dissolve). */
function dropStraightVertices(faces: number[][]): number[][] {
  let out = faces;
  for (let pass = 0; pass < 3; pass++) {
    const map = edgeMap({ verts: [], faces: out, creases: [] });
    const gone = new Set<number>();
    for (const v of new Set(out.flat())) {
      const ring = [...neighbours(out, v)];
      if (ring.length === 2 && ring.every((w) => map.get(ek(v, w))?.length === 2)) gone.add(v);
    }
    if (!gone.size) break;
    out = out.map((f) => f.filter((v) => !gone.has(v)));
  }
  return out;
}

/**
 * Faces without repeats and degenerate faces, duplicate faces (same vertex set) and unused vertices
 * removed; creases renumbered and kept while both ends remain and they are still edges. Also
 * answers the old-to-new vertex map (-1 for removed vertices).
 */
export function compact(c: Cage): { cage: Cage; map: number[] } {
  const seen = new Set<string>();
  const faces: number[][] = [];
  for (const f of c.faces) {
    const kept: number[] = [];
    for (const v of f) if (!kept.length || kept[kept.length - 1] !== v) kept.push(v);
    while (kept.length >= 2 && kept[0] === kept[kept.length - 1]) kept.pop();
    if (new Set(kept).size < 3) continue;
    const set = [...new Set(kept)].sort((x, y) => x - y).join(',');
    if (seen.has(set)) continue;
    seen.add(set);
    faces.push(kept);
  }
  const used = new Set(faces.flat());
  const map = c.verts.map(() => -1);
  const verts = c.verts.filter((_, i) => used.has(i));
  let n = 0;
  c.verts.forEach((_, i) => {
    if (used.has(i)) map[i] = n++;
  });
  const out: Cage = { verts, faces: faces.map((f) => f.map((v) => map[v])), creases: [] };
  const edges = edgeMap(out);
  for (const [a, b] of c.creases) {
    const na = map[a] ?? -1;
    const nb = map[b] ?? -1;
    if (na >= 0 && nb >= 0 && edges.has(ek(na, nb))) out.creases.push([na, nb]);
  }
  return { cage: out, map };
}

/** The selection deleted: picked faces, faces of picked open edges and of picked vertices go; picked inner edges dissolve. */
export function deleteSel(c: Cage, sel: Selection): Cage {
  const map = edgeMap(c);
  const gone = new Set(sel.faces);
  const inner: string[] = [];
  for (const key of sel.edges) {
    if (isBoundary(map, key)) map.get(key)!.forEach((f) => gone.add(f));
    else if (map.has(key)) inner.push(key);
  }
  const verts = new Set(sel.verts);
  c.faces.forEach((f, i) => {
    if (f.some((v) => verts.has(v))) gone.add(i);
  });
  let faces = c.faces.filter((_, i) => !gone.has(i)).map((f) => [...f]);
  const before = faces.length;
  for (const key of inner) faces = dissolve(faces, key);
  if (faces.length !== before || inner.length) faces = dropStraightVertices(faces);
  return compact({ verts: c.verts, faces, creases: c.creases }).cage;
}
