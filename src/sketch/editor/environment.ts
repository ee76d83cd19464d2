// The sketch environment's registration: active while a 2D sketch is open, its undo steps the
// sketch's own history, and the open editor takes the keys and the view's pointer before the
// shortcuts, gives the view's marking menu and frames Zoom All round the sketch. Its scene layer
// makes the editor and disposes of it with sketch mode. The open sketch's status card takes the
// properties' place in the right column, and its drive panel, while a dimension is driven, lies
// over the 3D view; it adds the 3D sketch's constraints to the command dialog's rows, solves the
// sketches the drive panel poses and gives the view's banner while open.
import type { Environment, RibbonTab } from '../../model/environment';
import { placeAfter } from '../../widgets/ribbon';
import { panelsBody } from '../../widgets/Panel';
import { SKETCH } from '../ui/sketchTab';
import { sketchUndoTarget, useStore } from '../../model/store';
import type { Scene } from '../../viewport/Scene';
import { SketchStatusCard } from '../ui/SketchStatusCard';
import { Sketch3dConstraints } from '../ui3d/Sketch3dConstraints';
import { solve } from '../solver';
import { sketchBanner } from './banner';
import { SketchDrivePanel } from '../ui/SketchDrivePanel';
import { openEditor } from './current';
import { openSketchMenu } from './menu';
import { sketchViewLayer } from './viewLayer';
import { zoomAllInSketch } from './zoomAll';

const SKETCH_TAB: RibbonTab = { id: 'sketch', label: 'Sketch', contextual: true, body: panelsBody(() => SKETCH) };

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
  // its tab after sheet metal's or the part's, where they show
  ribbon: {
    tabs: (below, s) => (s.mode === 'sketch' ? placeAfter(below, ['sheet', 'model'], SKETCH_TAB) : below),
    home: (s) => (s.mode === 'sketch' ? 'sketch' : null),
    keepsUserTab: true,
  },
  // the status card while a sketch is open; the drive panel draws itself only while a dimension is driven
  frame: {
    properties: { shows: (s) => s.mode === 'sketch' && !!s.sketch, screen: SketchStatusCard },
    overlay: { shows: () => true, screen: SketchDrivePanel },
  },
  commandRows: { sketch3d: Sketch3dConstraints },
  solveSketch: (sketch) => {
    const solved = solve(sketch);
    return solved.ok ? solved.sketch : null;
  },
  banner: sketchBanner,
};
