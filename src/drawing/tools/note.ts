// Text: a press opens the note field there; the field adds the note when Enter is pressed.
import { canvasActions } from '../canvas';
import type { DrawingToolHandler } from './types';

export const noteTool: DrawingToolHandler = {
  tool: 'note',
  down(_host, { p }) {
    canvasActions.openNote(p);
    return 'keepFocus';
  },
  hint: () => 'Click to place a note',
  cursor: () => 'crosshair',
};
