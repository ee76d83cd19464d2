// Snap points of a component's display mesh, in the component's own coordinates: the centre of a
// planar face, the ends and middle of a cylinder's axis, the centre of a circular edge, the ends
// and middle of a straight edge, a vertex, a point on a curved face. Each remembers what kind of
// point it was, so that after the part is edited the same kind of point is found again on the new
// geometry (`resnap`): the hole moved, the pin goes with it. The mesh's topology is worked out
// once per mesh object.
import type { BodyMesh, FaceInfo } from '../model/report';
import type { JointOrigin, SnapRef, V3 } from './types';

export interface SnapFrame {
  o: V3;
  z: V3;
  x: V3;
  snap: SnapRef;
  label: string;
}

/** A mesh edge as the snapping reads it: its kind, points, ends and middle, and a circle's centre, normal and radius. */
export interface Edge {
  kind: 'circle' | 'line' | 'other';
  pts: V3[];
  a: V3;
  b: V3;
  m: V3;
  c?: V3;
  n?: V3;
  r?: number;
}

export interface Topology {
  faceTris: number[][];
  /** by the mesh's edge index; null for an edge of fewer than two points */
  edges: (Edge | null)[];
  centroid: V3;
  size: number;
}

const add = (a: readonly number[], b: readonly number[]): V3 => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a: readonly number[], b: readonly number[]): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const scale = (a: readonly number[], k: number): V3 => [a[0] * k, a[1] * k, a[2] * k];
const dot = (a: readonly number[], b: readonly number[]) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: readonly number[], b: readonly number[]): V3 => [
  a[1] * b[2] - a[2] * b[1],
  a[2] * b[0] - a[0] * b[2],
  a[0] * b[1] - a[1] * b[0],
];
const len = (a: readonly number[]) => Math.hypot(a[0], a[1], a[2]);
const dist = (a: readonly number[], b: readonly number[]) => len(sub(a, b));
function unit(a: readonly number[]): V3 {
  const l = len(a);
  return l > 0 && Number.isFinite(l) ? scale(a, 1 / l) : [0, 0, 0];
}
const r6 = (v: number) => Math.round(v * 1e6) / 1e6 + 0;
const round = (v: readonly number[]): V3 => [r6(v[0]), r6(v[1]), r6(v[2])];

/** An X direction for a Z: the first principal axis not near Z, made perpendicular to it. */
export function defaultX(z: readonly number[]): V3 {
  const zn = unit(z);
  for (const axis of [
    [1, 0, 0],
    [0, 1, 0],
    [0, 0, 1],
  ]) {
    const d = dot(axis, zn);
    if (Math.abs(d) < 0.95) return unit(sub(axis, scale(zn, d)));
  }
  return [1, 0, 0];
}

function classify(pts: V3[]): Edge {
  const n = pts.length;
  const a = pts[0];
  const b = pts[n - 1];
  const middle = pts[Math.floor(n / 2)];
  if (n >= 4) {
    const p0 = pts[0];
    const p1 = pts[Math.floor(n / 3)];
    const p2 = pts[Math.floor((2 * n) / 3)];
    const ab = sub(p1, p0);
    const ac = sub(p2, p0);
    const nrm = cross(ab, ac);
    const n2 = dot(nrm, nrm);
    if (n2 >= 1e-12) {
      const c = add(
        p0,
        scale(add(scale(cross(nrm, ab), dot(ac, ac)), scale(cross(ac, nrm), dot(ab, ab))), 1 / (2 * n2)),
      );
      const r = dist(p0, c);
      const nu = unit(nrm);
      const tol = Math.max(1e-3, r * 2e-3);
      if (
        Number.isFinite(r) &&
        r >= 1e-6 &&
        pts.every((p) => Math.abs(dist(p, c) - r) <= tol && Math.abs(dot(sub(p, c), nu)) <= tol)
      )
        return { kind: 'circle', pts, a, b, m: middle, c, n: nu, r };
    }
  }
  const L = dist(a, b);
  if (n >= 2 && L > 1e-9) {
    const d = scale(sub(b, a), 1 / L);
    const tol = Math.max(1e-3, L * 1e-4);
    const inner = pts.slice(1, -1);
    if (inner.every((p) => len(cross(sub(p, a), d)) <= tol))
      return { kind: 'line', pts, a, b, m: scale(add(a, b), 0.5) };
  }
  return { kind: 'other', pts, a, b, m: middle };
}

