// Object snapping: turns a cursor position into the exact position the user most likely means.
// Sketch end points win outright; then the nearest special point (midpoints, quadrants, crossings
// and the ends, centres, middles and quadrants of part edges); then a position on a curve or a
// part edge; and last a free position aligned with other points, held to the ortho anchor or
// rounded to the grid.
import type { V2 } from '../../model/types';
import type { SketchData } from '../../model/types';
import type { Guide, ModelEdge, SnapKind, SnapOptions, SnapResult } from './types';
import { circleCircle, dist, footOnSegment, lineCircle, lineLine, onRoundSweep, SketchIndex } from './geom';

export interface SnapInput {
  sketch: SketchData;
  cursor: V2;
  /** the pick tolerance in sketch units */
  tol: number;
  options: SnapOptions;
  /** the part edges in the plane (`modelEdges`) */
  edges?: readonly ModelEdge[];
  /** the ortho anchor: the chain's last point or a first click */
  anchor?: V2 | null;
  /** the grid step of the view */
  gridStep?: number;
  /** points that must not be snapped to (those being dragged) */
  exclude?: ReadonlySet<string>;
}

interface Candidate {
  p: V2;
  kind: SnapKind;
  d: number;
  ents?: string[];
  model?: number;
}

type Round = { c: V2; arc?: [V2, V2] };
type Curve = { id: string; line?: [V2, V2]; c?: V2; r?: number; arc?: [V2, V2] };

/** The distance from p to a line segment, circle or arc. */
function curveDist(p: V2, k: Curve): number {
  if (k.line) return dist(p, footOnSegment(p, k.line[0], k.line[1]).q);
  const c = k.c as V2;
  const r = k.r as number;
  if (!k.arc || onRoundSweep(p, k as Round)) return Math.abs(dist(p, c) - r);
  return Math.min(dist(p, k.arc[0]), dist(p, k.arc[1]));
}

function onCurve(p: V2, k: Curve): boolean {
  if (k.line) return dist(p, footOnSegment(p, k.line[0], k.line[1]).q) <= 1e-6;
  const c = k.c as V2;
  return Math.abs(dist(p, c) - (k.r as number)) <= 1e-6 && onRoundSweep(p, k as Round);
}

function crossings(a: Curve, b: Curve): V2[] {
  if (a.line && b.line) return lineLine(a.line[0], a.line[1], b.line[0], b.line[1]);
  if (a.line) return lineCircle(a.line[0], a.line[1], b.c as V2, b.r as number);
  if (b.line) return lineCircle(b.line[0], b.line[1], a.c as V2, a.r as number);
  return circleCircle(a.c as V2, a.r as number, b.c as V2, b.r as number);
}

/** The curves of the sketches snapped on lately; a sketch is never changed in place. */
const curveCache = new WeakMap<SketchData, Curve[]>();

/** Sketch curves (lines, circles, arcs) as plain records. */
function curvesOf(sketch: SketchData): Curve[] {
  const cached = curveCache.get(sketch);
  if (cached) return cached;
  const ix = new SketchIndex(sketch);
  const out: Curve[] = [];
  for (const e of ix.sketch.entities) {
    if (e.kind === 'line') {
      const line = ix.line(e.id);
      if (line) out.push({ id: e.id, line });
    } else if (e.kind === 'circle' || e.kind === 'arc') {
      const rd = ix.round(e.id);
      if (rd) out.push({ id: e.id, c: rd.c, r: rd.r, arc: rd.arc });
    }
  }
  curveCache.set(sketch, out);
  return out;
}

