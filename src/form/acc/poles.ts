// The 16 poles of every quad of an all-quad cage: what they take from the topology (worked out
// once per cage topology), the interior, corner and edge points with the tangent-plane projection,
// and the patches made whole or brought up to date around moved points by the same arithmetic.
import type { StepMarks } from './refine';
import { CURVE, SMOOTH, type Topo } from './topo';

/**
 * What the poles of an all-quad cage take from its topology. Interior points are numbered 4f + i
 * (face f, corner i), edge points per direction: 2e from edgeA to edgeB, 2e + 1 back.
 */
export interface PolePlan {
  faces: number[][];
  /** the faces around every vertex and the edge of every face side */
  vertFaces: number[][];
  sideEdge: number[][];
  nVerts: number;
  nEdges: number;
  edgeA: number[];
  edgeB: number[];
  /** the valence of every face corner */
  valence: Float64Array;
  kind: Int8Array;
  curveA: Int32Array;
  curveB: Int32Array;
  /** the interior points a smooth vertex's corner point averages, per vertex */
  cornerFrom: number[][];
  /** per directed edge: from the sharp rule (2P + Q) / 3, else the interior points it averages */
  dirSharp: Uint8Array;
  dirFrom: number[][];
  /** the eight edge points of each patch, in the order p4 p8 p13 p14 p11 p7 p2 p1 */
  patchDirs: Int32Array;
  /** irregular smooth vertices whose edge points go into their tangent plane */
  projected: { v: number; nextPrev: number[]; ring: number[] }[];
  /** per vertex: its entry in projected, or -1 */
  projectedAt: Int32Array;
}

export function polePlan(t: Topo): PolePlan {
  const faces = t.faces;
  const dir = (v: number, w: number): number => 2 * t.edge(v, w) + (v < w ? 0 : 1);
  const slot = (f: number, v: number): number => 4 * f + Math.max(0, faces[f].indexOf(v));
  const valence = new Float64Array(4 * faces.length);
  faces.forEach((q, f) => {
    for (let i = 0; i < 4; i++) valence[4 * f + i] = t.valence(f, q[i]);
  });
  const cornerFrom = t.vertFaces.map((around, v) =>
    around.length && t.kind[v] === SMOOTH ? around.map((f) => slot(f, v)) : [],
  );
  const nEdges = t.edgeA.length;
  const dirSharp = new Uint8Array(2 * nEdges);
  const dirFrom: number[][] = new Array(2 * nEdges);
  for (let e = 0; e < nEdges; e++) {
    const ends = [t.edgeA[e], t.edgeB[e]];
    for (let s = 0; s < 2; s++) {
      const v = ends[s];
      if (t.sharp[e] && t.kind[v] !== SMOOTH) {
        dirSharp[2 * e + s] = 1;
        dirFrom[2 * e + s] = [];
      } else dirFrom[2 * e + s] = t.edgeFaces[e].map((f) => slot(f, v));
    }
  }
  const patchDirs = new Int32Array(8 * faces.length);
  faces.forEach((q, f) => {
    const d = [
      dir(q[0], q[1]),
      dir(q[1], q[0]),
      dir(q[1], q[2]),
      dir(q[2], q[1]),
      dir(q[2], q[3]),
      dir(q[3], q[2]),
      dir(q[3], q[0]),
      dir(q[0], q[3]),
    ];
    patchDirs.set(d, 8 * f);
  });
  const projected: PolePlan['projected'] = [];
  const projectedAt = new Int32Array(t.nVerts).fill(-1);
  for (let v = 0; v < t.nVerts; v++) {
    const around = t.vertFaces[v];
    if (t.kind[v] !== SMOOTH || !around.length || around.length === 4) continue;
    const ring = t.rings[v];
    if (ring.some((w) => t.isSharp(v, w))) continue;
    const nextPrev: number[] = [];
    for (const f of around) {
      const face = faces[f];
      const i = face.indexOf(v);
      nextPrev.push(dir(v, face[(i + 1) % face.length]), dir(v, face[(i + face.length - 1) % face.length]));
    }
    projectedAt[v] = projected.length;
    projected.push({ v, nextPrev, ring: ring.map((w) => dir(v, w)) });
  }
  return {
    faces,
    vertFaces: t.vertFaces,
    sideEdge: t.sideEdge,
    nVerts: t.nVerts,
    nEdges,
    edgeA: t.edgeA,
    edgeB: t.edgeB,
    valence,
    kind: t.kind,
    curveA: t.curveA,
    curveB: t.curveB,
    cornerFrom,
    dirSharp,
    dirFrom,
    patchDirs,
    projected,
    projectedAt,
  };
}

