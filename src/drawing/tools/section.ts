// Section View in two presses: the cut on a view, then where the section view goes (left or right
// of the view cuts vertically, above or below horizontally); then the tool ends.
import { drawingActions } from '../actions';
import { localOf } from '../hit';
import { drawingEdits, useDrawing } from '../store';
import type { DrawingToolHandler } from './types';

export const sectionTool: DrawingToolHandler = {
  tool: 'section',
  down(host, { p }) {
    const cut = host.pending?.cut;
    if (!cut) {
      const view = host.viewAt(p);
      if (view) drawingEdits.setPending({ cut: { view: view.id, p: localOf(view, host.lines, p) } }, view.id);
      return;
    }
    drawingActions.placeSection(cut.view, cut.p, p);
    useDrawing.getState().setTool('select');
  },
  hint: (host) =>
    host.pending?.cut
      ? 'Click where the section view goes (left/right = vertical cut, above/below = horizontal cut)'
      : 'Click on a view where the cut goes',
  cursor: () => 'crosshair',
};