const topologies = new WeakMap<BodyMesh, Topology>();

/** The mesh's faces' triangles, classified edges, centroid and size, worked out once per mesh object. */
export function topology(mesh: BodyMesh): Topology {
  const hit = topologies.get(mesh);
  if (hit) return hit;
  const faceTris: number[][] = mesh.faces.map(() => []);
  for (let t = 0; t < mesh.triFace.length; t++) faceTris[mesh.triFace[t]]?.push(t);
  const edges = mesh.edges.map((e) => {
    const pts: V3[] = [];
    for (let i = 0; i + 2 < e.length; i += 3) pts.push([e[i], e[i + 1], e[i + 2]]);
    return pts.length >= 2 ? classify(pts) : null;
  });
  const p = mesh.positions;
  const count = Math.floor(p.length / 3);
  let centroid: V3 = [0, 0, 0];
  let size = 100;
  if (count) {
    const lo = [Infinity, Infinity, Infinity];
    const hi = [-Infinity, -Infinity, -Infinity];
    for (let i = 0; i < count * 3; i += 3) {
      for (let k = 0; k < 3; k++) {
        centroid[k] += p[i + k];
        lo[k] = Math.min(lo[k], p[i + k]);
        hi[k] = Math.max(hi[k], p[i + k]);
      }
    }
    centroid = scale(centroid, 1 / count);
    size = dist(lo, hi);
  }
  const topo = { faceTris, edges, centroid, size };
  topologies.set(mesh, topo);
  return topo;
}

const vertex = (mesh: BodyMesh, i: number): V3 => [
  mesh.positions[i * 3],
  mesh.positions[i * 3 + 1],
  mesh.positions[i * 3 + 2],
];

function faceVertices(mesh: BodyMesh, topo: Topology, face: number): V3[] {
  const out: V3[] = [];
  for (const t of topo.faceTris[face] ?? [])
    for (let k = 0; k < 3; k++) out.push(vertex(mesh, mesh.indices[t * 3 + k]));
  return out;
}

/** The centre of a planar face: its outer circle's centre when round, else its box centre. */
function planeCenter(mesh: BodyMesh, topo: Topology, face: number, z: V3): V3 {
  const vs = faceVertices(mesh, topo, face);
  if (!vs.length) return [...mesh.faces[face].center];
  const x = defaultX(z);
  const y = cross(z, x);
  const v0 = vs[0];
  let [x0, x1, y0, y1] = [Infinity, -Infinity, Infinity, -Infinity];
  for (const v of vs) {
    const d = sub(v, v0);
    x0 = Math.min(x0, dot(d, x));
    x1 = Math.max(x1, dot(d, x));
    y0 = Math.min(y0, dot(d, y));
    y1 = Math.max(y1, dot(d, y));
  }
  const box = add(v0, add(scale(x, (x0 + x1) / 2), scale(y, (y0 + y1) / 2)));
  const half = Math.max(x1 - x0, y1 - y0) / 2;
  const round = topo.edges.find(
    (e) =>
      e?.kind === 'circle' &&
      Math.abs(dot(e.n!, z)) >= 0.999 &&
      Math.abs(dot(sub(e.c!, v0), z)) <= 1e-3 &&
      Math.abs(e.r! - half) <= Math.max(1e-3, 0.02 * half) &&
      dist(e.c!, box) <= 0.05 * half,
  );
  return round ? round.c! : box;
}

function cylinderAxis(mesh: BodyMesh, topo: Topology, face: number): { p0: V3; p1: V3; d: V3 } | null {
  const f = mesh.faces[face];
  if (f?.type !== 'cylinder') return null;
  const vs = faceVertices(mesh, topo, face);
  if (!vs.length) return null;
  const d = unit(f.dir);
  let lo = Infinity;
  let hi = -Infinity;
  for (const v of vs) {
    const t = dot(sub(v, f.axisPt), d);
    lo = Math.min(lo, t);
    hi = Math.max(hi, t);
  }
  return { p0: add(f.axisPt, scale(d, lo)), p1: add(f.axisPt, scale(d, hi)), d };
}

