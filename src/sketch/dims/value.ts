// Typed values of dimensions and measurement boxes: evaluated with the sketch's dimension names
// as parameters, lengths in the document unit. A text that is not a plain number is kept as the
// dimension's expression.
import { evalExpr } from '../../model/expr';
import type { LenUnit, SketchData } from '../../model/types';
import { MM_PER } from '../../model/units';
import { SketchIndex } from '../snap/geom';
import { measure } from './measure';
import { MSG } from './messages';
import { isDimension, isLengthDim } from './prepare';

/** The sketch's named dimensions as parameters: lengths in `unit`, angles in degrees. */
export function dimParams(sketch: SketchData, unit: LenUnit, except?: string): Record<string, number> {
  const ix = new SketchIndex(sketch);
  const out: Record<string, number> = {};
  for (const c of sketch.constraints) {
    if (!isDimension(c) || !c.name || c.id === except) continue;
    const v = c.driven ? (measure(sketch, c, ix) ?? c.value ?? 0) : (c.value ?? 0);
    const key = c.name.toLowerCase();
    if (!(key in out)) out[key] = isLengthDim(c) ? v / MM_PER[unit] : v;
  }
  return out;
}

const PLAIN_NUMBER = /^\s*[-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?\s*$/;

/** True when the text is a plain number (no names, operators or units). */
export const isPlainNumber = (text: string): boolean => PLAIN_NUMBER.test(text);

/** A length typed in `unit`, in millimetres, or null. */
export function evalLength(text: string, params: Record<string, number>, unit: LenUnit): number | null {
  const v = evalExpr(text, params, MM_PER[unit]);
  return v === null ? null : v * MM_PER[unit];
}

export type DimValue = { ok: true; value: number; expr?: string; exprUnit?: 'in' } | { ok: false; error: string };

/**
 * The value typed into a dimension's box: millimetres for lengths, degrees for angles; the text
 * is kept as the expression unless it is a plain number.
 */
export function evalDimText(
  text: string,
  isAngle: boolean,
  sketch: SketchData,
  unit: LenUnit,
  selfId?: string,
): DimValue {
  const params = dimParams(sketch, unit, selfId);
  const v = isAngle ? evalExpr(text, params, 1) : evalLength(text, params, unit);
  if (v === null) return { ok: false, error: MSG.badValue };
  if (!isAngle && !(v > 0)) return { ok: false, error: MSG.positive };
  if (isPlainNumber(text)) return { ok: true, value: v };
  const out: DimValue = { ok: true, value: v, expr: text.trim() };
  if (!isAngle && unit === 'in') out.exprUnit = 'in';
  return out;
}
