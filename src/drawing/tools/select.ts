// Select / Move: a press on a note or a view selects it and starts its drag; a press on the bare
// paper clears the selection.
import { canvasActions } from '../canvas';
import { noteAt } from '../hit';
import { drawingEdits } from '../store';
import type { DrawingToolHandler } from './types';

export const selectTool: DrawingToolHandler = {
  tool: 'select',
  down(host, { p, screen }) {
    const note = noteAt(host.sheet, p);
    if (note) {
      drawingEdits.select(note.id);
      canvasActions.startDrag({ kind: 'note', id: note.id, start: p, orig: [note.x, note.y], screen });
      return;
    }
    const view = host.viewAt(p);
    drawingEdits.select(view?.id ?? null);
    if (view) canvasActions.startDrag({ kind: 'view', id: view.id, start: p, orig: [view.x, view.y], screen });
  },
  hint: () => 'Drag views to arrange them · Delete removes the selected item',
  cursor: () => 'default',
};
