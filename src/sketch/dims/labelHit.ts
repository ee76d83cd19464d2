// Where a dimension's value label sits and which label lies under the pointer. The editor draws
// each label as a small text box centred on its anchor; the labels themselves take no pointer
// events, so a press on one reaches the view and is matched here against the box the text fills,
// worked out in sketch units from the label's text and the world size of a pixel.
import type { LenUnit, SketchData, SkConstraint, V2 } from '../../model/types';
import { dimDrawing, dimLabelText } from './draw';
import { isDimension } from './prepare';

/** The width of one character of a label and the label's padding and height, in pixels. */
const CHAR_PX = 7;
const PAD_PX = 6;
const HEIGHT_PX = 16;
/** How far outside its box a press still counts as on the label, in pixels. */
const SLACK_PX = 3;

/**
 * The point a dimension's label is centred on, in sketch coordinates, seen at `wpp` sketch units
 * per pixel: where the dimension's drawing puts it (a missing offset takes the drawn default);
 * null when its references are gone or it draws no label.
 */
export function dimLabelAnchor(s: SketchData, k: SkConstraint, wpp: number): V2 | null {
  return isDimension(k) ? (dimDrawing(s, k, wpp)?.label ?? null) : null;
}

/** A label's box: its dimension, its centre and half its width and height, in sketch units. */
interface LabelBox {
  id: string;
  at: V2;
  halfW: number;
  halfH: number;
}

/**
 * The label boxes of a sketch as last seen, by zoom and unit: the pointer asks on every move, and
 * working out each dimension's drawing then costs more than the rest of a hover.
 */
const boxesOf = new WeakMap<SketchData, { wpp: number; unit: LenUnit; boxes: LabelBox[] }>();

function labelBoxes(s: SketchData, wpp: number, unit: LenUnit): LabelBox[] {
  const was = boxesOf.get(s);
  if (was && was.wpp === wpp && was.unit === unit) return was.boxes;
  const boxes: LabelBox[] = [];
  for (const k of s.constraints) {
    if (!isDimension(k)) continue;
    const at = dimLabelAnchor(s, k, wpp);
    if (!at) continue;
    const halfW = ((dimLabelText(s, k, unit).length * CHAR_PX + PAD_PX) / 2 + SLACK_PX) * wpp;
    boxes.push({ id: k.id, at, halfW, halfH: (HEIGHT_PX / 2 + SLACK_PX) * wpp });
  }
  boxesOf.set(s, { wpp, unit, boxes });
  return boxes;
}

/**
 * The dimension whose label lies under `p` (sketch coordinates) seen at `wpp` sketch units per
 * pixel, or null. Where labels overlap, the one drawn last (on top) wins.
 */
export function dimLabelAt(s: SketchData, p: V2, wpp: number, unit: LenUnit): string | null {
  let found: string | null = null;
  for (const b of labelBoxes(s, wpp, unit))
    if (Math.abs(p[0] - b.at[0]) <= b.halfW && Math.abs(p[1] - b.at[1]) <= b.halfH) found = b.id;
  return found;
}
