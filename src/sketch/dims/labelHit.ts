// Where a dimension's value label sits and which label lies under the pointer. The editor draws
// each label as a small text box centred on its anchor; the labels themselves take no pointer
// events, so a press on one reaches the view and is matched here against the box the text fills,
// worked out in sketch units from the label's text and the world size of a pixel.
import type { LenUnit, SketchData, SkConstraint, V2 } from '../../model/types';
import { sketchIndex } from '../snap/geom';
import { dimLabelText, linFrame } from './draw';
import { isDimension } from './prepare';

/** The width of one character of a label and the label's padding and height, in pixels. */
const CHAR_PX = 7;
const PAD_PX = 6;
const HEIGHT_PX = 16;
/** How far outside its box a press still counts as on the label, in pixels. */
const SLACK_PX = 3;

/** The point a dimension's label is centred on, in sketch coordinates; null when its references are gone. */
export function dimLabelAnchor(s: SketchData, k: SkConstraint): V2 | null {
  const off = k.off ?? [0, 0];
  if (k.kind === 'radius' || k.kind === 'diameter') {
    const rd = sketchIndex(s).round(k.refs[0]);
    return rd ? [rd.c[0] + off[0], rd.c[1] + off[1]] : null;
  }
  if (k.kind === 'distance' || k.kind === 'hDistance' || k.kind === 'vDistance') {
    const f = linFrame(s, k);
    if (!f) return null;
    const m: V2 = [(f.a[0] + f.b[0]) / 2, (f.a[1] + f.b[1]) / 2];
    return [m[0] + f.n[0] * off[0], m[1] + f.n[1] * off[0]];
  }
  if (k.kind === 'angle') {
    const l = sketchIndex(s).line(k.refs[0]);
    return l ? [(l[0][0] + l[1][0]) / 2 + off[0], (l[0][1] + l[1][1]) / 2 + off[1]] : null;
  }
  return null;
}

/**
 * The dimension whose label lies under `p` (sketch coordinates) seen at `wpp` sketch units per
 * pixel, or null. Where labels overlap, the one drawn last (on top) wins.
 */
export function dimLabelAt(s: SketchData, p: V2, wpp: number, unit: LenUnit): string | null {
  let found: string | null = null;
  for (const k of s.constraints) {
    if (!isDimension(k)) continue;
    const at = dimLabelAnchor(s, k);
    if (!at) continue;
    const halfW = ((dimLabelText(s, k, unit).length * CHAR_PX + PAD_PX) / 2 + SLACK_PX) * wpp;
    const halfH = (HEIGHT_PX / 2 + SLACK_PX) * wpp;
    if (Math.abs(p[0] - at[0]) <= halfW && Math.abs(p[1] - at[1]) <= halfH) found = k.id;
  }
  return found;
}