/** The normal of the planar face a circle lies on, or the circle's normal turned outwards. */
function circleNormal(mesh: BodyMesh, topo: Topology, e: Edge): V3 {
  const n = e.n!;
  const face = mesh.faces.find(
    (f) =>
      f.type === 'plane' &&
      Math.abs(dot(unit(f.dir), n)) > 0.999 &&
      Math.abs(dot(sub(e.c!, f.center), unit(f.dir))) <= 1e-3,
  );
  if (face) return unit(face.dir);
  return dot(sub(e.c!, topo.centroid), n) < -1e-9 ? scale(n, -1) : n;
}

function triNormalNear(mesh: BodyMesh, topo: Topology, face: number, p: readonly number[]): V3 {
  let best: V3 = [0, 0, 1];
  let bestD = Infinity;
  for (const t of topo.faceTris[face] ?? []) {
    const a = vertex(mesh, mesh.indices[t * 3]);
    const b = vertex(mesh, mesh.indices[t * 3 + 1]);
    const c = vertex(mesh, mesh.indices[t * 3 + 2]);
    const n = cross(sub(b, a), sub(c, a));
    if (dot(n, n) <= 1e-18) continue;
    const d = dist(scale(add(add(a, b), c), 1 / 3), p);
    if (d < bestD) {
      bestD = d;
      best = unit(n);
    }
  }
  return best;
}

const frame = (
  o: readonly number[],
  z: readonly number[],
  x: readonly number[],
  snap: SnapRef,
  label: string,
): SnapFrame => ({
  o: round(o),
  z: round(z),
  x: round(x),
  snap,
  label,
});

const planar = (f: FaceInfo | undefined): f is FaceInfo => f?.type === 'plane';

/** The snap frames of the edge or face under the cursor; an edge goes before its face. */
export function candidates(mesh: BodyMesh, body: number, hit: { face?: number; edge?: number; p: V3 }): SnapFrame[] {
  const topo = topology(mesh);
  const face = hit.face !== undefined ? mesh.faces[hit.face] : undefined;
  const edge = hit.edge !== undefined ? (topo.edges[hit.edge] ?? undefined) : undefined;
  if (edge?.kind === 'circle') {
    const z =
      planar(face) && Math.abs(dot(unit(face.dir), edge.n!)) > 0.999 ? unit(face.dir) : circleNormal(mesh, topo, edge);
    return [
      frame(
        edge.c!,
        z,
        defaultX(z),
        { kind: 'circle', body, radius: r6(edge.r!) },
        `Circle centre Ø${(2 * edge.r!).toFixed(2)}`,
      ),
    ];
  }
  if (edge) {
    const d = unit(sub(edge.b, edge.a));
    let z: V3;
    if (planar(face) && Math.abs(dot(unit(face.dir), d)) < 1e-3) z = unit(face.dir);
    else {
      const off = sub(edge.m, topo.centroid);
      z = unit(sub(off, scale(d, dot(off, d))));
      if (!dot(z, z)) z = defaultX(d);
    }
    const x = edge.kind === 'line' ? d : defaultX(z);
    return [
      frame(edge.a, z, x, { kind: 'edgePoint', body, pos: 'start' }, 'Edge end'),
      frame(edge.m, z, x, { kind: 'edgePoint', body, pos: 'mid' }, 'Edge middle'),
      frame(edge.b, z, x, { kind: 'edgePoint', body, pos: 'end' }, 'Edge end'),
    ];
  }
  if (hit.face === undefined || !face) return [];
  if (face.type === 'plane') {
    const z = unit(face.dir);
    return [frame(planeCenter(mesh, topo, hit.face, z), z, defaultX(z), { kind: 'planeCenter', body }, 'Face centre')];
  }
  const axis = cylinderAxis(mesh, topo, hit.face);
  if (axis) {
    const { p0, p1, d } = axis;
    const r = r6(face.radius);
    const down = scale(d, -1);
    return [
      frame(p0, down, defaultX(down), { kind: 'cylAxis', body, pos: 'bottom', radius: r }, 'Axis · end'),
      frame(
        scale(add(p0, p1), 0.5),
        d,
        defaultX(d),
        { kind: 'cylAxis', body, pos: 'middle', radius: r },
        'Axis · middle',
      ),
      frame(p1, d, defaultX(d), { kind: 'cylAxis', body, pos: 'top', radius: r }, 'Axis · end'),
    ];
  }
  const n = triNormalNear(mesh, topo, hit.face, hit.p);
  return [
    frame(hit.p, n, defaultX(n), { kind: 'point', body }, 'Point on face'),
    frame(face.center, n, defaultX(n), { kind: 'faceCenter', body }, 'Face centre'),
  ];
}

