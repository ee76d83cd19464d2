// What the marking menu of the 3D view holds in the model, from the state and the thing under the
// cursor: Repeat of the last started command to the north; OK and Cancel while something runs;
// else the sketch, Extrude, Hole, Fillet, Measure and a context entry round the compass; and the
// list of body, view and undo entries. Entries run registry actions, so the menu, the ribbon and
// the shortcuts do one and the same thing.
import type { ActionContext } from '../../model/actions';
import type { StoreState } from '../../model/store/state';
import type { IconName } from '../../model/actions';
import type { Hit } from '../pick/types';

/** One entry as data: its label, the action it runs (with its context) and how it looks. */
export interface MenuEntry {
  label: string;
  action: string;
  ctx?: ActionContext;
  icon?: IconName;
  check?: boolean;
  disabled?: boolean;
  /** starts a sketch on the hit plane or face, as a click on it while choosing a plane would */
  sketchOn?: Hit;
}

export type MenuSlot = 'n' | 'ne' | 'e' | 'se' | 'sw' | 'w' | 'nw';

export interface ModelMenu {
  title: 'Model';
  radial: Partial<Record<MenuSlot, MenuEntry>>;
  list: MenuEntry[];
}

type MenuState = Pick<StoreState, 'command' | 'pickingSketchPlane' | 'measure' | 'hiddenBodies' | 'showOriginPlanes'>;

/** "Repeat Extrude" for the kind "extrude". */
export function repeatLabel(kind: string): string {
  return `Repeat ${kind.charAt(0).toUpperCase()}${kind.slice(1)}`;
}

function planarUnder(hit: Hit | null): boolean {
  return !!hit && (hit.kind === 'plane' || (hit.kind === 'face' && hit.label === 'plane'));
}

/** The model's marking menu for a right click on `hit` (or on nothing). */
export function modelMenu(s: MenuState, hit: Hit | null, lastKind: string | null): ModelMenu {
  const radial: ModelMenu['radial'] = {};
  if (lastKind) radial.n = { label: repeatLabel(lastKind), action: lastKind, icon: 'refresh' };

  const running = s.command !== null || s.pickingSketchPlane || s.measure !== null;
  if (running) {
    radial.e = { label: 'OK', action: 'command.ok', icon: 'check', disabled: s.command === null };
    radial.w = s.measure
      ? { label: 'Cancel', action: 'measure.done', icon: 'x' }
      : { label: 'Cancel', action: 'command.cancel', icon: 'x' };
  } else {
    radial.w = planarUnder(hit)
      ? { label: 'New Sketch', action: 'menu.newSketch', icon: 'sketch', sketchOn: hit! }
      : { label: 'Start 2D Sketch', action: 'sketch', icon: 'sketch' };
    radial.e = { label: 'Extrude', action: 'extrude', icon: 'extrude' };
    radial.ne = { label: 'Hole', action: 'hole', icon: 'hole' };
    radial.nw = { label: 'Fillet', action: 'fillet', icon: 'fillet' };
    radial.se = { label: 'Measure', action: 'inspect.measure', icon: 'measure' };
    if (hit?.kind === 'region' && hit.sketch) {
      radial.sw = { label: 'Edit Sketch', action: 'menu.editSketch', ctx: { feature: hit.sketch }, icon: 'sketch' };
    } else if (hit?.kind === 'face' && hit.body !== undefined) {
      radial.sw = { label: 'Hide Body', action: 'body.hide', ctx: { body: hit.body }, icon: 'eyeOff' };
    } else {
      radial.sw = { label: 'Home View', action: 'view.home', icon: 'home' };
    }
  }

  const list: MenuEntry[] = [];
  const body = hit && (hit.kind === 'face' || hit.kind === 'edge') ? hit.body : undefined;
  if (body !== undefined && s.command === null) {
    list.push({ label: `Move body ${body + 1}`, action: 'body.move', ctx: { body }, icon: 'move' });
    list.push({ label: `Hide body ${body + 1}`, action: 'body.hide', ctx: { body }, icon: 'eyeOff' });
  }
  if (s.hiddenBodies.length > 0) {
    list.push({ label: `Show all bodies (${s.hiddenBodies.length} hidden)`, action: 'body.showAll', icon: 'eye' });
  }
  list.push(
    { label: 'Home View (F6)', action: 'view.home', icon: 'home' },
    { label: 'Zoom All', action: 'view.zoomAll', icon: 'fit' },
    { label: 'Show Origin Planes', action: 'menu.originPlanes', check: s.showOriginPlanes },
    { label: 'Undo', action: 'edit.undo', icon: 'undo' },
  );
  return { title: 'Model', radial, list };
}
