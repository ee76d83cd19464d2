// The value box of a dimension: a new dimension placed with its typed value, and an existing one
// changed. Both evaluate the text with the other dimensions as parameters and keep a text that is
// not a plain number as the expression; nothing changes until the value is accepted and solved.
import type { LenUnit, SketchData, SkConstraint } from '../../model/types';
import { fmtLenEdit } from '../../model/units';
import { addDimension, type Added } from './add';
import { MSG } from './messages';
import { exprFailMessage, prepareDims } from './prepare';
import { evalDimText } from './value';
import { solve } from '../solver';

/**
 * What a dimension's value box offers before anything is typed: its expression, else the value
 * (an angle in degrees to 3 decimals, a length in the document unit as it is edited).
 */
export function offeredText(c: SkConstraint, value: number, unit: LenUnit): string {
  if (c.expr) return c.expr;
  return c.kind === 'angle' ? String(Math.round(value * 1000) / 1000) : fmtLenEdit(value, unit);
}

export type DimEdit = { ok: true; sketch: SketchData; info?: string } | { ok: false; error: string };

function withValue(c: SkConstraint, v: { value: number; expr?: string; exprUnit?: 'in' }): SkConstraint {
  const out: SkConstraint = { ...c, value: v.value };
  delete out.expr;
  delete out.exprUnit;
  if (v.expr) out.expr = v.expr;
  if (v.exprUnit) out.exprUnit = v.exprUnit;
  return out;
}

/** Places a new dimension `c` with the typed text: driving when the sketch can be solved with it, else driven. */
export function placeDimension(sketch: SketchData, c: SkConstraint, text: string, unit: LenUnit): DimEdit {
  const v = evalDimText(text, c.kind === 'angle', sketch, unit, c.id);
  if (!v.ok) return v;
  const r: Added = addDimension(sketch, withValue(c, v));
  return r.info ? { ok: true, sketch: r.sketch, info: r.info } : { ok: true, sketch: r.sketch };
}

/**
 * Changes dimension `id` to the typed text: a plain value clears its expression, another text is
 * stored as the expression; every expression is then evaluated strictly and the sketch solved.
 */
export function editDimensionValue(sketch: SketchData, id: string, text: string, unit: LenUnit): DimEdit {
  const c = sketch.constraints.find((k) => k.id === id);
  if (!c) return { ok: false, error: MSG.badValue };
  const v = evalDimText(text, c.kind === 'angle', sketch, unit, id);
  if (!v.ok) return v;
  const next = { ...sketch, constraints: sketch.constraints.map((k) => (k.id === id ? withValue(k, v) : k)) };
  const prepared = prepareDims(next, true);
  if (!prepared.ok) return { ok: false, error: exprFailMessage(prepared.failed) };
  const solved = solve(prepared.sketch);
  return solved.ok ? { ok: true, sketch: solved.sketch } : { ok: false, error: MSG.cannotSolve };
}
