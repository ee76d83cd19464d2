// The status texts of the drawing canvas: the hint pill for the running tool.
import { drawingExtras } from '../../drawing/extras';
import type { DrawingState } from '../../drawing/store';

export function toolHint(d: Pick<DrawingState, 'busy' | 'tool' | 'pending'>): string {
  if (d.busy) return 'Projecting views…';
  const own = drawingExtras.hint?.();
  if (own) return own;
  switch (d.tool) {
    case 'base':
      return 'Click on the sheet to place the base view';
    case 'projected':
      return d.pending?.parent
        ? 'Drag from a view, or click where the projected view goes (right/left/above/below/diagonal) · Esc to finish'
        : 'Drag from a view to where the projected view goes';
    case 'section':
      return d.pending?.cut
        ? 'Click where the section view goes (left/right = vertical cut, above/below = horizontal cut)'
        : 'Click on a view where the cut goes';
    case 'dimension':
      return !d.pending?.a
        ? 'Click a point (or a circle for Ø)'
        : !d.pending.b
          ? 'Click the second point'
          : 'Click to place the dimension line';
    case 'note':
      return 'Click to place a note';
    default:
      return 'Drag views to arrange them · Delete removes the selected item';
  }
}
