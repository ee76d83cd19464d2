// What each tool of the sketch editor asks for, as the status line shows it: a step and a tip,
// chosen from the tool and how far its shape has come. One table per tool, read by `promptFor`.
import type { SketchPrompt, SketchTool } from '../../model/session';

/** How far the tool has come. */
export interface ToolProgress {
  clicks: number;
  chain: boolean;
  value: boolean;
  picks: number;
  /** measurement boxes shown */
  boxes: number;
}

const LINE_TIP = 'Press on a circle and drag = tangent line  ·  hold the button and release on an arc = tangent end';

const SYMMETRIC_STEPS = ['Click the first point', 'Click the second point', 'Click the symmetry line'];

/** What the other two-pick constraint tools ask for. */
const CONSTRAINT_NAMES: Partial<Record<SketchTool, string>> = {
  parallel: 'line',
  perpendicular: 'line',
  collinear: 'line',
  equal: 'line or circle',
  concentric: 'circle or arc',
  midpoint: 'items',
};

export function promptFor(tool: SketchTool, at: ToolProgress): SketchPrompt | null {
  if (tool === 'select') return null;
  switch (tool) {
    case 'line':
    case 'centerline':
      if (at.chain) {
        return {
          step: 'Click the next point  ·  or type the length, Tab, the angle',
          tip: 'Click the start point to close the shape  ·  OK / Esc ends the line',
        };
      }
      return tool === 'line' ? { step: 'Click the start point', tip: LINE_TIP } : { step: 'Click the start point' };
    case 'rect':
      return at.clicks
        ? { step: 'Click the opposite corner  ·  or type width, Tab, height' }
        : { step: 'Click the first corner (or press and drag)' };
    case 'circle':
      return at.clicks
        ? { step: 'Click to set the size  ·  or type the diameter' }
        : { step: 'Click the centre (or press and drag)' };
    case 'point':
      return { step: 'Click to place a point', tip: 'Points are used as hole centres' };
    case 'centerPoint':
      return { step: 'Click to place a centre point', tip: 'Centre points become hole centres' };
    case 'dimension':
      if (at.value) return { step: 'Type the value  ·  Enter applies', tip: 'Esc cancels' };
      if (at.clicks)
        return {
          step: 'Click to place the dimension',
          tip: 'Two points: above or below them = horizontal, beside them = vertical, elsewhere = aligned',
        };
      return at.picks
        ? { step: 'Click a second item  ·  or click empty space to place' }
        : {
            step: 'Click a line, circle or arc  ·  or two points / lines',
            tip: 'Clicking an existing dimension edits it',
          };
    case 'trim':
      return { step: 'Click the piece of a line to remove', tip: 'It is cut back to the nearest crossing lines' };
    case 'extend':
      return { step: 'Click near the end of a line to extend it', tip: 'It grows to the next line it meets' };
    case 'split':
      return { step: 'Click a line where it should be split', tip: 'It is split where other lines cross it' };
    case 'fix':
      return { step: 'Click a point or line to lock it in place' };
    case 'horizontal':
    case 'vertical':
      return {
        step: at.picks ? 'Click the second point' : 'Click a line  ·  or two points',
        tip: `Makes it ${tool}  ·  applied at once - click the next one, or OK / Esc when done`,
      };
    case 'coincident':
      return { step: at.picks ? 'Click the second point, line or curve' : 'Click a point' };
    case 'tangent':
      return { step: at.picks ? 'Click the circle / arc it should touch' : 'Click a line or curve' };
    case 'symmetric':
      return { step: SYMMETRIC_STEPS[Math.min(at.picks, 2)] };
    case 'smooth':
      return {
        step: at.picks
          ? 'Click the second curve (it must meet the first at an end point)'
          : 'Click the first curve (spline, arc or line)',
        tip: 'Smooth = no kink and no jump in curvature (G2)',
      };
    default: {
      const name = CONSTRAINT_NAMES[tool];
      if (!name) return null;
      return { step: at.picks ? `Click the second ${name}` : `Click the first ${name}` };
    }
  }
}
