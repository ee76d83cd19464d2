// How a number field turns its value into text and typed text back into a value. A field whose
// unit is "mm" holds a length, always in millimetres, shown and typed in the document unit (any
// unit may still be typed); any other unit label ("°", "×", "%" or none) marks a plain number.
import { evalExpr, evalLen, fmtLenEdit, unitLabel, type LenUnit } from '../../model/units';

/** The unit of the fields that hold lengths. */
export const LENGTH_UNIT = 'mm';

/** A plain number with at most three decimals and no trailing zeros; never "-0". */
function plainText(value: number): string {
  const v = Number(value.toFixed(3));
  return String(v === 0 ? 0 : v);
}

/** The text a field shows for its value. */
export function numText(value: number, unit: string, docUnit: LenUnit): string {
  return unit === LENGTH_UNIT ? fmtLenEdit(value, docUnit) : plainText(value);
}

/** The unit written after the field: the document unit's for a length, else the field's own. */
export function numUnitLabel(unit: string, docUnit: LenUnit): string {
  return unit === LENGTH_UNIT ? unitLabel(docUnit) : unit;
}

/**
 * How far past its minimum or maximum a reading may fall and still count as that bound: converting
 * units and back leaves float noise (0.01 mm typed in an inch document reads as 0.009999999999999998).
 */
const LIMIT_SLACK = 1e-12;

/** What typed text means, or why it is refused. Fields have no parameters to look up. */
export type NumReading =
  { ok: true; value: number } | { ok: false; reason: 'unreadable' | 'belowMin' | 'aboveMax' | 'notWhole' };

/** `whole`: only whole numbers (a count) are taken. */
export function readNum(
  text: string,
  unit: string,
  docUnit: LenUnit,
  min?: number,
  max?: number,
  whole = false,
): NumReading {
  const value = unit === LENGTH_UNIT ? evalLen(text, {}, docUnit) : evalExpr(text, {});
  if (value === null || !Number.isFinite(value)) return { ok: false, reason: 'unreadable' };
  if (min !== undefined && value < min - LIMIT_SLACK) return { ok: false, reason: 'belowMin' };
  if (max !== undefined && value > max + LIMIT_SLACK) return { ok: false, reason: 'aboveMax' };
  if (whole && !Number.isInteger(value)) return { ok: false, reason: 'notWhole' };
  return { ok: true, value };
}
