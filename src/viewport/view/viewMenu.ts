// The marking menu of a right click in the 3D view: the active environment gives its own (or none),
// or takes the model's menu of the state and the thing under the cursor, its entries
// running registry actions and disabled while their action cannot run.
import { actionById, runAction } from '../../model/actions';
import { activeEnvironment } from '../../model/input';
import type { MenuItem, Radial } from '../../model/menu';
import { sketchHooks, useStore } from '../../model/store';
import type { Hit } from '../pick/types';
import type { OpenMenu } from '../overlays';
import { modelMenu, type MenuEntry } from './modelMenu';
import { sketchPlaneOfHit } from './sketchOn';

/** A menu entry as the marking menu draws it: disabled while its action cannot run. */
function menuItem(entry: MenuEntry): MenuItem {
  const action = actionById(entry.action);
  const ctx = { ...entry.ctx, via: 'menu' as const };
  const enabled = action?.enabled(useStore.getState(), ctx) ?? false;
  return {
    label: entry.label,
    icon: entry.icon,
    check: entry.check,
    disabled: entry.disabled || !enabled,
    run: () => {
      // "New Sketch" starts on the plane or face the menu was opened over
      const on = entry.sketchOn ? sketchPlaneOfHit(entry.sketchOn) : null;
      const start = sketchHooks().start;
      if (on && start && enabled) start(on.plane, on.on);
      else runAction(entry.action, ctx);
    },
  };
}

/**
 * The menu of a right click at a point of the host (CSS pixels from its corner) over `hit`, with
 * the kind of the last newly started command for Repeat; null where none opens. It opens at that
 * point in the window's pixels, as it is drawn over the whole window.
 */
export function viewMenuAt(
  host: HTMLElement,
  x: number,
  y: number,
  hit: Hit | null,
  lastKind: string | null,
): OpenMenu | null {
  const s = useStore.getState();
  const env = activeEnvironment(s);
  const r = host.getBoundingClientRect();
  const at = { x: x + r.left, y: y + r.top };
  // an environment that takes the view's model menu gets the one below; another opens its own, if it has one
  if (!env) return null;
  if (!env.modelMenu) {
    const m = env.contextMenu?.(at.x, at.y);
    return m ? { ...at, ...m } : null;
  }
  const m = modelMenu(s, hit, lastKind);
  const radial: Radial = {};
  for (const [slot, entry] of Object.entries(m.radial)) radial[slot as keyof Radial] = menuItem(entry!);
  return { ...at, radial, list: m.list.map(menuItem) };
}
