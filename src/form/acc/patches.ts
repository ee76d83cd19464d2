// The smooth surface of a cage as bicubic Bezier patches, built exactly as the service builds the
// body: the cleaning, zero or two Catmull-Clark steps, the cage topology with its sharp edges and
// vertex kinds, the corner, edge and interior points with the tangent-plane projection, and 16
// poles per quad. Each patch is traced back to the caller's face it came from.
//
// A drag moves vertices and keeps the faces and creases, so everything that depends only on those
// (the refined faces, edges, vertex kinds, valences, which points average which) is worked out once
// per cage topology and kept; a drag step then only runs the arithmetic on the positions, in the
// same order of operations as the service, so the poles come out the same to the last bit.
import type { V3 } from '../../model/types';
import { ekPair } from '../cage/types';
import { cleanFace, CORNER, CURVE, SMOOTH, Topo } from './topo';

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

/** The points of one Catmull-Clark step of a cage's positions (x, y, z per point). */
function refinePositions(t: Topo, P: Float64Array): Float64Array {
  const n = t.nVerts;
  const edges = t.edgeA.length;
  const firstFacePoint = n + edges;
  const out = new Float64Array((firstFacePoint + t.faces.length) * 3);
  t.faces.forEach((f, fi) => {
    let x = 0;
    let y = 0;
    let z = 0;
    for (const v of f) {
      x += P[3 * v];
      y += P[3 * v + 1];
      z += P[3 * v + 2];
    }
    const k = 1 / f.length;
    const at = (firstFacePoint + fi) * 3;
    out[at] = x * k;
    out[at + 1] = y * k;
    out[at + 2] = z * k;
  });
  for (let v = 0; v < n; v++) {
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
  for (let e = 0; e < edges; e++) {
    const a = 3 * t.edgeA[e];
    const b = 3 * t.edgeB[e];
    const list = t.edgeFaces[e];
    const at = (n + e) * 3;
    if (t.sharp[e] || list.length < 2) {
      for (let c = 0; c < 3; c++) out[at + c] = (P[a + c] + P[b + c]) * 0.5;
    } else {
      const f0 = (firstFacePoint + list[0]) * 3;
      const f1 = (firstFacePoint + list[1]) * 3;
      for (let c = 0; c < 3; c++) out[at + c] = (P[a + c] + P[b + c] + (out[f0 + c] + out[f1 + c])) * 0.25;
    }
  }
  return out;
}

/**
 * What the poles of an all-quad cage take from its topology. Interior points are numbered 4f + i
 * (face f, corner i), edge points per direction: 2e from edgeA to edgeB, 2e + 1 back.
 */
interface PolePlan {
  faces: number[][];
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
}

function polePlan(t: Topo): PolePlan {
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
    projected.push({ v, nextPrev, ring: ring.map((w) => dir(v, w)) });
  }
  return {
    faces,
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
  };
}

