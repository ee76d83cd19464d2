// The snap point under the cursor while a joint is made: the face under the cursor decides the
// component; a corner within 8 pixels, else an edge within 5 pixels, else the face itself gives
// the candidates (part coordinates, from the component's own display mesh), and the nearest one on
// the screen is the snap. Only points in sight count, so the hidden rim of a hole seen through the
// part is never taken, and a cylinder's seam is no edge. The last hovered face or edge stays
// snappable for 2.5 s: a hole's centre lies inside the part, and aiming at its dot puts the cursor
// over another face.
import { frameMatrix } from '../joints';
import { mul, toLocal, toWorld } from '../mat4';
import { bodyMap } from '../refresh';
import { candidates, topology, vertexFrame, type Edge, type SnapFrame } from '../snap';
import { useAsm } from '../state';
import type { JointOrigin, M4, V3 } from '../types';
import { corner, type AsmView, type ScreenPt } from './view';
import type { BodyMesh } from '../../model/report';

/** A snap under the cursor: the origin on its occurrence, its frame in the assembly, its label and key dots. */
export interface Snap {
  origin: JointOrigin;
  world: M4;
  label: string;
  /** positions in the assembly of all the candidates of the face or edge under the cursor */
  dots: V3[];
}

const CORNER_PX = 8;
const EDGE_PX = 5;
const SIGHT_PX = 4;
const KEEP_MS = 2500;
const STICK_PX = 10;
const NEAR_PX = 60;

interface Memory {
  occ: string;
  key: string;
  frames: SnapFrame[];
  touched: number;
}

let memory: Memory | null = null;

/** Forgets the remembered face or edge (after a click takes a snap). */
export function forgetSnap(): void {
  memory = null;
}

const sub = (a: readonly number[], b: readonly number[]): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const dot = (a: readonly number[], b: readonly number[]) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const lerp = (a: readonly number[], b: readonly number[], t: number): V3 => [
  a[0] + (b[0] - a[0]) * t,
  a[1] + (b[1] - a[1]) * t,
  a[2] + (b[2] - a[2]) * t,
];

/** A straight edge along a cylinder face's axis, on its surface: the seam where the surface closes. */
function isSeam(mesh: BodyMesh, e: Edge): boolean {
  if (e.kind !== 'line') return false;
  const d = sub(e.b, e.a);
  const L = Math.hypot(d[0], d[1], d[2]);
  if (!(L > 0)) return false;
  const u: V3 = [d[0] / L, d[1] / L, d[2] / L];
  return mesh.faces.some((f) => {
    if (f.type !== 'cylinder') return false;
    const al = Math.hypot(f.dir[0], f.dir[1], f.dir[2]);
    if (!(al > 0) || Math.abs(dot(u, f.dir) / al) < 0.9999) return false;
    const ax: V3 = [f.dir[0] / al, f.dir[1] / al, f.dir[2] / al];
    const tol = 1e-3 * Math.max(1, f.radius);
    const off = (p: V3) => {
      const v = sub(p, f.axisPt);
      const along = dot(v, ax);
      return Math.hypot(v[0] - ax[0] * along, v[1] - ax[1] * along, v[2] - ax[2] * along);
    };
    return Math.abs(off(e.a) - f.radius) <= tol && Math.abs(off(e.b) - f.radius) <= tol;
  });
}

/** The part of a segment (screen points) nearest to p: its parameter and distance. */
function nearestOn(p: ScreenPt, a: ScreenPt, b: ScreenPt): { t: number; d: number } {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const l2 = dx * dx + dy * dy;
  const t = l2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2)) : 0;
  return { t, d: Math.hypot(a.x + dx * t - p.x, a.y + dy * t - p.y) };
}

interface Fresh {
  occ: string;
  key: string;
  frames: SnapFrame[];
}

/**
 * The snap under the cursor at client pixels (x, y), only on `onlyOcc` when given and never on
 * `notOcc`; null when there is none.
 */
