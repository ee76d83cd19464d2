// Base View: a press places the base view in the orientation chosen in the panel, and Projected
// View follows from it.
import { drawingActions } from '../actions';
import { drawingEdits } from '../store';
import type { DrawingToolHandler } from './types';

export const baseTool: DrawingToolHandler = {
  tool: 'base',
  down(host, { p }) {
    const id = drawingActions.placeBase(p, host.canvas.baseOrient);
    if (id) drawingEdits.projectFrom(id);
  },
  hint: () => 'Click on the sheet to place the base view',
  cursor: () => 'crosshair',
};
