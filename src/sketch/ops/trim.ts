// Trim, split and extend: curves cut back or lengthened to where other curves cross them. Cut
// points are shared with the crossing curves, so profiles through them stay closed.
import type { SkArc, SkEntity, SkLine, V2 } from '../../model/types';
import { closestOn, crossings, paramOf, TAU, type Curve } from './geom';
import type { SketchWork } from './work';

/** One crossing of an entity with another curve. */
export interface Hit {
  t: number;
  p: V2;
  other: SkEntity;
}

const SHAPE_KINDS = new Set(['horizontal', 'vertical', 'parallel', 'perpendicular', 'collinear']);

/** Crossings of the entity with every other line, arc and circle, sorted by parameter. */
export function hits(w: SketchWork, id: string, unbounded = false): Hit[] {
  const cv = w.curve(w.entity(id));
  if (!cv) return [];
  const out: Hit[] = [];
  const at = w.indexed();
  for (const other of w.sk.entities) {
    if (other.id === id) continue;
    const ov = w.curve(other, at);
    if (!ov) continue;
    for (const p of crossings(cv, ov, unbounded)) out.push({ t: paramOf(cv, p), p, other });
  }
  return out.sort((a, b) => a.t - b.t);
}

/** Nearest point of the entity's curve to `p`. */
export function closest(cv: Curve, p: V2): V2 {
  return closestOn(cv, p);
}

function paramRange(cv: Curve): number {
  return cv.kind === 'line' ? 1 : cv.kind === 'arc' ? cv.span : TAU;
}

/** A second piece of a line or arc from `from` to its old end, with its shape constraints copied. */
function addPiece(w: SketchWork, e: SkLine | SkArc, from: string): void {
  const id = w.mk(e.kind === 'line' ? 'l' : 'a');
  w.sk.entities.push({ ...e, id, p1: from });
  const copies = w.sk.constraints
    .filter((c) => SHAPE_KINDS.has(c.kind) && c.refs.includes(e.id))
    .map((c) => ({ ...c, refs: c.refs.map((r) => (r === e.id ? id : r)) }));
  for (const c of copies) w.addConstraint(c);
}

function trimCircle(w: SketchWork, e: SkEntity & { kind: 'circle' }, cv: Curve, click: V2): boolean {
  const ts: { t: number; h: Hit }[] = [];
  for (const h of hits(w, e.id)) {
    const t = h.t >= TAU - 1e-9 ? 0 : h.t;
    if (!ts.some((q) => Math.abs(q.t - t) < 1e-9)) ts.push({ t, h });
  }
  ts.sort((a, b) => a.t - b.t);
  if (ts.length < 2) {
    w.removeEntity(e.id);
    return true;
  }
  const tc = paramOf(cv, click);
  const after = ts.find((q) => q.t > tc) ?? ts[0];
  const before = [...ts].reverse().find((q) => q.t < tc) ?? ts[ts.length - 1];
  const arcId = w.mk('a');
  const p1 = w.cut(after.h.p, after.h.other);
  const p2 = w.cut(before.h.p, before.h.other);
  const arc: SkArc = { id: arcId, kind: 'arc', c: e.c, p1, p2 };
  if (e.construction) arc.construction = true;
  w.sk.entities = w.sk.entities.map((q) => (q.id === e.id ? arc : q));
  w.sk.constraints = w.sk.constraints.map((k) => {
    if (!k.refs.includes(e.id)) return k;
    const refs = k.refs.map((r) => (r === e.id ? arcId : r));
    if (k.kind === 'diameter')
      return { ...k, kind: 'radius', refs, value: k.value === undefined ? undefined : k.value / 2 };
    return { ...k, refs };
  });
  return true;
}

export function trim(w: SketchWork, id: string, click: V2): boolean {
  const e = w.entity(id);
  const cv = w.curve(e);
  if (!e || !cv) return false;
  if (e.kind === 'circle') {
    trimCircle(w, e, cv, click);
  } else {
    const ln = e as SkLine | SkArc;
    const range = paramRange(cv);
    const inside = hits(w, id).filter((h) => h.t > 1e-6 && h.t < range - 1e-6);
    if (inside.length === 0) {
      w.removeEntity(id);
    } else {
      const tc = paramOf(cv, closestOn(cv, click));
      const after = inside.find((h) => h.t > tc);
      const before = [...inside].reverse().find((h) => h.t < tc);
      if (after && before) {
        const oldP2 = ln.p2;
        const p2 = w.cut(before.p, before.other);
        const start = w.cut(after.p, after.other);
        ln.p2 = p2;
        addPiece(w, { ...ln, p2: oldP2 }, start);
      } else if (after) {
        ln.p1 = w.cut(after.p, after.other);
      } else if (before) {
        ln.p2 = w.cut(before.p, before.other);
      }
    }
  }
  w.dropSizes(id);
  w.clean();
  return true;
}

export function split(w: SketchWork, id: string, click: V2): boolean {
  const e = w.entity(id);
  const cv = w.curve(e);
  if (!e || !cv || (e.kind !== 'line' && e.kind !== 'arc')) return false;
  const range = paramRange(cv);
  const inside = hits(w, id).filter((h) => h.t > 1e-6 && h.t < range - 1e-6);
  if (inside.length === 0) return false;
  const tc = paramOf(cv, closestOn(cv, click));
  const best = inside.reduce((a, b) => (Math.abs(b.t - tc) < Math.abs(a.t - tc) ? b : a));
  const oldP2 = e.p2;
  const cutId = w.cut(best.p, best.other);
  e.p2 = cutId;
  addPiece(w, { ...e, p2: oldP2 }, cutId);
  w.dropSizes(id);
  return true;
}

export function extend(w: SketchWork, id: string, click: V2): boolean {
  const e = w.entity(id);
  const cv = w.curve(e);
  if (!e || !cv || e.kind !== 'line' || cv.kind !== 'line') return false;
  const atEnd = paramOf(cv, click) >= 0.5;
  const beyond = hits(w, id, true).filter((h) => (atEnd ? h.t > 1 + 1e-6 : h.t < -1e-6));
  if (beyond.length === 0) return false;
  const h = atEnd ? beyond[0] : beyond[beyond.length - 1];
  const p = w.cut(h.p, h.other);
  if (atEnd) e.p2 = p;
  else e.p1 = p;
  w.dropSizes(id);
  w.clean();
  return true;
}