export function snapAt(view: AsmView, x: number, y: number, onlyOcc?: string, notOcc?: string): Snap | null {
  const s = useAsm.getState();
  const doc = s.doc;
  if (!doc) return null;
  const at = corner(view);
  const cursor = { x: x - at.x, y: y - at.y };
  const placement = (occ: string) => doc.occurrences.find((o) => o.id === occ)?.T;
  const screen = (T: M4, p: readonly number[]) => view.toScreen(toWorld(T, p));
  const dist = (T: M4, p: readonly number[]) => {
    const q = screen(T, p);
    return Math.hypot(q.x - cursor.x, q.y - cursor.y);
  };
  const fits = (occ: string) => (!onlyOcc || occ === onlyOcc) && occ !== notOcc;

  const fresh = freshFrames(view, x, y, cursor, fits);
  const freshT = fresh && placement(fresh.occ);
  const ranked =
    fresh && freshT ? fresh.frames.map((f) => ({ f, d: dist(freshT, f.o) })).sort((a, b) => a.d - b.d) : [];
  const snapOf = (occ: string, T: M4, f: SnapFrame, dots: V3[]): Snap => {
    const origin: JointOrigin = { occ, o: f.o, z: f.z, x: f.x, snap: f.snap };
    return { origin, world: mul(T, frameMatrix(origin)), label: f.label, dots };
  };
  const dotsOf = (T: M4, frames: SnapFrame[]) => frames.map((f) => toWorld(T, f.o));

  const now = Date.now();
  if (memory && (now - memory.touched > KEEP_MS || !placement(memory.occ))) memory = null;
  if (memory && fits(memory.occ)) {
    const mem = memory;
    const memT = placement(mem.occ)!;
    let best: SnapFrame | null = null;
    let bestD = Infinity;
    for (const f of mem.frames) {
      const d = dist(memT, f.o);
      if (d < bestD) {
        best = f;
        bestD = d;
      }
    }
    if (fresh?.key === mem.key || bestD <= NEAR_PX) mem.touched = now;
    if (best && bestD <= STICK_PX && (!ranked.length || bestD < ranked[0].d - 1e-6)) {
      return snapOf(mem.occ, memT, best, dotsOf(memT, mem.frames));
    }
    if (ranked.length && fresh!.key !== mem.key && bestD <= NEAR_PX) {
      const dots = [...dotsOf(freshT!, fresh!.frames), ...dotsOf(memT, mem.frames)];
      return snapOf(fresh!.occ, freshT!, ranked[0].f, dots);
    }
  }
  if (!fresh || !freshT || !ranked.length) return null;
  if (fresh.frames.length > 1) memory = { ...fresh, touched: now };
  return snapOf(fresh.occ, freshT, ranked[0].f, dotsOf(freshT, fresh.frames));
}

/** The candidates of the corner, edge or face under the cursor, with their key; null for none. */
function freshFrames(
  view: AsmView,
  x: number,
  y: number,
  cursor: ScreenPt,
  fits: (occ: string) => boolean,
): Fresh | null {
  const s = useAsm.getState();
  const hit = view.pick(x, y, { faces: true });
  if (!hit || (hit.kind !== 'face' && hit.kind !== 'edge') || hit.body === undefined) return null;
  const at = bodyMap()[hit.body];
  if (!at || !fits(at.occ)) return null;
  const occ = s.doc?.occurrences.find((o) => o.id === at.occ);
  const comp = occ && s.doc?.components.find((c) => c.id === occ.comp);
  const mesh = comp ? s.results[comp.id]?.res?.meshes[at.body] : undefined;
  if (!occ || !mesh) return null;
  const T = occ.T;
  const face = hit.kind === 'face' ? hit.index : undefined;
  const p = toLocal(T, hit.point);
  // a point counts when it lies no further behind the hit than 4 pixels' worth along the view
  const dir = view.viewDir();
  const reach = view.worldPerPixel() * SIGHT_PX;
  const inSight = (q: readonly number[]) => dot(sub(toWorld(T, q), hit.point), dir) <= reach;
  const screenOf = (q: readonly number[]) => view.toScreen(toWorld(T, q));
  const topo = topology(mesh);

  let cornerAt: V3 | null = null;
  let cornerD = CORNER_PX;
  for (const e of topo.edges) {
    if (!e || e.pts.length < 2) continue;
    if (Math.hypot(...sub(e.a, e.b)) <= 1e-6) continue;
    for (const q of [e.a, e.b]) {
      const sp = screenOf(q);
      const d = Math.hypot(sp.x - cursor.x, sp.y - cursor.y);
      if (d <= cornerD && inSight(q)) {
        cornerD = d;
        cornerAt = q;
      }
    }
  }
  const base = `${occ.id}:${at.body}:`;
  if (cornerAt) {
    return { occ: occ.id, key: `${base}v`, frames: [vertexFrame(mesh, at.body, cornerAt, face)] };
  }

  let edge: number | undefined;
  let edgeD = EDGE_PX;
  topo.edges.forEach((e, i) => {
    if (!e || e.pts.length < 2 || isSeam(mesh, e)) return;
    let prev = screenOf(e.pts[0]);
    for (let k = 1; k < e.pts.length; k++) {
      const next = screenOf(e.pts[k]);
      const { t, d } = nearestOn(cursor, prev, next);
      if (d <= edgeD && inSight(lerp(e.pts[k - 1], e.pts[k], t))) {
        edgeD = d;
        edge = i;
      }
      prev = next;
    }
  });
  const frames = candidates(mesh, at.body, { face, edge, p });
  if (!frames.length) return null;
  return { occ: occ.id, key: edge !== undefined ? `${base}e${edge}` : `${base}f${face ?? ''}`, frames };
}
