// The sketch's marking menu: what a right click in an open sketch offers. OK and Cancel east and
// west, Finish 2D Sketch and Dimension to the south-east and north-east, the last tool again to the
// north, and the selection's entries (or Line and Circle without one) to the west; with a single
// dimension selected, editing and driving it. The list holds the sketch switches and the view.
// Every entry runs a registry action, so the menu, the ribbon and the keys do the same thing.
import type { MenuItem, Radial, Slot } from '../../model/menu';
import { actionById, runAction, type IconName } from '../../model/actions';
import type { SketchTool } from '../../model/session';
import { useStore, type StoreState } from '../../model/store';
import type { ContextInfo } from './core';
import { openEditor } from './current';
import { toolLabel } from './toolLabel';

export { toolLabel };

export const NEED_SELECTION = 'Select sketch geometry first';

/** One entry as data. */
export interface SketchMenuEntry {
  label: string;
  action: string;
  icon?: IconName;
  check?: boolean;
  disabled?: boolean;
  /** says "Select sketch geometry first" instead of running without a selection */
  needsSel?: boolean;
}

export interface SketchMenu {
  radial: Partial<Record<Slot, SketchMenuEntry>>;
  list: SketchMenuEntry[];
}

type MenuState = Pick<StoreState, 'sketchTool' | 'options'>;

/** The menu for a right click that found `at`; `lastTool` is the last tool other than Select. */
export function sketchMenu(s: MenuState, at: ContextInfo, lastTool: SketchTool | null): SketchMenu {
  const radial: SketchMenu['radial'] = {
    e: { label: 'OK', action: 'sketch.ok', icon: 'check' },
    w: { label: 'Cancel', action: 'sketch.cancel', icon: 'x', disabled: !at.busy && s.sketchTool === 'select' },
    se: { label: 'Finish 2D Sketch', action: 'sketch.finish2d', icon: 'exit' },
    ne: { label: 'Dimension', action: 'sketch.dimension', icon: 'dimension' },
  };
  if (lastTool) radial.n = { label: `Repeat ${toolLabel(lastTool)}`, action: `sketch.${lastTool}`, icon: 'refresh' };
  if (at.hasSel) {
    radial.nw = { label: 'Delete', action: 'sketch.delete', icon: 'trash' };
    radial.sw = { label: 'Move / Copy', action: 'sketch.moveCopy', icon: 'move' };
  } else {
    radial.nw = { label: 'Line', action: 'sketch.line', icon: 'line' };
    radial.sw = { label: 'Circle', action: 'sketch.circle', icon: 'circle' };
  }
  if (at.dim) {
    radial.n = { label: 'Edit Dimension', action: 'sketch.editDimension', icon: 'dimension' };
    radial.sw = { label: 'Drive Dimension', action: 'sketch.driveDimension', icon: 'drive' };
  }
  const snap = s.options.snap;
  const list: SketchMenuEntry[] = [
    { label: 'Construction', action: 'sketch.toggleConstruction', icon: 'construction', needsSel: true },
    { label: 'Centerline', action: 'sketch.toggleCenterline', icon: 'centerline', needsSel: true },
    { label: 'Delete Constraints', action: 'sketch.deleteConstraints', icon: 'trash', needsSel: true },
    { label: 'Fix', action: 'sketch.fix', icon: 'fix' },
    { label: 'Project Geometry', action: 'sketch.project', icon: 'project' },
    { label: '-', action: '' },
    { label: 'Ortho (F8)', action: 'sketch.ortho', check: snap.ortho },
    { label: 'Snap to Grid (F9)', action: 'sketch.gridSnap', check: snap.grid },
    { label: 'Object Snaps', action: 'sketch.objectSnaps', check: snap.endpoint && snap.mid && snap.int },
    { label: '-', action: '' },
    { label: 'Look At Sketch', action: 'sketch.lookAt', icon: 'lookAt' },
    { label: 'Zoom All', action: 'view.zoomAll', icon: 'fit' },
    { label: 'Finish 2D Sketch', action: 'sketch.finish2d', icon: 'exit' },
  ];
  return { radial, list };
}

/** An entry as the marking menu draws it; it runs its action from the menu when chosen. */
export function menuItemOf(entry: SketchMenuEntry, hasSel: boolean): MenuItem {
  const ctx = { via: 'menu' as const };
  const action = entry.action ? actionById(entry.action) : undefined;
  const enabled = action?.enabled(useStore.getState(), ctx) ?? false;
  return {
    label: entry.label,
    ...(entry.icon ? { icon: entry.icon } : {}),
    ...(entry.check !== undefined ? { check: entry.check } : {}),
    disabled: entry.label !== '-' && (entry.disabled || !enabled),
    run: () => {
      if (entry.needsSel && !hasSel) useStore.getState().toast(NEED_SELECTION);
      else runAction(entry.action, ctx);
    },
  };
}

/** The menu's items ready for the marking menu. */
export function sketchMenuItems(menu: SketchMenu, hasSel: boolean): { radial: Radial; list: MenuItem[] } {
  const radial: Radial = {};
  for (const [slot, entry] of Object.entries(menu.radial)) radial[slot as Slot] = menuItemOf(entry, hasSel);
  return { radial, list: menu.list.map((e) => menuItemOf(e, hasSel)) };
}

let lastTool: SketchTool | null = null;

/** Remembers the last tool other than Select chosen in the view, for Repeat. */
export function noteTool(tool: SketchTool): void {
  if (tool !== 'select') lastTool = tool;
}

export function lastChosenTool(): SketchTool | null {
  return lastTool;
}

/** The marking menu of the open sketch for a right click at a client position, or null without one. */
export function openSketchMenu(clientX: number, clientY: number): { radial: Radial; list: MenuItem[] } | null {
  const editor = openEditor();
  if (!editor) return null;
  const at = editor.contextAt(clientX, clientY);
  return sketchMenuItems(sketchMenu(useStore.getState(), at, lastTool), at.hasSel);
}
