// The sketch environment's registration: active while a 2D sketch is open, its undo steps the
// sketch's own history, and the open editor takes the keys and the view's pointer before the
// shortcuts and gives the view's marking menu. The editor itself comes and goes with sketch mode.
import type { Environment } from '../../model/environment';
import { sketchUndoTarget, useStore } from '../../model/store';
import { openEditor } from './current';
import { openSketchMenu } from './menu';

export const sketchEnvironment: Environment = {
  id: 'sketch',
  active: (s) => s.mode === 'sketch',
  undoTarget: sketchUndoTarget(useStore),
  key: (e) => openEditor()?.key(e) ?? false,
  pointer: (e) => openEditor()?.pointer(e) ?? false,
  contextMenu: (x, y) => {
    const menu = openSketchMenu(x, y);
    return menu && { ...menu, title: 'Sketch' };
  },
};
