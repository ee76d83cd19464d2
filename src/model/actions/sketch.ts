// Actions of the open 2D sketch: its tools (with their letters, which mean something else in the
// model), the sketch editor's operations on the selection, the snap switches, the sketch's
// marking menu and finishing the sketch. Tools and operations reach the open sketch editor
// through the store (`setSketchTool`, `sketchOp`); the snaps and the view work on its settings.
import type { StoreState } from '../store';
import type { SketchTool } from '../session';
import type { IconName } from './icons';
import { always, call, info, type UserAction } from './types';

const inSketch = (s: StoreState) => s.mode === 'sketch';

/** [tool, label, icon, letter]: the ribbon's sketch tab in its order. */
const TOOLS: readonly (readonly [SketchTool, string, IconName, string?])[] = [
  ['line', 'Line', 'line', 'L'],
  ['circle', 'Center Point Circle', 'circle', 'C'],
  ['circleTangent', 'Tangent Circle', 'circle'],
  ['ellipse', 'Ellipse', 'ellipse'],
  ['arc', 'Three Point Arc', 'arc', 'A'],
  ['arcTangent', 'Tangent Arc', 'arc'],
  ['arcCenter', 'Center Point Arc', 'arcCenter'],
  ['rect', 'Two Point Rectangle', 'rect', 'R'],
  ['rect3', 'Three Point Rectangle', 'rect'],
  ['rectCenter', 'Two Point Center Rectangle', 'rectCenter'],
  ['slot', 'Slot', 'slot'],
  ['spline', 'Spline', 'spline'],
  ['point', 'Point', 'point', 'P'],
  ['sketchFillet', 'Fillet', 'sketchFillet'],
  ['sketchChamfer', 'Chamfer', 'chamfer'],
  ['text', 'Text', 'text', 'T'],
  ['project', 'Project Geometry', 'project'],
  ['move', 'Move', 'move', 'M'],
  ['copy', 'Copy', 'copy'],
  ['rotate', 'Rotate', 'rotate'],
  ['trim', 'Trim', 'trim', 'X'],
  ['extend', 'Extend', 'extend'],
  ['split', 'Split', 'split'],
  ['scale', 'Scale', 'scale'],
  ['stretch', 'Stretch', 'stretch'],
  ['offset', 'Offset', 'offset', 'O'],
  ['skPatternRect', 'Rectangular', 'skPatternRect'],
  ['skPatternCirc', 'Circular', 'skPatternCirc'],
  ['skMirror', 'Mirror', 'skMirror'],
  ['dimension', 'Dimension', 'dimension', 'D'],
  ['driven', 'Driven Dim.', 'driven'],
  ['coincident', 'Coincident', 'coincident'],
  ['collinear', 'Collinear', 'collinear'],
  ['concentric', 'Concentric', 'concentric'],
  ['fix', 'Fix', 'fix'],
  ['parallel', 'Parallel', 'parallel'],
  ['perpendicular', 'Perpendicular', 'perpendicular'],
  ['horizontal', 'Horizontal', 'horizontal'],
  ['vertical', 'Vertical', 'vertical'],
  ['tangent', 'Tangent', 'tangent'],
  ['smooth', 'Smooth (G2)', 'smooth'],
  ['symmetric', 'Symmetric', 'symmetric'],
  ['equal', 'Equal', 'equal'],
  ['midpoint', 'Midpoint', 'midpoint'],
];

function toolAction([tool, label, icon, letter]: (typeof TOOLS)[number]): UserAction {
  const active = (s: StoreState) => inSketch(s) && s.sketchTool === tool;
  const action: UserAction = {
    id: `sketch.${tool}`,
    label,
    icon,
    enabled: always,
    active,
    perform: () => ({ calls: [call('setSketchTool', tool)] }),
  };
  return letter ? { ...action, keys: [letter], scope: 'sketch' } : action;
}

/** An operation of the open sketch editor, run through the store by name. */
function editorOp(
  id: string,
  label: string,
  icon: IconName,
  extra: Partial<Pick<UserAction, 'enabled' | 'keys' | 'scope'>> = {},
): UserAction {
  return {
    id: `sketch.${id}`,
    label,
    icon,
    enabled: inSketch,
    ...extra,
    perform: () => ({ calls: [call('sketchOp', id)] }),
  } as UserAction;
}

/** Finishing the open sketch. */
function finishAction(id: string, label: string): UserAction {
  return {
    id: `sketch.${id}`,
    label,
    icon: 'exit',
    enabled: inSketch,
    perform: () => ({ calls: [call('finishSketch')] }),
  };
}

