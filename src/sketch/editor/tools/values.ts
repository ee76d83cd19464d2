// Reading the texts of a tool's value boxes: lengths in the document unit, plain numbers (counts,
// factors, degrees), both as expressions that may name the sketch's dimensions.
import { evalExpr } from '../../../model/expr';
import { fmtLenEdit, niceLen } from '../../../model/units';
import { dimParams, evalLength } from '../../dims';
import type { ToolHost } from './types';

/** A typed length in millimetres, or null when the text is no value. */
export function readLength(host: ToolHost, text: string): number | null {
  return evalLength(text, dimParams(host.sketch, host.units), host.units);
}

/** A typed number (degrees, counts, factors), or null when the text is no value. */
export function readNumber(host: ToolHost, text: string): number | null {
  return evalExpr(text, dimParams(host.sketch, host.units), 1);
}

/** A length as a box offers it: as it is in millimetres, rounded to a plain inch step in inches. */
export function offeredLength(host: ToolHost, mm: number): string {
  return fmtLenEdit(niceLen(mm, host.units), host.units);
}

/** A length the user typed earlier, offered again as it was. */
export function lastLength(host: ToolHost, mm: number): string {
  return fmtLenEdit(mm, host.units);
}