/** The points the poles are made of: interior points per face corner, corner points, edge points. */
export interface PolePoints {
  inner: Float64Array;
  corner: Float64Array;
  edge: Float64Array;
}

export function polePoints(plan: PolePlan): PolePoints {
  return {
    inner: new Float64Array(12 * plan.faces.length),
    corner: new Float64Array(3 * plan.nVerts),
    edge: new Float64Array(6 * plan.nEdges),
  };
}

/** The four interior points of face f. */
function innerPoints(plan: PolePlan, P: Float64Array, pts: PolePoints, f: number): void {
  const q = plan.faces[f];
  const inner = pts.inner;
  for (let i = 0; i < 4; i++) {
    const n = plan.valence[4 * f + i];
    const v = 3 * q[i];
    const a = 3 * q[(i + 3) % 4];
    const b = 3 * q[(i + 1) % 4];
    const c = 3 * q[(i + 2) % 4];
    const k = 1 / (n + 5);
    const at = 3 * (4 * f + i);
    for (let x = 0; x < 3; x++) inner[at + x] = (P[v + x] * n + (P[a + x] + P[b + x]) * 2 + P[c + x]) * k;
  }
}

/** The mean of the interior points numbered in from, written at out[at]. */
function average(inner: Float64Array, from: number[], out: Float64Array, at: number): void {
  let x = 0;
  let y = 0;
  let z = 0;
  for (const s of from) {
    x += inner[3 * s];
    y += inner[3 * s + 1];
    z += inner[3 * s + 2];
  }
  const k = 1 / from.length;
  out[at] = x * k;
  out[at + 1] = y * k;
  out[at + 2] = z * k;
}

/** The corner point of vertex v. */
function cornerPoint(plan: PolePlan, P: Float64Array, pts: PolePoints, v: number): void {
  const corner = pts.corner;
  const at = 3 * v;
  const from = plan.cornerFrom[v];
  if (from.length) average(pts.inner, from, corner, at);
  else if (plan.kind[v] === CURVE) {
    const a = 3 * plan.curveA[v];
    const b = 3 * plan.curveB[v];
    for (let x = 0; x < 3; x++) corner[at + x] = (P[a + x] + P[at + x] * 4 + P[b + x]) * (1 / 6);
  } else for (let x = 0; x < 3; x++) corner[at + x] = P[at + x];
}

/** The edge point of directed edge d, before any projection. */
function edgeDirPoint(plan: PolePlan, P: Float64Array, pts: PolePoints, d: number): void {
  const edge = pts.edge;
  const e = d >> 1;
  const v = 3 * (d & 1 ? plan.edgeB[e] : plan.edgeA[e]);
  const w = 3 * (d & 1 ? plan.edgeA[e] : plan.edgeB[e]);
  if (plan.dirSharp[d]) for (let x = 0; x < 3; x++) edge[3 * d + x] = (P[v + x] * 2 + P[w + x]) * (1 / 3);
  else average(pts.inner, plan.dirFrom[d], edge, 3 * d);
}

/**
 * An irregular smooth vertex away from sharp edges: its edge points moved into the tangent plane
 * its corner point and edge points span.
 */
function project(plan: PolePlan, pts: PolePoints, j: number): void {
  const { v, nextPrev, ring } = plan.projected[j];
  const { corner, edge } = pts;
  const c = 3 * v;
  const cx = corner[c];
  const cy = corner[c + 1];
  const cz = corner[c + 2];
  let nx = 0;
  let ny = 0;
  let nz = 0;
  for (let i = 0; i < nextPrev.length; i += 2) {
    const a = 3 * nextPrev[i];
    const b = 3 * nextPrev[i + 1];
    const ax = edge[a] - cx;
    const ay = edge[a + 1] - cy;
    const az = edge[a + 2] - cz;
    const bx = edge[b] - cx;
    const by = edge[b + 1] - cy;
    const bz = edge[b + 2] - cz;
    nx += ay * bz - az * by;
    ny += az * bx - ax * bz;
    nz += ax * by - ay * bx;
  }
  const l = Math.hypot(nx, ny, nz);
  if (l < 1e-12) return;
  const k = 1 / l;
  nx *= k;
  ny *= k;
  nz *= k;
  for (const d of ring) {
    const at = 3 * d;
    const qx = edge[at];
    const qy = edge[at + 1];
    const qz = edge[at + 2];
    const h = (qx - cx) * nx + (qy - cy) * ny + (qz - cz) * nz;
    edge[at] = qx - nx * h;
    edge[at + 1] = qy - ny * h;
    edge[at + 2] = qz - nz * h;
  }
}

