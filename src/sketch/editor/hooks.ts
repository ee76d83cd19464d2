// The sketcher's operations as the store calls them, handed over by the composition root.
import type { SketchHooks } from '../../model/store';
import { cancelSketch, editSketch, finishSketch, startSketch, stepOpenSketch } from './session';
import { openEditor } from './current';

export const sketchHooks: SketchHooks = {
  edit: editSketch,
  start: startSketch,
  finish: finishSketch,
  cancel: cancelSketch,
  undo: () => stepOpenSketch(true),
  redo: () => stepOpenSketch(false),
  op: (name) => openEditor()?.op(name),
};
