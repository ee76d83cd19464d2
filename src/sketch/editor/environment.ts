// The sketch environment's registration: active while a 2D sketch is open, its undo steps the
// sketch's own history, and the open editor takes the keys and the view's pointer before the
// shortcuts, gives the view's marking menu and frames Zoom All round the sketch. Its scene layer
// makes the editor and disposes of it with sketch mode. Its drive panel, while a dimension is
// driven, lies over the 3D view.
import type { Environment } from '../../model/environment';
import { sketchUndoTarget, useStore } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import { SketchDrivePanel } from '../ui/SketchDrivePanel';
import { openEditor } from './current';
import { openSketchMenu } from './menu';
import { sketchViewLayer } from './viewLayer';
import { zoomAllInSketch } from './zoomAll';

export const sketchEnvironment: Environment<Scene> = {
  id: 'sketch',
  active: (s) => s.mode === 'sketch',
  undoTarget: sketchUndoTarget(useStore),
  // its shortcuts after a running command's, with the view's
  shortcuts: { others: 'shared', after: 'command' },
  key: (e) => openEditor()?.key(e) ?? false,
  pointer: (e) => openEditor()?.pointer(e) ?? false,
  viewRequest: (scene, name) => {
    const editor = openEditor();
    if (name !== 'fit' || !editor) return false;
    zoomAllInSketch(scene, editor);
    return true;
  },
  contextMenu: (x, y) => {
    const menu = openSketchMenu(x, y);
    return menu && { ...menu, title: 'Sketch' };
  },
  sceneLayer: sketchViewLayer,
  // the panel draws itself only while a dimension is driven
  frame: { overlay: { shows: () => true, screen: SketchDrivePanel } },
};
