// The sketch tools that work on picked items rather than drawing: the constraint tools (each
// click picks a point or an entity; a valid set adds the constraint, an invalid pair starts over),
// Trim, Extend and Split at the clicked curve, and Delete of the selection. Each answers the new
// sketch, or a message when nothing is made.
import { newId } from '../../model/ids';
import type { SketchTool } from '../../model/session';
import type { ConstraintKind, SketchData, SkConstraint, V2 } from '../../model/types';
import { SketchOps } from '../ops';
import { SketchIndex } from '../snap/geom';

export const CONFLICT = 'Constraint conflicts with existing constraints';

/** The constraint tools this module runs. */
export const CONSTRAINT_TOOLS: readonly SketchTool[] = [
  'horizontal',
  'vertical',
  'fix',
  'coincident',
  'midpoint',
  'parallel',
  'perpendicular',
  'collinear',
  'concentric',
  'equal',
  'tangent',
  'smooth',
  'symmetric',
];

export const CURVE_TOOLS: readonly SketchTool[] = ['trim', 'extend', 'split'];

type Kind = 'point' | 'line' | 'round' | 'other';

function kindOf(ix: SketchIndex, id: string): Kind {
  if (ix.points.has(id)) return 'point';
  const k = ix.entities.get(id)?.kind;
  if (k === 'line') return 'line';
  if (k === 'circle' || k === 'arc') return 'round';
  return 'other';
}

/** The outcome of a pick: keep picking, the sketch to commit, or start over. */
export type PickResult = { more: true } | { sketch: SketchData } | { restart: true };

const mk = (prefix: string) => newId(prefix);

function withConstraint(s: SketchData, c: Omit<SkConstraint, 'id'>): SketchData {
  return { ...s, constraints: [...s.constraints, { id: mk('c'), ...c }] };
}

/** The constraint tool's answer to the picks so far (the last one just added). */
export function constraintPick(tool: SketchTool, s: SketchData, picks: readonly string[]): PickResult {
  const ix = new SketchIndex(s);
  const kinds = picks.map((id) => kindOf(ix, id));
  const [a, b] = picks;
  const [ka, kb] = kinds;
  const one = (kind: ConstraintKind, refs: string[]): PickResult => ({ sketch: withConstraint(s, { kind, refs }) });
  switch (tool) {
    case 'horizontal':
    case 'vertical':
      if (picks.length === 1)
        return ka === 'line' ? one(tool, [a]) : ka === 'point' ? { more: true } : { restart: true };
      return kb === 'point' && a !== b ? one(tool, [a, b]) : { restart: true };
    case 'fix':
      return ka === 'point' ? one('fix', [a]) : { restart: true };
    case 'coincident':
    case 'midpoint':
      if (picks.length === 1) return ka === 'point' ? { more: true } : { restart: true };
      if (tool === 'midpoint') return kb === 'line' ? one('midpoint', [a, b]) : { restart: true };
      if (kb === 'line') return one('pointOnLine', [a, b]);
      if (kb === 'round') return one('pointOnCircle', [a, b]);
      if (kb === 'point' && a !== b) {
        const ops = new SketchOps(s, mk);
        return ops.mergePoints(b, a) ? { sketch: ops.clean() } : { restart: true };
      }
      return { restart: true };
    case 'parallel':
    case 'perpendicular':
    case 'collinear':
      if (picks.length === 1) return ka === 'line' ? { more: true } : { restart: true };
      return kb === 'line' && a !== b ? one(tool, [a, b]) : { restart: true };
    case 'concentric':
      if (picks.length === 1) return ka === 'round' ? { more: true } : { restart: true };
      return kb === 'round' && a !== b ? one('concentric', [a, b]) : { restart: true };
    case 'equal':
      if (picks.length === 1) return ka === 'line' || ka === 'round' ? { more: true } : { restart: true };
      return kb === ka && a !== b ? one('equal', [a, b]) : { restart: true };
    case 'symmetric':
      if (picks.length < 3) return kinds.every((k) => k === 'point') && a !== b ? { more: true } : { restart: true };
      return kinds[2] === 'line' ? one('symmetric', [...picks]) : { restart: true };
    case 'tangent':
    case 'smooth': {
      if (picks.length === 1) return ka === 'line' || ka === 'round' ? { more: true } : { restart: true };
      if (a === b || (ka !== 'round' && kb !== 'round') || (kb !== 'line' && kb !== 'round')) return { restart: true };
      if (ka === 'round' && kb === 'round') {
        const A = ix.round(a)!;
        const B = ix.round(b)!;
        const d = Math.hypot(A.c[0] - B.c[0], A.c[1] - B.c[1]);
        return { sketch: withConstraint(s, { kind: 'tangent', refs: [a, b], s: d > Math.max(A.r, B.r) ? 1 : -1 }) };
      }
      return one('tangent', ka === 'line' ? [a, b] : [b, a]);
    }
    default:
      return { restart: true };
  }
}

const CURVE_FAIL: Partial<Record<SketchTool, string>> = {
  trim: 'Nothing to trim',
  extend: 'Nothing to extend to',
  split: 'No intersection to split at',
};

/** Trim, Extend or Split of curve `id` at `click`. */
export function curveOp(
  tool: SketchTool,
  s: SketchData,
  id: string,
  click: V2,
): { sketch: SketchData } | { error: string } {
  const ops = new SketchOps(s, mk);
  const done = tool === 'trim' ? ops.trim(id, click) : tool === 'extend' ? ops.extend(id, click) : ops.split(id, click);
  return done ? { sketch: ops.clean() } : { error: CURVE_FAIL[tool] ?? 'Nothing to do' };
}

/** The sketch without the selected entities, the point entities on selected points and the selected constraints. */
export function deleteSelection(s: SketchData, sel: readonly string[]): SketchData | null {
  const ids = new Set(sel);
  const entities = s.entities.filter((e) => !ids.has(e.id) && !(e.kind === 'point' && ids.has(e.p)));
  const constraints = s.constraints.filter((c) => !ids.has(c.id));
  if (entities.length === s.entities.length && constraints.length === s.constraints.length) return null;
  const ops = new SketchOps({ ...s, entities, constraints }, mk);
  return ops.clean();
}
