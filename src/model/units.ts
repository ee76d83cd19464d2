// Document units: the model is stored in millimetres and degrees, and the document unit
// (millimetre or inch) only changes what is shown and how typed numbers are read. This module
// converts, formats lengths, areas and volumes for reading and for input fields, reads typed
// lengths, and gives new commands round inch defaults in inch documents. The document unit
// comes from a source that the composition root installs (the design store's `units`), so this
// module never reads the store itself.
import { evalExpr } from './expr';
import { INCH_SCREW_PRESETS } from './threads';
import type { Feature, LenUnit } from './types';

export type { LenUnit } from './types';
export { evalExpr, exprRefs } from './expr';

/** Millimetres per document unit. */
export const MM_PER: Readonly<Record<LenUnit, number>> = { mm: 1, in: 25.4 };

/** The length fields of command drafts that get round inch defaults. */
export const LENGTH_FIELDS = [
  'distance',
  'distance2',
  'depth',
  'diameter',
  'radius',
  'thickness',
  'length',
  'spacing1',
  'spacing2',
  'width',
  'pitch',
] as const;

/** Answers the active document's unit. */
export type UnitSource = () => LenUnit | undefined;

// Until the store's unit is installed, every document counts as a millimetre document.
let unitSource: UnitSource = () => 'mm';

/** Installs where the active document's unit is read. */
export function installUnitSource(source: UnitSource): void {
  unitSource = source;
}

/** The unit of the active document ("mm" unless it is "in"). */
export function docUnit(): LenUnit {
  return unitSource() === 'in' ? 'in' : 'mm';
}

export function unitLabel(u: LenUnit = docUnit()): string {
  return u === 'in' ? 'in' : 'mm';
}

export function unitName(u: LenUnit = docUnit()): string {
  return u === 'in' ? 'inch (in)' : 'millimetre (mm)';
}

export function toUnit(mm: number, u: LenUnit = docUnit()): number {
  return mm / MM_PER[u];
}

export function fromUnit(value: number, u: LenUnit = docUnit()): number {
  return value * MM_PER[u];
}

/** Fixed decimals; an exact half of the last place goes away from zero. */
const fixed = (v: number, k: number) => v.toFixed(k);

/** "-0", "-0.000" lose their minus sign. */
const dropMinusZero = (s: string) => (/^-0(\.0*)?$/.test(s) ? s.slice(1) : s);

/** The document's precision: the decimals a length is read to, in either unit. */
export const DOC_DECIMALS = 3;

/** Rounded to the document's decimals (halves up), shortest form, never "-0". */
function mmText(mm: number): string {
  const scale = 10 ** DOC_DECIMALS;
  const v = Math.round(mm * scale) / scale;
  return String(v === 0 ? 0 : v);
}

/** A length for reading: 12.5 (mm) or 0.492 (in). */
export function fmtLen(mm: number, u: LenUnit = docUnit()): string {
  return u === 'in' ? dropMinusZero(fixed(mm / 25.4, DOC_DECIMALS)) : mmText(mm);
}

/** A length with its unit: "12.5 mm", "0.492 in". */
export function fmtLenU(mm: number, u: LenUnit = docUnit()): string {
  return `${fmtLen(mm, u)} ${unitLabel(u)}`;
}

/** A length for an input field, precise enough to type back without drift. */
export function fmtLenEdit(mm: number, u: LenUnit = docUnit()): string {
  if (u !== 'in') return mmText(mm);
  const s = fixed(mm / 25.4, 5).replace(/(\.\d{3}\d*?)0+$/, '$1');
  return dropMinusZero(s);
}

/** A length with a fixed number of decimals (inches get one more, at least 3). */
export function fmtLenFixed(mm: number, digits: number, u: LenUnit = docUnit()): string {
  if (u !== 'in') return fixed(mm, digits);
  return dropMinusZero(fixed(mm / 25.4, Math.max(3, digits + 1)));
}

/** An area as [number text, unit text]. */
export function fmtArea(mm2: number, u: LenUnit = docUnit()): [string, string] {
  return u === 'in' ? [fixed(mm2 / 645.16, 3), 'in²'] : [fixed(mm2 / 100, 1), 'cm²'];
}

/** A volume as [number text, unit text]. */
export function fmtVolume(mm3: number, u: LenUnit = docUnit()): [string, string] {
  return u === 'in' ? [fixed(mm3 / 16387.064, 3), 'in³'] : [fixed(mm3 / 1000, 2), 'cm³'];
}

/** A volume as [number text, unit text] to the document's precision, in cm³ or in³. */
export function fmtVolumePrecise(mm3: number, u: LenUnit = docUnit()): [string, string] {
  return u === 'in' ? [fixed(mm3 / 16387.064, DOC_DECIMALS), 'in³'] : [fixed(mm3 / 1000, DOC_DECIMALS), 'cm³'];
}

/** A round default length: unchanged in millimetres; 1/16, 1/8 or 1/4 inch steps, at least 1/32 in. */
export function niceLen(mm: number, u: LenUnit = docUnit()): number {
  if (u !== 'in') return mm;
  const v = mm / 25.4;
  const q = v < 1 ? 16 : v < 4 ? 8 : 4;
  return Math.max(1 / 32, Math.round(v * q) / q) * 25.4;
}

/** A typed length in the document unit (explicit units convert), in millimetres, or null. */
export function evalLen(
  text: string,
  variables: Readonly<Record<string, number>> = {},
  u: LenUnit = docUnit(),
): number | null {
  const v = evalExpr(text, variables, MM_PER[u]);
  return v === null ? null : v * MM_PER[u];
}

/** The defaults of a new command in an inch document. */
export function unitDraft<T extends Feature>(draft: T, u: LenUnit = docUnit()): T {
  if (u !== 'in' || String(draft.type).startsWith('sm')) return draft;
  if (draft.type === 'thread') {
    return { ...draft, standard: 'ansi', pitch: 25.4 / 20, length: niceLen(10, 'in') };
  }
  if (draft.type === 'hole') {
    const p = INCH_SCREW_PRESETS.find((r) => r[0] === '1/4')!;
    return {
      ...draft,
      diameter: p[1] * 25.4,
      depth: 0.5 * 25.4,
      cbDiameter: p[2] * 25.4,
      cbDepth: p[3] * 25.4,
      csDiameter: p[4] * 25.4,
      csAngle: 82,
    };
  }
  // the length fields are looked up by name, whichever of them the kind has
  const out: Record<string, unknown> = { ...draft };
  for (const k of LENGTH_FIELDS) {
    const v = out[k];
    if (typeof v === 'number' && v > 0) out[k] = niceLen(v, 'in');
  }
  return out as T;
}
