// The Dimension tool's choices: what kind of dimension the picked items make, whether the sketch
// already has it, what kind a point pair becomes as the cursor moves, and where the label sits
// relative to the dimensioned geometry.
import type { ConstraintKind, SketchData, SkConstraint, V2 } from '../../model/types';
import { cross2, dot2, mid2, SketchIndex, sub2 } from '../snap/geom';
import { centreOf } from './measure';
import { linFrame } from './draw';

/** A dimension about to be placed. */
export interface DimPlan {
  kind: ConstraintKind;
  refs: string[];
  s?: number;
  /** a point pair, whose kind follows the cursor */
  pair?: boolean;
}

type PickKind = 'line' | 'circle' | 'arc' | 'point' | null;

function pickKind(ix: SketchIndex, id: string): PickKind {
  if (ix.points.has(id)) return 'point';
  const k = ix.entities.get(id)?.kind;
  return k === 'line' || k === 'circle' || k === 'arc' ? k : null;
}

/**
 * The first pick: a circle gives a diameter and an arc a radius (placed at once); a line its
 * length (placed unless the next click picks something else); a point is held ("hold").
 */
export function firstDimPick(sketch: SketchData, id: string): { plan: DimPlan; lineFirst?: boolean } | 'hold' | null {
  const k = pickKind(new SketchIndex(sketch), id);
  if (k === 'circle') return { plan: { kind: 'diameter', refs: [id] } };
  if (k === 'arc') return { plan: { kind: 'radius', refs: [id] } };
  if (k === 'line') return { plan: { kind: 'distance', refs: [id] }, lineFirst: true };
  if (k === 'point') return 'hold';
  return null;
}

/** The dimension of two picks (`second` null when the second click hit nothing), or null to start over. */
export function secondDimPick(sketch: SketchData, first: string, second: string | null): DimPlan | null {
  const ix = new SketchIndex(sketch);
  const k1 = pickKind(ix, first);
  if ((second === null || second === first) && k1 === 'line') return { kind: 'distance', refs: [first] };
  if (second === null || second === first) return null;
  const k2 = pickKind(ix, second);
  if (k1 === 'line' && k2 === 'line') {
    const a = ix.line(first) as [V2, V2];
    const b = ix.line(second) as [V2, V2];
    const u = sub2(a[1], a[0]);
    const w = sub2(b[1], b[0]);
    const cr = cross2(u, w) / (Math.hypot(u[0], u[1]) * Math.hypot(w[0], w[1]) || 1);
    if (Math.abs(cr) < 1e-3) {
      const e = ix.entities.get(second);
      return { kind: 'distance', refs: [e && e.kind === 'line' ? e.p1 : second, first] };
    }
    return { kind: 'angle', refs: [first, second], s: cr < 0 ? -1 : 1 };
  }
  if (k1 === 'point' && k2 === 'line') return { kind: 'distance', refs: [first, second] };
  if (k1 === 'line' && k2 === 'point') return { kind: 'distance', refs: [second, first] };
  // points and circle or arc centres pair up by their points
  const asPoint = (id: string, k: PickKind): string | null => {
    if (k === 'point') return id;
    const e = ix.entities.get(id);
    return e && (e.kind === 'circle' || e.kind === 'arc') ? e.c : null;
  };
  const p1 = asPoint(first, k1);
  const p2 = asPoint(second, k2);
  if ((k1 === 'point' || k2 === 'point') && p1 && p2 && p1 !== p2)
    return { kind: 'distance', refs: [p1, p2], pair: true };
  return null;
}

const sameKind = (a: ConstraintKind, b: ConstraintKind) =>
  a === b || ((a === 'radius' || a === 'diameter') && (b === 'radius' || b === 'diameter'));

/** The id of a driving dimension of the same kind on the same references, if any (never for point pairs). */
export function existingDim(sketch: SketchData, plan: DimPlan): string | null {
  if (plan.pair) return null;
  const c = sketch.constraints.find(
    (k) =>
      !k.driven &&
      sameKind(k.kind, plan.kind) &&
      k.refs.length === plan.refs.length &&
      k.refs.every((r, i) => r === plan.refs[i]),
  );
  return c ? c.id : null;
}

/** A point pair's three kinds: along the pair, across x only, across y only. */
export type PairKind = 'distance' | 'hDistance' | 'vDistance';

/** Point pair `refs` measured as `kind`, with the sign of the pair's difference along that axis. */
export function pairAs(sketch: SketchData, refs: string[], kind: PairKind): { kind: PairKind; s?: number } {
  if (kind === 'distance') return { kind };
  const ix = new SketchIndex(sketch);
  const a = centreOf(ix, refs[0]);
  const b = centreOf(ix, refs[1]);
  if (!a || !b) return { kind };
  const axis = kind === 'hDistance' ? 0 : 1;
  return { kind, s: b[axis] - a[axis] < 0 ? -1 : 1 };
}

/**
 * The kind a point-pair dimension takes with the cursor at `cursor`, and its sign: across x when
 * the cursor lies within the pair's x range but not its y range, across y the other way round,
 * else along the pair; a pair level in x or y is always measured across the other axis.
 */
export function pairKindAt(sketch: SketchData, refs: string[], cursor: V2): { kind: PairKind; s?: number } {
  const ix = new SketchIndex(sketch);
  const a = centreOf(ix, refs[0]);
  const b = centreOf(ix, refs[1]);
  if (!a || !b) return { kind: 'distance' };
  const as = (kind: PairKind) => pairAs(sketch, refs, kind);
  if (Math.abs(a[0] - b[0]) <= 1e-6) return as('vDistance');
  if (Math.abs(a[1] - b[1]) <= 1e-6) return as('hDistance');
  const inX = cursor[0] >= Math.min(a[0], b[0]) && cursor[0] <= Math.max(a[0], b[0]);
  const inY = cursor[1] >= Math.min(a[1], b[1]) && cursor[1] <= Math.max(a[1], b[1]);
  if (inX && !inY) return as('hDistance');
  if (inY && !inX) return as('vDistance');
  return as('distance');
}

/** The label offset `off` of a dimension for the cursor at `cursor`. */
export function placeOffset(sketch: SketchData, c: SkConstraint, cursor: V2): V2 | null {
  const ix = new SketchIndex(sketch);
  if (c.kind === 'radius' || c.kind === 'diameter') {
    const rd = ix.round(c.refs[0]);
    return rd ? sub2(cursor, rd.c) : null;
  }
  if (c.kind === 'angle') {
    const l = ix.line(c.refs[0]);
    return l ? sub2(cursor, mid2(l[0], l[1])) : null;
  }
  const f = linFrame(sketch, c);
  return f ? [dot2(sub2(cursor, f.a), f.n), 0] : null;
}
