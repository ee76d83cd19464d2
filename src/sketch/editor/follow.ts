// Sketch geometry that follows what it was projected from: model edges and corners to where the
// last rebuild found them (one reference record per linked entity, in entity order), and 3D-sketch
// points and segments to where their 3D sketch now has them. Moved points go back through the
// inverse of the plane frame and the sketch is finalized again, so geometry drawn from the
// projected points follows, and regions are remapped as Finish does.
import type { RefGeom } from '../../model/report';
import type { Feature, SketchData, SketchFeature, SkEntity, SkPoint, V2, V3 } from '../../model/types';
import { finalizeSketch } from './session';

const MODEL_TOL = 1e-4;
const SKETCH3D_TOL = 1e-9;

/** The plane frame's inverse: a world point in sketch coordinates. */
function toSketch(f: SketchFeature, p: readonly number[]): V2 {
  const { origin: o, xDir: x, normal: n } = f.plane;
  const y: V3 = [n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]];
  const d = [p[0] - o[0], p[1] - o[1], p[2] - o[2]];
  return [d[0] * x[0] + d[1] * x[1] + d[2] * x[2], d[0] * y[0] + d[1] * y[1] + d[2] * y[2]];
}

/** Point moves and radius changes collected before they are written. */
class Moves {
  readonly points = new Map<string, V2>();
  readonly radii = new Map<string, number>();
  readonly srcP = new Map<string, V3>();
  moved = false;

  constructor(
    private readonly s: SketchData,
    private readonly tol: number,
  ) {}

  point(id: string, to: V2): void {
    const p = this.s.points.find((q) => q.id === id);
    if (!p) return;
    if (Math.hypot(p.x - to[0], p.y - to[1]) > this.tol) this.moved = true;
    this.points.set(id, to);
  }

  radius(id: string, from: number, to: number): void {
    if (Math.abs(from - to) > this.tol) this.moved = true;
    this.radii.set(id, to);
  }

  apply(): SketchData {
    const points = this.s.points.map((p): SkPoint => {
      const to = this.points.get(p.id);
      return to ? { ...p, x: to[0], y: to[1] } : p;
    });
    const entities = this.s.entities.map((e) => {
      let out = e;
      const r = this.radii.get(e.id);
      if (r !== undefined && out.kind === 'circle') out = { ...out, r };
      const p = this.srcP.get(e.id);
      if (p && 'srcM' in out && out.srcM) out = { ...out, srcM: { ...out.srcM, p } } as SkEntity;
      return out;
    });
    return { ...this.s, points, entities };
  }
}

/** The two ends of a line's edge, paired with p1 and p2 the nearer way. */
function pairEnds(m: Moves, s: SketchData, p1: string, p2: string, a: V2, b: V2): void {
  const P1 = s.points.find((q) => q.id === p1);
  const P2 = s.points.find((q) => q.id === p2);
  if (!P1 || !P2) return;
  const d = (p: SkPoint, q: V2) => Math.hypot(p.x - q[0], p.y - q[1]);
  const keep = d(P1, a) + d(P2, b) <= d(P1, b) + d(P2, a);
  m.point(p1, keep ? a : b);
  m.point(p2, keep ? b : a);
}

/** A sketch with model-projected entities moved onto the rebuild's reference records; null when nothing moved. */
export function followSketchModel(f: SketchFeature, refs: (RefGeom | null)[]): SketchFeature | null {
  const s = f.sketch;
  const linked = s.entities.filter((e) => 'srcM' in e && e.srcM);
  const m = new Moves(s, MODEL_TOL);
  linked.forEach((e, i) => {
    const r = refs[i];
    if (!r) return;
    const type = r[0];
    const point = toSketch(f, r.slice(1, 4));
    const start = toSketch(f, r.slice(8, 11));
    const end = toSketch(f, r.slice(11, 14));
    if (e.kind === 'point') {
      const at = e.srcM!.at;
      if (e.srcM!.el === 'vertex' && type === 5) {
        m.point(e.p, point);
        m.srcP.set(e.id, [r[1], r[2], r[3]]);
      } else if (at === 'center' && type === 2) m.point(e.p, point);
      else if (at === 'mid' && type === 1) m.point(e.p, [(start[0] + end[0]) / 2, (start[1] + end[1]) / 2]);
    } else if (e.kind === 'line' && type === 1) {
      pairEnds(m, s, e.p1, e.p2, start, end);
      m.srcP.set(e.id, [(r[8] + r[11]) / 2, (r[9] + r[12]) / 2, (r[10] + r[13]) / 2]);
    } else if (e.kind === 'circle' && type === 2) {
      m.point(e.c, point);
      m.radius(e.id, e.r, r[7]);
    } else if (e.kind === 'arc' && type === 2) {
      m.point(e.c, point);
      pairEnds(m, s, e.p1, e.p2, start, end);
    }
  });
  if (!m.moved) return null;
  return refinalize(f, m.apply());
}

/** A sketch with 3D-sketch-projected points and lines moved onto their 3D sketch; null when nothing moved. */
export function followProjected3d(f: SketchFeature, features: readonly Feature[]): SketchFeature | null {
  const s = f.sketch;
  const m = new Moves(s, SKETCH3D_TOL);
  const pointsOf = (id: string): V3[] | null => {
    const src = features.find((x) => x.id === id);
    return src?.type === 'sketch3d' ? src.points : null;
  };
  for (const e of s.entities) {
    if (e.kind === 'point' && e.src3) {
      const q = pointsOf(e.src3.sketch)?.[e.src3.vertex];
      if (q) m.point(e.p, toSketch(f, q));
    } else if (e.kind === 'line' && e.src3) {
      const pts = pointsOf(e.src3.sketch);
      const a = pts?.[e.src3.seg];
      const b = pts?.[e.src3.seg + 1];
      if (a && b) {
        m.point(e.p1, toSketch(f, a));
        m.point(e.p2, toSketch(f, b));
      }
    }
  }
  if (!m.moved) return null;
  return refinalize(f, m.apply());
}

/** Finalized again; a sketch whose profiles cannot be found keeps its moved geometry and loses them. */
function refinalize(f: SketchFeature, sketch: SketchData): SketchFeature {
  try {
    return finalizeSketch(f, sketch);
  } catch (e) {
    console.warn(`${f.name}: the closed profiles were lost when the sketch followed the model`, e);
    return { ...f, sketch, geom: [], regions: [] };
  }
}
