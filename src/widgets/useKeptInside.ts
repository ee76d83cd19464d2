// Keeps a menu that is open on screen inside the window: after each layout it measures where the
// menu landed (without the shift it gave before) and what it hangs from, and shifts it by CSS
// `translate` to where `keepInside` puts it. The shift stands apart from the menu's own placing
// (its left and top, its transform), so every menu keeps positioning itself as before.
import { useLayoutEffect, type DependencyList, type RefObject } from 'react';
import { keepInside, type Box, type KeepOptions } from './keepInside';

function boxOf(r: DOMRect): Box {
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

/**
 * Keeps the element in `menu` inside the window. `anchor` gives what the menu hangs from (a
 * button's element, or the pointer's position); `room` a box other than the window to stay in.
 */
export function useKeptInside(
  menu: RefObject<HTMLElement | null>,
  deps: DependencyList,
  options: {
    anchor?: RefObject<HTMLElement | null> | { x: number; y: number };
    room?: () => Box;
    tooBig?: KeepOptions['tooBig'];
    margin?: number;
  } = {},
): void {
  useLayoutEffect(() => {
    const el = menu.current;
    if (!el) return;
    el.style.translate = '';
    const r = boxOf(el.getBoundingClientRect());
    const room = options.room?.() ?? { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    const a = options.anchor;
    const anchorBox =
      a && 'current' in a
        ? a.current
          ? boxOf(a.current.getBoundingClientRect())
          : undefined
        : a
          ? { left: a.x, top: a.y, width: 0, height: 0 }
          : undefined;
    const shift = (b: Box): Box => ({ ...b, left: b.left - room.left, top: b.top - room.top });
    const to = keepInside(shift(r), room, {
      anchor: anchorBox && shift(anchorBox),
      margin: options.margin,
      tooBig: options.tooBig,
    });
    const dx = to.left + room.left - r.left;
    const dy = to.top + room.top - r.top;
    if (dx !== 0 || dy !== 0) el.style.translate = `${dx}px ${dy}px`;
    // the options are read afresh at each layout; the caller's deps say when to look again
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
}
