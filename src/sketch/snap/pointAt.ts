// The point a click makes. A snapped point is reused; a click on the part's geometry projects
// that geometry into the sketch (linked to the part through `srcM`, so it follows later
// rebuilds) and returns its point; any other click makes a new point, tied to the curve it
// snapped to or lies on.
import { newId as defaultNewId } from '../../model/ids';
import type { ModelSrc, SketchData, SkConstraint, SkEntity, SkPoint, V2 } from '../../model/types';
import { SketchOps } from '../ops';
import { tidy, tidy2 } from './fit';
import { dist, footOnSegment, mid2, onRoundSweep, SketchIndex } from './geom';
import type { ModelEdge, SnapKind, SnapResult } from './types';

/** Makes a fresh id with the given prefix. */
export type NewId = (prefix: string) => string;

/** The kind of part geometry a click lands on. */
export type ModelHit = 'point' | 'center' | 'mid' | 'on';

export interface PointAtInput {
  sketch: SketchData;
  p: V2;
  /** the id of a sketch point the click snapped to */
  snapId?: string | null;
  /** the last snap result (its position must equal `p` to count) */
  lastSnap?: SnapResult | null;
  edges?: readonly ModelEdge[];
  /** the entity pick tolerance */
  tol: number;
  newId?: NewId;
}

export interface PointAtResult {
  sketch: SketchData;
  id: string;
}

const EXACT = 1e-9;
const same = (a: V2, b: V2, tol: number) => Math.abs(a[0] - b[0]) <= tol && Math.abs(a[1] - b[1]) <= tol;

/** The point id for a click at `p`, with the sketch that holds it. */
export function pointAt(input: PointAtInput): PointAtResult {
  const { sketch, p } = input;
  const mk = input.newId ?? defaultNewId;
  if (input.snapId && sketch.points.some((q) => q.id === input.snapId)) return { sketch, id: input.snapId };
  const edges = input.edges ?? [];
  const s = input.lastSnap && same(input.lastSnap.p, p, EXACT) ? input.lastSnap : null;
  if (s && s.model !== undefined && edges[s.model]) {
    const kind: ModelHit = s.kind === 'center' || s.kind === 'mid' || s.kind === 'on' ? s.kind : 'point';
    return modelPoint(sketch, edges[s.model], kind, p, mk);
  }
  const found = modelFeatureAt(edges, p);
  if (found) return modelPoint(sketch, edges[found.edge], found.kind, p, mk);

  const id = mk('p');
  const point: SkPoint = { id, x: p[0], y: p[1] };
  const constraints: SkConstraint[] = [];
  const ix = new SketchIndex(sketch);
  if (s && s.ents && s.ents.length) {
    if (s.kind === 'mid') constraints.push({ id: mk('c'), kind: 'midpoint', refs: [id, s.ents[0]] });
    else for (const e of s.ents) constraints.push(onCurve(ix, id, e, mk));
  } else {
    const near = nearestCurve(ix, p, input.tol);
    if (near) constraints.push(onCurve(ix, id, near, mk));
  }
  return {
    sketch: { ...sketch, points: [...sketch.points, point], constraints: [...sketch.constraints, ...constraints] },
    id,
  };
}

function onCurve(ix: SketchIndex, pointId: string, ent: string, mk: NewId): SkConstraint {
  const kind = ix.entities.get(ent)?.kind === 'line' ? 'pointOnLine' : 'pointOnCircle';
  return { id: mk('c'), kind, refs: [pointId, ent] };
}

/** The nearest line, circle or arc within `tol` of p. */
function nearestCurve(ix: SketchIndex, p: V2, tol: number): string | null {
  let best: string | null = null;
  let bd = tol;
  for (const e of ix.sketch.entities) {
    let d = Infinity;
    if (e.kind === 'line') {
      const l = ix.line(e.id);
      if (l) d = dist(p, footOnSegment(p, l[0], l[1]).q);
    } else if (e.kind === 'circle' || e.kind === 'arc') {
      const rd = ix.round(e.id);
      if (rd && onRoundSweep(p, rd)) d = Math.abs(dist(p, rd.c) - rd.r);
    }
    if (d <= bd) {
      bd = d;
      best = e.id;
    }
  }
  return best;
}

/** A part corner (open edge end), circle centre or straight-edge middle exactly at p. */
function modelFeatureAt(edges: readonly ModelEdge[], p: V2): { edge: number; kind: ModelHit } | null {
  for (let i = 0; i < edges.length; i++) {
    const e = edges[i];
    const n = e.pts.length;
    if (!e.closed && n > 0 && (same(e.pts[0], p, EXACT) || same(e.pts[n - 1], p, EXACT)))
      return { edge: i, kind: 'point' };
    if (e.circle && same(e.circle.c, p, EXACT)) return { edge: i, kind: 'center' };
    if (e.straight && n > 1 && same(mid2(e.pts[0], e.pts[n - 1]), p, EXACT)) return { edge: i, kind: 'mid' };
  }
  return null;
}

