// Which sketch tools take typed positions: the tools whose next point can be typed as X and Y,
// and the tools whose last shape becomes the tracking reference of the next one.
import type { SketchTool } from '../../model/session';
import type { LenUnit, V2 } from '../../model/types';
import { fmtLenEdit } from '../../model/units';

/** Tools that place points: typing a number while one waits for a point opens X and Y. */
export const PRECISE_TOOLS: ReadonlySet<SketchTool> = new Set<SketchTool>([
  'line',
  'centerline',
  'rect',
  'rectCenter',
  'rect3',
  'circle',
  'ellipse',
  'arc',
  'arcCenter',
  'slot',
  'spline',
  'point',
  'centerPoint',
  'text',
]);

/** Tools whose shapes set the tracking reference for the next shape. */
export const TRACKING_TOOLS: ReadonlySet<SketchTool> = new Set<SketchTool>([
  'circle',
  'rect',
  'rectCenter',
  'rect3',
  'ellipse',
  'arcCenter',
  'slot',
  'point',
  'centerPoint',
  'line',
  'centerline',
]);

/** The X and Y boxes opened by a typed character: X holds the character, Y the cursor's y. */
export function openPrecise(ch: string, cursor: V2, unit: LenUnit): { x: string; y: string } {
  return { x: ch === ',' ? '.' : ch, y: fmtLenEdit(cursor[1], unit) };
}