/** The snap at the cursor, or null when nothing applies. */
export function snapAt(input: SnapInput): SnapResult | null {
  const { sketch, cursor, tol: t, options: o } = input;
  const edges = input.edges ?? [];
  const exclude = input.exclude;

  if (o.endpoint) {
    let best: { id: string; p: V2; d: number } | null = null;
    for (const pt of sketch.points) {
      if (exclude?.has(pt.id)) continue;
      const d = Math.hypot(pt.x - cursor[0], pt.y - cursor[1]);
      if (d <= t && (!best || d < best.d)) best = { id: pt.id, p: [pt.x, pt.y], d };
    }
    if (best) return { p: best.p, kind: 'point', id: best.id };
  }

  const curves = curvesOf(sketch);
  let best: Candidate | null = null;
  const offer = (c: Candidate): void => {
    if (c.d <= t && (!best || c.d < best.d)) best = c;
  };
  // candidates are measured before anything is allocated: this runs over every curve per move
  let bestD = t;
  const at = (x: number, y: number, kind: SnapKind, ent?: string, model?: number): void => {
    const d = Math.hypot(x - cursor[0], y - cursor[1]);
    if (d > bestD || (best && d >= best.d)) return;
    bestD = d;
    const c: Candidate = { p: [x, y], kind, d };
    if (ent !== undefined) c.ents = [ent];
    if (model !== undefined) c.model = model;
    best = c;
  };
  const quads = (c: V2, r: number, ent?: string, model?: number): void => {
    at(c[0] + r, c[1], 'quad', ent, model);
    at(c[0], c[1] + r, 'quad', ent, model);
    at(c[0] - r, c[1], 'quad', ent, model);
    at(c[0], c[1] - r, 'quad', ent, model);
  };

  for (const k of curves) {
    if (k.line && o.mid) at((k.line[0][0] + k.line[1][0]) / 2, (k.line[0][1] + k.line[1][1]) / 2, 'mid', k.id);
    if (!k.line && !k.arc && o.quad) quads(k.c as V2, k.r as number, k.id);
  }
  edges.forEach((e, i) => {
    const n = e.pts.length;
    if (!e.closed && o.endpoint && n > 0) {
      at(e.pts[0][0], e.pts[0][1], 'point', undefined, i);
      at(e.pts[n - 1][0], e.pts[n - 1][1], 'point', undefined, i);
    }
    if (e.circle) at(e.circle.c[0], e.circle.c[1], 'center', undefined, i);
    if (e.straight && o.mid && n > 1)
      at((e.pts[0][0] + e.pts[n - 1][0]) / 2, (e.pts[0][1] + e.pts[n - 1][1]) / 2, 'mid', undefined, i);
    if (e.closed && e.circle && o.quad) quads(e.circle.c, e.circle.r, undefined, i);
  });
  if (o.int) {
    const near = curves.filter((k) => curveDist(cursor, k) <= 2 * t);
    for (let i = 0; i < near.length; i++) {
      for (let j = i + 1; j < near.length; j++) {
        for (const p of crossings(near[i], near[j])) {
          if (onCurve(p, near[i]) && onCurve(p, near[j]))
            offer({ p, kind: 'int', d: dist(p, cursor), ents: [near[i].id, near[j].id] });
        }
      }
    }
  }
  const special = best as Candidate | null;
  if (special) return result(special);

  let on: Candidate | null = null;
  for (const k of curves) {
    if (k.line) continue;
    const c = k.c as V2;
    const r = k.r as number;
    const dc = dist(cursor, c);
    if (dc < 1e-12 || !onRoundSweep(cursor, k as Round)) continue;
    const d = Math.abs(dc - r);
    if (d <= 0.8 * t && (!on || d < on.d)) {
      on = {
        p: [c[0] + ((cursor[0] - c[0]) * r) / dc, c[1] + ((cursor[1] - c[1]) * r) / dc],
        kind: 'on',
        d,
        ents: [k.id],
      };
    }
  }
  if (on) return result(on);

  edges.forEach((e, i) => {
    const q = nearestOnEdge(cursor, e);
    if (!q) return;
    const d = dist(q, cursor);
    if (d <= 0.8 * t && (!on || d < on.d)) on = { p: q, kind: 'on', d, model: i };
  });
  if (on) return result(on);

  return freeSnap(input);
}

function result(c: Candidate): SnapResult {
  const r: SnapResult = { p: c.p, kind: c.kind };
  if (c.ents) r.ents = c.ents;
  if (c.model !== undefined) r.model = c.model;
  return r;
}

/** The nearest point of a part edge: radially on a closed circular edge, else on its polyline. */
export function nearestOnEdge(p: V2, e: ModelEdge): V2 | null {
  if (e.closed && e.circle) {
    const { c, r } = e.circle;
    const dc = dist(p, c);
    if (dc < 1e-12) return null;
    return [c[0] + ((p[0] - c[0]) * r) / dc, c[1] + ((p[1] - c[1]) * r) / dc];
  }
  let best: V2 | null = null;
  let bd = Infinity;
  for (let i = 1; i < e.pts.length; i++) {
    const { q } = footOnSegment(p, e.pts[i - 1], e.pts[i]);
    const d = dist(p, q);
    if (d < bd) {
      bd = d;
      best = q;
    }
  }
  return best;
}

/** Ortho, alignment and grid: the free position, or null when none of them applied. */
function freeSnap(input: SnapInput): SnapResult | null {
  const { sketch, cursor, tol: t, options: o, anchor, exclude } = input;
  const p: V2 = [cursor[0], cursor[1]];
  let kind: SnapKind | null = null;
  let lockX = false;
  let lockY = false;
  if (o.ortho && anchor) {
    if (Math.abs(cursor[0] - anchor[0]) >= Math.abs(cursor[1] - anchor[1])) {
      p[1] = anchor[1];
      lockY = true;
    } else {
      p[0] = anchor[0];
      lockX = true;
    }
    kind = 'ortho';
  }
  const guides: Guide[] = [];
  if (o.align) {
    let bx: V2 | null = null;
    let by: V2 | null = null;
    let dx = 0.75 * t;
    let dy = 0.75 * t;
    for (const pt of sketch.points) {
      if (exclude?.has(pt.id)) continue;
      const ex = Math.abs(pt.x - cursor[0]);
      const ey = Math.abs(pt.y - cursor[1]);
      if (ex <= dx) {
        dx = ex;
        bx = [pt.x, pt.y];
      }
      if (ey <= dy) {
        dy = ey;
        by = [pt.x, pt.y];
      }
    }
    if (bx && !lockX) {
      p[0] = bx[0];
      lockX = true;
      kind = 'align';
    }
    if (by && !lockY) {
      p[1] = by[1];
      lockY = true;
      kind = 'align';
    }
    if (kind === 'align') {
      if (bx && p[0] === bx[0]) guides.push({ a: bx, b: p });
      if (by && p[1] === by[1]) guides.push({ a: by, b: p });
    }
  }
  const step = input.gridStep ?? 0;
  if (o.grid && step > 0) {
    if (!lockX) p[0] = Math.round(p[0] / step) * step;
    if (!lockY) p[1] = Math.round(p[1] / step) * step;
    if (!lockX || !lockY) kind = kind ?? 'grid';
  }
  if (!kind) return null;
  const r: SnapResult = { p, kind };
  if (guides.length) r.guides = guides.map((g) => ({ a: g.a, b: [p[0], p[1]] as V2 }));
  return r;
}
