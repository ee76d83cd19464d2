// Walks over a cage's topology that pick more than one item at a time: the loop of edges through
// an edge (the rim of an opening, or straight on through regular vertices), the ring of edges
// facing each other across quads, and the loop of quads such a ring crosses. The step limits only
// guard against malformed cages.
import { edgeMap } from './queries';
import { ek, ekPair, type Cage } from './types';

const OPEN_STEPS = 100000;
const INNER_STEPS = 10000;

/** The faces using each vertex, in face order. */
export function vertexFaces(c: Cage): number[][] {
  const out: number[][] = c.verts.map(() => []);
  c.faces.forEach((f, fi) => {
    for (const v of new Set(f)) out[v]?.push(fi);
  });
  return out;
}

/** The vertex's neighbours: for each of its faces in order, the next then the previous vertex. */
function neighbourList(c: Cage, faces: number[], v: number): number[] {
  const out: number[] = [];
  for (const fi of faces) {
    const f = c.faces[fi];
    const i = f.indexOf(v);
    for (const w of [f[(i + 1) % f.length], f[(i + f.length - 1) % f.length]])
      if (w !== v && !out.includes(w)) out.push(w);
  }
  return out;
}

/** The edges of the loop through an edge, as edge keys; the edge alone when it is no edge of the cage. */
export function edgeLoop(c: Cage, key: string): string[] {
  const map = edgeMap(c);
  const on = map.get(key);
  if (!on) return [key];
  const vf = vertexFaces(c);
  const loop = [key];
  const seen = new Set(loop);
  const open = on.length === 1;
  const [a, b] = ekPair(key);
  for (const [from, start] of [
    [a, b],
    [b, a],
  ]) {
    let prev = from;
    let cur = start;
    for (let step = 0; step < (open ? OPEN_STEPS : INNER_STEPS); step++) {
      let next: number;
      if (open) {
        next = neighbourList(c, vf[cur], cur).find((w) => w !== prev && map.get(ek(cur, w))?.length === 1) ?? -1;
      } else {
        const faces = vf[cur];
        if (faces.length !== 4 || faces.some((fi) => c.faces[fi].length !== 4)) break;
        const last = new Set(map.get(ek(prev, cur)) ?? []);
        next =
          neighbourList(c, faces, cur).find(
            (w) => w !== prev && !(map.get(ek(cur, w)) ?? []).some((fi) => last.has(fi)),
          ) ?? -1;
      }
      if (next < 0) break;
      const k = ek(cur, next);
      if (seen.has(k)) break;
      seen.add(k);
      loop.push(k);
      prev = cur;
      cur = next;
    }
  }
  return loop;
}

export interface EdgeRing {
  /** the edges facing each other, each as [x, y] with every x on one side of the ring */
  pairs: [number, number][];
  /** the quads crossed */
  faces: number[];
  closed: boolean;
}

/** The ring of edges facing the given edge across quads. */
export function edgeRing(c: Cage, key: string): EdgeRing {
  const map = edgeMap(c);
  const [a, b] = ekPair(key);
  const pairs: [number, number][] = [[a, b]];
  const faces: number[] = [];
  const met = new Set([key]);
  let closed = false;
  const start = map.get(key) ?? [];
  for (let side = 0; side < Math.min(2, start.length) && !closed; side++) {
    let face = start[side];
    let x = a;
    let y = b;
    for (let step = 0; step < INNER_STEPS; step++) {
      const f = c.faces[face];
      if (f.length !== 4) break;
      const i = f.indexOf(x);
      const forward = f[(i + 1) % 4] === y;
      const opposite: [number, number] = [forward ? f[(i + 3) % 4] : f[(i + 1) % 4], f[(i + 2) % 4]];
      if (!faces.includes(face)) {
        if (side === 0) faces.push(face);
        else faces.unshift(face);
      }
      const k = ek(opposite[0], opposite[1]);
      if (met.has(k)) {
        closed = true;
        break;
      }
      met.add(k);
      if (side === 0) pairs.push(opposite);
      else pairs.unshift(opposite);
      const other = (map.get(k) ?? []).find((g) => g !== face);
      if (other === undefined) break;
      [x, y] = opposite;
      face = other;
    }
  }
  return { pairs, faces, closed };
}

/** A quad's loop of faces across the given edge (its first edge when none); any other face alone. */
export function faceLoop(c: Cage, face: number, nearEdge?: string): number[] {
  const f = c.faces[face];
  if (!f) return [];
  if (f.length !== 4) return [face];
  return edgeRing(c, nearEdge ?? ek(f[0], f[1])).faces;
}