/** A vertex as a snap frame, its Z from the face it was picked on. */
export function vertexFrame(mesh: BodyMesh, body: number, p: V3, face?: number): SnapFrame {
  const f = face !== undefined ? mesh.faces[face] : undefined;
  const z = planar(f)
    ? unit(f.dir)
    : face !== undefined && f
      ? triNormalNear(mesh, topology(mesh), face, p)
      : ([0, 0, 1] as V3);
  return frame(p, z, defaultX(z), { kind: 'vertex', body }, 'Vertex');
}

interface Offer {
  o: V3;
  z: V3;
  score: number;
}

/**
 * The same kind of snap point as `origin` on a rebuilt part, or null when none lies within reach
 * (or the origin was a free point on a face, which never moves).
 */
export function resnap(
  mesh: BodyMesh,
  origin: Pick<JointOrigin, 'o' | 'z' | 'x' | 'snap'>,
): { o: V3; z: V3; x: V3 } | null {
  const snap = origin.snap;
  if (!snap || snap.kind === 'point') return null;
  const topo = topology(mesh);
  const P = origin.o;
  const Zo = unit(origin.z);
  const Xo = unit(origin.x);
  const reach = Math.max(25, topo.size);
  const penalty = (radius: number) =>
    snap.radius !== undefined && Math.abs(radius - snap.radius) <= 1e-3 ? 0 : reach * 0.25;
  const offers: Offer[] = [];
  const offer = (o: V3, z: V3, extra = 0) => offers.push({ o, z, score: dist(o, P) + extra });
  switch (snap.kind) {
    case 'planeCenter':
      mesh.faces.forEach((f, i) => {
        const z = unit(f.dir);
        if (f.type === 'plane' && dot(z, Zo) >= 0.999) offer(planeCenter(mesh, topo, i, z), z);
      });
      break;
    case 'cylAxis':
      mesh.faces.forEach((f, i) => {
        const axis = cylinderAxis(mesh, topo, i);
        if (!axis || Math.abs(dot(axis.d, Zo)) < 0.999) return;
        let { p0, p1, d } = axis;
        const along = dot(d, Zo);
        if ((snap.pos === 'bottom' && along > 0) || (snap.pos !== 'bottom' && along < 0)) {
          d = scale(d, -1);
          [p0, p1] = [p1, p0];
        }
        const o = snap.pos === 'middle' ? scale(add(p0, p1), 0.5) : snap.pos === 'bottom' ? p0 : p1;
        offer(o, snap.pos === 'bottom' ? scale(d, -1) : d, penalty(f.radius));
      });
      break;
    case 'circle':
      for (const e of topo.edges) {
        if (e?.kind !== 'circle' || Math.abs(dot(e.n!, Zo)) < 0.999) continue;
        offer(e.c!, dot(e.n!, Zo) < 0 ? scale(e.n!, -1) : e.n!, penalty(e.r!));
      }
      break;
    case 'edgePoint':
      for (const e of topo.edges) {
        if (!e || e.kind === 'circle') continue;
        let [a, b] = [e.a, e.b];
        if (e.kind === 'line') {
          // a straight edge is found again by its direction
          const d = unit(sub(b, a));
          if (Math.abs(dot(d, Xo)) < 0.999) continue;
          if (dot(d, Xo) < 0) [a, b] = [b, a];
        }
        // a curved edge is offered as it runs: the same edge is the nearest on an unchanged part
        const o = snap.pos === 'start' ? a : snap.pos === 'end' ? b : e.m;
        offer(o, Zo);
      }
      break;
    case 'vertex':
      for (const e of topo.edges) {
        if (!e) continue;
        offer(e.a, Zo);
        offer(e.b, Zo);
      }
      break;
    case 'faceCenter':
      for (const f of mesh.faces) offer([...f.center], Zo);
      break;
  }
  let best: Offer | null = null;
  for (const o of offers) if (o.score < reach && (!best || o.score < best.score)) best = o;
  if (!best) return null;
  const z = unit(best.z);
  let x = sub(Xo, scale(z, dot(Xo, z)));
  x = len(x) < 1e-4 ? defaultX(z) : unit(x);
  return { o: round(best.o), z: round(z), x: round(x) };
}