/** The snap kind that names a kind of part geometry, for callers that hold a `SnapKind`. */
export const modelHitOf = (k: SnapKind): ModelHit => (k === 'center' || k === 'mid' || k === 'on' ? k : 'point');

interface Work {
  points: SkPoint[];
  entities: SkEntity[];
  constraints: SkConstraint[];
}

/**
 * Projects the part geometry at a click into the sketch and returns its point: a corner, centre
 * or middle becomes a fixed point linked to the part; a click on an edge projects the edge once
 * (reusing an earlier projection of it) and puts a new point on it.
 */
export function modelPoint(
  sketch: SketchData,
  edge: ModelEdge,
  kind: ModelHit,
  p: V2,
  mk: NewId = defaultNewId,
): PointAtResult {
  const q = tidy2(p);
  const w: Work = { points: [...sketch.points], entities: [...sketch.entities], constraints: [...sketch.constraints] };
  const done = (id: string): PointAtResult => ({ sketch: { ...sketch, ...w }, id });
  if (kind !== 'on') {
    const old = w.points.find((pt) => Math.abs(pt.x - q[0]) <= 1e-5 && Math.abs(pt.y - q[1]) <= 1e-5);
    if (old) return { sketch, id: old.id };
    const id = mk('p');
    w.points.push({ id, x: q[0], y: q[1], fixed: true });
    let srcM: ModelSrc;
    if (kind === 'point') {
      const n = edge.pts.length;
      const atFirst = dist(edge.pts[0], p) <= dist(edge.pts[n - 1], p);
      srcM = { el: 'vertex', body: edge.src.body, p: [...(atFirst ? edge.ends[0] : edge.ends[1])] };
    } else {
      srcM = { ...edge.src, at: kind };
    }
    const ent: SkEntity = { id: mk('e'), kind: 'point', p: id, srcM };
    if (kind === 'center') ent.center = true;
    w.entities.push(ent);
    return done(id);
  }
  const curve = projectedCurve(w, edge, mk);
  const id = mk('p');
  w.points.push({ id, x: q[0], y: q[1] });
  if (curve) {
    const k = w.entities.find((e) => e.id === curve)?.kind;
    w.constraints.push({ id: mk('c'), kind: k === 'line' ? 'pointOnLine' : 'pointOnCircle', refs: [id, curve] });
  }
  return done(id);
}

/** The sketch curve of a part edge: an earlier projection of it, else a new one. */
function projectedCurve(w: Work, edge: ModelEdge, mk: NewId): string | null {
  const ix = new SketchIndex({ points: w.points, entities: w.entities, constraints: [] });
  const n = edge.pts.length;
  const a = tidy2(edge.pts[0]);
  const b = tidy2(edge.pts[n - 1]);
  const near = (u: V2 | null, v: V2) => !!u && same(u, v, 1e-4);
  for (const e of w.entities) {
    if (edge.straight && e.kind === 'line') {
      const l = ix.line(e.id);
      if (l && ((near(l[0], a) && near(l[1], b)) || (near(l[0], b) && near(l[1], a)))) return e.id;
    }
    if (!edge.circle || edge.straight) continue;
    const rd = e.kind === 'circle' || e.kind === 'arc' ? ix.round(e.id) : null;
    if (!rd || !near(rd.c, tidy2(edge.circle.c))) continue;
    if (edge.closed && e.kind === 'circle' && Math.abs(rd.r - tidy(edge.circle.r)) <= 1e-4) return e.id;
    if (
      !edge.closed &&
      rd.arc &&
      ((near(rd.arc[0], a) && near(rd.arc[1], b)) || (near(rd.arc[0], b) && near(rd.arc[1], a)))
    )
      return e.id;
  }
  const ops = new SketchOps({ points: w.points, entities: w.entities, constraints: w.constraints }, mk);
  const count = w.entities.length;
  if (!ops.project([...edge.pts])) return null;
  w.points = ops.sk.points;
  w.constraints = ops.sk.constraints;
  w.entities = ops.sk.entities.map((e, i) =>
    i >= count && (e.kind === 'line' || e.kind === 'circle' || e.kind === 'arc') ? { ...e, srcM: { ...edge.src } } : e,
  );
  const curve = w.entities.slice(count).find((e) => e.kind !== 'point');
  if (curve?.kind === 'circle') {
    // a projected circle keeps its size: its radius is held like its fixed centre
    w.constraints.push({ id: mk('c'), kind: 'fix', refs: [curve.id] });
  }
  return curve ? curve.id : null;
}