type SnapFlag = keyof StoreState['options']['snap'];

const SNAP_ICON: Record<SnapFlag, IconName> = {
  ortho: 'ortho',
  grid: 'grid',
  endpoint: 'point',
  mid: 'midpoint',
  int: 'trim',
  quad: 'circle',
  align: 'horizontal',
};

/** A snap switch; from its shortcut, when it has one, it says what it switched. */
function snapSwitch(id: string, label: string, key: string | null, flag: SnapFlag, said = label): UserAction {
  const action: UserAction = {
    id: `sketch.${id}`,
    label,
    icon: SNAP_ICON[flag],
    enabled: always,
    active: (s) => s.options.snap[flag],
    perform: (s, ctx) => {
      const on = !s.options.snap[flag];
      return {
        calls: [call('setOptions', { snap: { ...s.options.snap, [flag]: on } })],
        ...(ctx.via === 'key' ? info(`${said} ${on ? 'on' : 'off'}`) : {}),
      };
    },
  };
  return key ? { ...action, keys: [key], scope: 'sketch' } : action;
}

/** End point, midpoint and intersection snaps on: the object snaps count as on. */
const objectSnapsOn = (s: StoreState) => s.options.snap.endpoint && s.options.snap.mid && s.options.snap.int;

export const SKETCH_ACTIONS: readonly UserAction[] = [
  ...TOOLS.map(toolAction),
  editorOp('autoConstrain', 'Auto Constrain', 'autoConstrain'),
  editorOp('drive', 'Drive', 'drive'),
  editorOp('toggleConstruction', 'Construction', 'construction'),
  editorOp('toggleCenterline', 'Centerline', 'centerline'),
  editorOp('toggleCenterPoint', 'Center Point', 'centerPoint'),
  editorOp('deleteConstraints', 'Delete Constraints', 'trash'),
  {
    id: 'sketch.showConstraints',
    label: 'Show Constraints',
    icon: 'showConstraints',
    enabled: always,
    active: (s) => s.options.showConstraints,
    perform: (s) => ({ calls: [call('setOptions', { showConstraints: !s.options.showConstraints })] }),
  },
  editorOp('delete', 'Delete', 'trash', { keys: ['Delete', 'Backspace'], scope: 'sketch' }),
  editorOp('ok', 'OK', 'check'),
  // the editor knows whether a shape, picks or a value box are under way; the marking menu shows
  // Cancel disabled when nothing is and the tool is Select
  editorOp('cancel', 'Cancel', 'x'),
  editorOp('moveCopy', 'Move / Copy', 'move'),
  editorOp('editDimension', 'Edit Dimension', 'dimension'),
  editorOp('driveDimension', 'Drive Dimension', 'drive'),
  editorOp('dimAligned', 'Aligned', 'dimension'),
  editorOp('dimHorizontal', 'Horiz.', 'horizontal'),
  editorOp('dimVertical', 'Vert.', 'vertical'),
  snapSwitch('ortho', 'Ortho', 'F8', 'ortho', 'Ortho'),
  snapSwitch('gridSnap', 'Snap to Grid', 'F9', 'grid', 'Grid snap'),
  // one switch per object snap, for the status bar's snap strip
  snapSwitch('snapEndpoint', 'Endpoint Snap', null, 'endpoint'),
  snapSwitch('snapMid', 'Midpoint Snap', null, 'mid'),
  snapSwitch('snapInt', 'Intersection Snap', null, 'int'),
  snapSwitch('snapQuad', 'Quadrant Snap', null, 'quad'),
  snapSwitch('snapAlign', 'Alignment Guides', null, 'align'),
  {
    id: 'sketch.objectSnaps',
    label: 'Object Snaps',
    icon: 'point',
    enabled: always,
    active: objectSnapsOn,
    perform: (s) => {
      const on = !objectSnapsOn(s);
      return { calls: [call('setOptions', { snap: { ...s.options.snap, endpoint: on, mid: on, int: on, quad: on } })] };
    },
  },
  {
    id: 'sketch.lookAt',
    label: 'Look At Sketch',
    icon: 'lookAt',
    enabled: inSketch,
    perform: () => ({ calls: [call('requestView', 'sketch')] }),
  },
  // a finished sketch that existed before and changed becomes one step of the part's history
  finishAction('finish', 'Finish Sketch'),
  finishAction('finish2d', 'Finish 2D Sketch'),
];
