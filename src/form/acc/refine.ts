// One Catmull-Clark step of a cage's positions, made whole or brought up to date around moved
// points. Both ways work every new point out by the same function, so they agree to the last bit.
import { CORNER, CURVE, Topo } from './topo';

/** The face point of face fi: the mean of its corners. */
function facePoint(t: Topo, P: Float64Array, out: Float64Array, fi: number): void {
  const f = t.faces[fi];
  let x = 0;
  let y = 0;
  let z = 0;
  for (const v of f) {
    x += P[3 * v];
    y += P[3 * v + 1];
    z += P[3 * v + 2];
  }
  const k = 1 / f.length;
  const at = (t.nVerts + t.edgeA.length + fi) * 3;
  out[at] = x * k;
  out[at + 1] = y * k;
  out[at + 2] = z * k;
}

/** The new place of vertex v; reads the face points of its faces from out. */
function vertexPoint(t: Topo, P: Float64Array, out: Float64Array, v: number): void {
  const firstFacePoint = t.nVerts + t.edgeA.length;
  const around = t.vertFaces[v];
  const kind = t.kind[v];
  const px = P[3 * v];
  const py = P[3 * v + 1];
  const pz = P[3 * v + 2];
  if (!around.length || kind === CORNER) {
    out[3 * v] = px;
    out[3 * v + 1] = py;
    out[3 * v + 2] = pz;
  } else if (kind === CURVE) {
    const a = 3 * t.curveA[v];
    const b = 3 * t.curveB[v];
    out[3 * v] = (P[a] + px * 6 + P[b]) * (1 / 8);
    out[3 * v + 1] = (P[a + 1] + py * 6 + P[b + 1]) * (1 / 8);
    out[3 * v + 2] = (P[a + 2] + pz * 6 + P[b + 2]) * (1 / 8);
  } else {
    const ring = t.rings[v];
    const m = ring.length;
    let qx = 0;
    let qy = 0;
    let qz = 0;
    for (const f of around) {
      const at = (firstFacePoint + f) * 3;
      qx += out[at];
      qy += out[at + 1];
      qz += out[at + 2];
    }
    const kq = 1 / around.length;
    qx *= kq;
    qy *= kq;
    qz *= kq;
    let rx = 0;
    let ry = 0;
    let rz = 0;
    for (const w of ring) {
      rx += (px + P[3 * w]) * 0.5;
      ry += (py + P[3 * w + 1]) * 0.5;
      rz += (pz + P[3 * w + 2]) * 0.5;
    }
    const km = 1 / m;
    rx *= km;
    ry *= km;
    rz *= km;
    out[3 * v] = (px * (m - 3) + qx + rx * 2) * km;
    out[3 * v + 1] = (py * (m - 3) + qy + ry * 2) * km;
    out[3 * v + 2] = (pz * (m - 3) + qz + rz * 2) * km;
  }
}

/** The edge point of edge e; reads the face points of its faces from out. */
function edgePoint(t: Topo, P: Float64Array, out: Float64Array, e: number): void {
  const firstFacePoint = t.nVerts + t.edgeA.length;
  const a = 3 * t.edgeA[e];
  const b = 3 * t.edgeB[e];
  const list = t.edgeFaces[e];
  const at = (t.nVerts + e) * 3;
  if (t.sharp[e] || list.length < 2) {
    for (let c = 0; c < 3; c++) out[at + c] = (P[a + c] + P[b + c]) * 0.5;
  } else {
    const f0 = (firstFacePoint + list[0]) * 3;
    const f1 = (firstFacePoint + list[1]) * 3;
    for (let c = 0; c < 3; c++) out[at + c] = (P[a + c] + P[b + c] + (out[f0 + c] + out[f1 + c])) * 0.25;
  }
}

/** The points of one Catmull-Clark step of a cage's positions (x, y, z per point). */
export function refinePositions(t: Topo, P: Float64Array): Float64Array {
  const firstFacePoint = t.nVerts + t.edgeA.length;
  const out = new Float64Array((firstFacePoint + t.faces.length) * 3);
  for (let f = 0; f < t.faces.length; f++) facePoint(t, P, out, f);
  for (let v = 0; v < t.nVerts; v++) vertexPoint(t, P, out, v);
  for (let e = 0; e < t.edgeA.length; e++) edgePoint(t, P, out, e);
  return out;
}

/**
 * Marks for gathering each item once per pass: an item is taken when its mark is not yet the
 * current pass number.
 */
export class Marks {
  private pass = 0;
  private marks: Uint32Array;
  constructor(size: number) {
    this.marks = new Uint32Array(size);
  }
  next(): void {
    this.pass++;
  }
  take(i: number): boolean {
    if (this.marks[i] === this.pass) return false;
    this.marks[i] = this.pass;
    return true;
  }
}

/** Whether the point at 3i changed from x, y, z (a NaN always counts as changed). */
export const movedFrom = (P: Float64Array, i: number, x: number, y: number, z: number): boolean =>
  !(P[3 * i] === x && P[3 * i + 1] === y && P[3 * i + 2] === z);

/**
 * One Catmull-Clark step brought up to date after the given points of P moved: only the new
 * points of faces around them are worked out again, by the same arithmetic as refinePositions, so
 * out ends the same as a whole step. Gives back the new points that changed.
 */
export function refineMoved(t: Topo, P: Float64Array, out: Float64Array, moved: number[], marks: StepMarks): number[] {
  const n = t.nVerts;
  const firstFacePoint = n + t.edgeA.length;
  const changed: number[] = [];
  const faces: number[] = [];
  marks.faces.next();
  marks.verts.next();
  marks.edges.next();
  const redo = (i: number, work: () => void): void => {
    const x = out[3 * i];
    const y = out[3 * i + 1];
    const z = out[3 * i + 2];
    work();
    if (movedFrom(out, i, x, y, z)) changed.push(i);
  };
  for (const v of moved) {
    const around = t.vertFaces[v];
    // a vertex on no face is copied through
    if (!around.length && marks.verts.take(v)) redo(v, () => vertexPoint(t, P, out, v));
    for (const f of around) if (marks.faces.take(f)) faces.push(f);
  }
  for (const f of faces) redo(firstFacePoint + f, () => facePoint(t, P, out, f));
  for (const f of faces) for (const v of t.faces[f]) if (marks.verts.take(v)) redo(v, () => vertexPoint(t, P, out, v));
  for (const f of faces)
    for (const e of t.sideEdge[f]) if (marks.edges.take(e)) redo(n + e, () => edgePoint(t, P, out, e));
  return changed;
}

export interface StepMarks {
  faces: Marks;
  verts: Marks;
  edges: Marks;
}