/**
 * The pole (4i + j) each point of a patch goes to: the corner point of its k-th corner, the
 * interior point at its k-th corner, its k-th directed edge point (in patchDirs order).
 */
const CORNER_POLES = [0, 12, 15, 3];
const EDGE_POLES = [4, 8, 13, 14, 11, 7, 2, 1];
const INNER_POLES = [5, 9, 10, 6];

/** Writes the 48 numbers of patch f into poles; tells whether any of them changed. */
function writePatch(plan: PolePlan, pts: PolePoints, poles: Float64Array, f: number): boolean {
  const q = plan.faces[f];
  const base = 48 * f;
  let changed = false;
  const put = (k: number, src: Float64Array, at: number): void => {
    const o = base + 3 * k;
    for (let x = 0; x < 3; x++) {
      const value = src[at + x];
      if (!(poles[o + x] === value)) {
        poles[o + x] = value;
        changed = true;
      }
    }
  };
  for (let i = 0; i < 4; i++) {
    put(CORNER_POLES[i], pts.corner, 3 * q[i]);
    put(INNER_POLES[i], pts.inner, 3 * (4 * f + i));
  }
  for (let i = 0; i < 8; i++) put(EDGE_POLES[i], pts.edge, 3 * plan.patchDirs[8 * f + i]);
  return changed;
}

/** The poles of every quad of an all-quad cage, 48 numbers per patch. */
export function allPoles(plan: PolePlan, P: Float64Array, pts: PolePoints, poles: Float64Array): void {
  for (let f = 0; f < plan.faces.length; f++) innerPoints(plan, P, pts, f);
  for (let v = 0; v < plan.nVerts; v++) cornerPoint(plan, P, pts, v);
  for (let d = 0; d < 2 * plan.nEdges; d++) edgeDirPoint(plan, P, pts, d);
  for (let j = 0; j < plan.projected.length; j++) project(plan, pts, j);
  for (let f = 0; f < plan.faces.length; f++) writePatch(plan, pts, poles, f);
}

/**
 * The poles brought up to date after the given cage points moved: the interior points of the
 * faces around them, the corner and edge points of those faces (with the tangent planes of their
 * vertices) and the patches around those vertices, each by the same arithmetic as allPoles.
 * Gives back the patches whose poles changed.
 */
export function movePoles(
  plan: PolePlan,
  P: Float64Array,
  pts: PolePoints,
  poles: Float64Array,
  moved: number[],
  marks: StepMarks,
): number[] {
  marks.faces.next();
  marks.verts.next();
  marks.edges.next();
  const faces: number[] = [];
  for (const v of moved) for (const f of plan.vertFaces[v]) if (marks.faces.take(f)) faces.push(f);
  for (const f of faces) innerPoints(plan, P, pts, f);
  const verts: number[] = [];
  for (const f of faces) for (const v of plan.faces[f]) if (marks.verts.take(v)) verts.push(v);
  for (const v of verts) cornerPoint(plan, P, pts, v);
  for (const f of faces)
    for (const e of plan.sideEdge[f])
      if (marks.edges.take(e)) {
        edgeDirPoint(plan, P, pts, 2 * e);
        edgeDirPoint(plan, P, pts, 2 * e + 1);
      }
  // every edge point of a projected vertex again from its average, then into the new plane: an
  // edge point left out above still holds its projection into the old plane
  for (const v of verts) {
    const j = plan.projectedAt[v];
    if (j < 0) continue;
    for (const d of plan.projected[j].ring) edgeDirPoint(plan, P, pts, d);
    project(plan, pts, j);
  }
  marks.faces.next();
  const changed: number[] = [];
  for (const v of verts)
    for (const f of plan.vertFaces[v]) if (marks.faces.take(f) && writePatch(plan, pts, poles, f)) changed.push(f);
  return changed;
}
