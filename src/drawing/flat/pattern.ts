// The flat pattern as the panel draws it and as the DXF for cutting writes it: its bounds, the
// note of a bend, the panel's view box, strokes and dashes, and the DXF text. Pure functions of
// the rebuild's flat pattern; an outline without points gives a box at the origin, never ±∞.
import type { FlatBend, FlatPattern, RebuildResult } from '../../model/report';
import type { Feature } from '../../model/types';
import { CONTINUOUS, dxfText, n4, r12Opening, R12_CLOSE, type DxfLayer, type DxfLinetype } from '../export/dxf';

export interface Bounds {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

/** The box of every outline point (bends are not counted); all zero when the outline is empty. */
export function flatBounds(flat: FlatPattern): Bounds {
  let b: Bounds | null = null;
  for (const line of flat.outline)
    for (const [x, y] of line) {
      if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
      b = b
        ? { x0: Math.min(b.x0, x), y0: Math.min(b.y0, y), x1: Math.max(b.x1, x), y1: Math.max(b.y1, y) }
        : { x0: x, y0: y, x1: x, y1: y };
    }
  return b ?? { x0: 0, y0: 0, x1: 0, y1: 0 };
}

/** The kinds that start a piece of sheet metal: with one built, the part has a pattern to unfold. */
const SHEET_BASES: ReadonlySet<Feature['type']> = new Set(['smFace', 'smContour', 'smLoft']);

/** What the panel and the export say when the part's sheet metal did not unfold. */
export const UNFOLD_FAILED = 'No flat pattern - the sheet metal of this part could not be unfolded';

/**
 * Whether the part holds sheet metal although the result brought no flat pattern: the unfolding
 * failed, which the user is told rather than asked to make a Face.
 */
export function unfoldFailed(features: readonly Feature[], result: RebuildResult | null): boolean {
  if (!result || result.flat) return false;
  const bases = new Set(features.filter((f) => SHEET_BASES.has(f.type)).map((f) => f.id));
  return result.features.some((st) => st.ok && bases.has(st.id));
}

/** "UP 90° R2", "DOWN 45° R0.5": the direction, the whole angle and the radius as it is. */
export function bendLabel(b: Pick<FlatBend, 'up' | 'angle' | 'radius'>): string {
  return `${b.up ? 'UP' : 'DOWN'} ${Math.round(b.angle)}° R${String(b.radius)}`;
}

/** "1 bend", "2 bends". */
export const bendCount = (n: number) => `${n} ${n === 1 ? 'bend' : 'bends'}`;

/** What the panel's SVG needs: its view box and the sizes that follow the pattern's size. */
export interface PanelView {
  viewBox: string;
  outlineWidth: number;
  bendWidth: number;
  dash: string;
  labelSize: number;
  labelLift: number;
  bounds: Bounds;
}

/** The smallest height of a bend note on screen, in CSS pixels. */
export const MIN_LABEL_PX = 11;

/**
 * The panel's drawing: y is drawn negated so the pattern's y points up, with a margin of 8 % of
 * the larger side. A pattern without extent is drawn at the scale of a 1 mm one. Given the size
 * the drawing takes on screen, the bend notes grow to stay legible where the pattern is long.
 */
export function panelView(flat: FlatPattern, screen?: { width: number; height: number }): PanelView {
  const bounds = flatBounds(flat);
  const w = bounds.x1 - bounds.x0;
  const h = bounds.y1 - bounds.y0;
  const size = Math.max(w, h) || 1;
  const dashW = w || size;
  const pad = 0.08 * size;
  // the drawing fits its box ("meet"): one unit covers the smaller of the two scales in pixels
  const pxPerUnit = screen ? Math.min(screen.width / (w + 2 * pad), screen.height / (h + 2 * pad)) : 0;
  const labelSize = Math.max(0.03 * size, pxPerUnit > 0 ? MIN_LABEL_PX / pxPerUnit : 0);
  return {
    viewBox: [bounds.x0 - pad, -bounds.y1 - pad, w + 2 * pad, h + 2 * pad].map((v) => +v.toFixed(6)).join(' '),
    outlineWidth: 0.003 * size,
    bendWidth: 0.002 * size,
    dash: `${+(0.02 * dashW).toFixed(6)} ${+(0.008 * dashW).toFixed(6)}`,
    labelSize,
    labelLift: labelSize / 3,
    bounds,
  };
}

const LAYERS: readonly DxfLayer[] = [
  { name: 'OUTLINE', color: 7, linetype: 'CONTINUOUS' },
  { name: 'BEND', color: 1, linetype: 'DASHDOT' },
  { name: 'BEND_NOTES', color: 1, linetype: 'CONTINUOUS' },
];

const DASHDOT: DxfLinetype = {
  name: 'DASHDOT',
  description: 'Dash dot __ . __ . __',
  pattern: [12.7, -6.35, 0, -6.35],
};

/**
 * The DXF text for cutting, in millimetres whatever the document unit: the outline's lower left
 * corner moved to (0, 0), a LINE per outline segment, a dash-dot LINE per bend with its note
 * above the middle. Lines joined by a line feed, none after the last.
 */
export function flatDxfText(flat: FlatPattern): string {
  const { x0, y0 } = flatBounds(flat);
  const x = (v: number) => n4(v - x0);
  const y = (v: number) => n4(v - y0);
  const o = r12Opening(LAYERS, [CONTINUOUS, DASHDOT]);
  for (const line of flat.outline)
    for (let i = 0; i + 1 < line.length; i++) {
      const [a, b] = [line[i], line[i + 1]];
      o.push('0', 'LINE', '8', 'OUTLINE', '62', '7', '10', x(a[0]), '20', y(a[1]), '30', '0');
      o.push('11', x(b[0]), '21', y(b[1]), '31', '0');
    }
  for (const bend of flat.bends) {
    const { a, b } = bend;
    o.push('0', 'LINE', '8', 'BEND', '62', '1', '6', 'DASHDOT', '10', x(a[0]), '20', y(a[1]), '30', '0');
    o.push('11', x(b[0]), '21', y(b[1]), '31', '0');
    const mx = (a[0] + b[0]) / 2;
    const my = (a[1] + b[1]) / 2;
    o.push('0', 'TEXT', '8', 'BEND_NOTES', '10', x(mx), '20', y(my + 1), '30', '0', '40', '2.5');
    o.push('1', dxfText(bendLabel(bend)));
  }
  o.push(...R12_CLOSE);
  return o.join('\n');
}