/** The poles of every quad of an all-quad cage. */
function polesOf(plan: PolePlan, P: Float64Array): V3[][] {
  const { faces } = plan;
  const inner = new Float64Array(12 * faces.length);
  faces.forEach((q, f) => {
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
  });
  const average = (from: number[], out: Float64Array, at: number): void => {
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
  };
  const corner = new Float64Array(3 * plan.nVerts);
  for (let v = 0; v < plan.nVerts; v++) {
    const at = 3 * v;
    const from = plan.cornerFrom[v];
    if (from.length) average(from, corner, at);
    else if (plan.kind[v] === CURVE) {
      const a = 3 * plan.curveA[v];
      const b = 3 * plan.curveB[v];
      for (let x = 0; x < 3; x++) corner[at + x] = (P[a + x] + P[at + x] * 4 + P[b + x]) * (1 / 6);
    } else for (let x = 0; x < 3; x++) corner[at + x] = P[at + x];
  }
  const edge = new Float64Array(6 * plan.nEdges);
  for (let d = 0; d < 2 * plan.nEdges; d++) {
    const e = d >> 1;
    const v = 3 * (d & 1 ? plan.edgeB[e] : plan.edgeA[e]);
    const w = 3 * (d & 1 ? plan.edgeA[e] : plan.edgeB[e]);
    if (plan.dirSharp[d]) for (let x = 0; x < 3; x++) edge[3 * d + x] = (P[v + x] * 2 + P[w + x]) * (1 / 3);
    else average(plan.dirFrom[d], edge, 3 * d);
  }
  // irregular smooth vertices away from sharp edges: their edge points into the tangent plane
  for (const { v, nextPrev, ring } of plan.projected) {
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
    if (l < 1e-12) continue;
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
  const corners: V3[] = new Array(plan.nVerts);
  const cornerAt = (v: number): V3 => (corners[v] ??= [corner[3 * v], corner[3 * v + 1], corner[3 * v + 2]]);
  const edges: V3[] = new Array(2 * plan.nEdges);
  const edgeAt = (d: number): V3 => (edges[d] ??= [edge[3 * d], edge[3 * d + 1], edge[3 * d + 2]]);
  const innerAt = (s: number): V3 => [inner[3 * s], inner[3 * s + 1], inner[3 * s + 2]];
  const dirs = plan.patchDirs;
  return faces.map((q, f) => {
    const p: V3[] = new Array(16);
    const d = 8 * f;
    p[0] = cornerAt(q[0]);
    p[1] = edgeAt(dirs[d + 7]);
    p[2] = edgeAt(dirs[d + 6]);
    p[3] = cornerAt(q[3]);
    p[4] = edgeAt(dirs[d]);
    p[5] = innerAt(4 * f);
    p[6] = innerAt(4 * f + 3);
    p[7] = edgeAt(dirs[d + 5]);
    p[8] = edgeAt(dirs[d + 1]);
    p[9] = innerAt(4 * f + 1);
    p[10] = innerAt(4 * f + 2);
    p[11] = edgeAt(dirs[d + 4]);
    p[12] = cornerAt(q[1]);
    p[13] = edgeAt(dirs[d + 2]);
    p[14] = edgeAt(dirs[d + 3]);
    p[15] = cornerAt(q[2]);
    return p;
  });
}

function irregular(t: Topo): boolean {
  return t.faces.some((f, fi) => f.some((v) => t.valence(fi, v) !== 4));
}

/** Positions as x, y, z per point. */
function flat(verts: readonly V3[]): Float64Array {
  const out = new Float64Array(3 * verts.length);
  verts.forEach((p, v) => {
    out[3 * v] = p[0];
    out[3 * v + 1] = p[1];
    out[3 * v + 2] = p[2];
  });
  return out;
}

/**
 * One Catmull-Clark step of a cleaned cage: the refined cage and the old face of every new face.
 * Edges are numbered in the order the faces first name them; only the numbering of the new points
 * differs from the service's, never the points.
 */
export function subdivideOnce(cage: Clean): { cage: Clean; parent: number[] } {
  const topo = new Topo(cage.verts.length, cage.faces, [...cage.creases].map(ekPair));
  const P = refinePositions(topo, flat(cage.verts));
  const next = topo.refined();
  const verts: V3[] = [];
  for (let v = 0; v < next.nVerts; v++) verts.push([P[3 * v], P[3 * v + 1], P[3 * v + 2]]);
  const creases = new Set(next.creases.map(([a, b]) => (a < b ? `${a},${b}` : `${b},${a}`)));
  return { cage: { verts, faces: next.faces, creases }, parent: next.parent };
}

/** Everything cagePatches needs besides the positions, for one cage topology. */
interface Plan {
  /** what it was made from: the vertex count, the faces and the creases as the caller gave them */
  nVerts: number;
  faceKey: number[];
  creaseKey: number[];
  /** the topologies refined in turn (none, or two) */
  steps: Topo[];
  levels: number;
  face: number[];
  poles: PolePlan;
}

let lastPlan: Plan | undefined;

const faceKeyOf = (faces: readonly (readonly number[])[]): number[] => faces.flatMap((f) => [f.length, ...f]);
const creaseKeyOf = (creases: readonly (readonly [number, number])[]): number[] => creases.flatMap(([a, b]) => [a, b]);

/** Whether a plan was made from these very faces and creases (compared by value, not identity). */
function fits(plan: Plan, data: CageData): boolean {
  if (plan.nVerts !== data.verts.length) return false;
  const fk = plan.faceKey;
  let at = 0;
  for (const f of data.faces) {
    if (fk[at++] !== f.length) return false;
    for (const v of f) if (fk[at++] !== v) return false;
  }
  if (at !== fk.length) return false;
  const ck = plan.creaseKey;
  const creases = data.creases ?? [];
  if (ck.length !== 2 * creases.length) return false;
  for (let i = 0; i < creases.length; i++)
    if (ck[2 * i] !== creases[i][0] || ck[2 * i + 1] !== creases[i][1]) return false;
  return true;
}

function makePlan(data: CageData): Plan | undefined {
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
  if (!faces.length) return undefined;
  const creases = data.creases ?? [];
  let topo = new Topo(data.verts.length, faces, creases);
  let trace = kept;
  const steps: Topo[] = [];
  if (faces.some((f) => f.length !== 4) || irregular(topo)) {
    for (let step = 0; step < 2; step++) {
      const next = topo.refined();
      steps.push(topo);
      trace = next.parent.map((p) => trace[p]);
      topo = new Topo(next.nVerts, next.faces, next.creases);
    }
  }
  return {
    nVerts: data.verts.length,
    faceKey: faceKeyOf(data.faces),
    creaseKey: creaseKeyOf(creases),
    steps,
    levels: steps.length,
    face: trace,
    poles: polePlan(topo),
  };
}

export function cagePatches(data: CageData): Patches {
  if (!lastPlan || !fits(lastPlan, data)) {
    const plan = makePlan(data);
    if (!plan) return { poles: [], face: [], levels: 0 };
    lastPlan = plan;
  }
  const plan = lastPlan;
  let P = flat(data.verts);
  for (const step of plan.steps) P = refinePositions(step, P);
  return { poles: polesOf(plan.poles, P), face: plan.face.slice(), levels: plan.levels };
}
