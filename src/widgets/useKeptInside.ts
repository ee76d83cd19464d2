// Keeps a menu that is open on screen inside the window: after each layout it measures where the
// menu landed (without the shift it gave before) and what it hangs from, and shifts it by CSS
// `translate` to where `keepInside` puts it. The shift stands apart from the menu's own placing
// (its left and top, its transform), so every menu keeps positioning itself as before.
import { useLayoutEffect, type DependencyList, type RefObject } from 'react';
import { keepInside, type Box, type KeepOptions } from './keepInside';

export interface KeptOptions {
  /** what the menu hangs from: a button's element, or the pointer's position */
  anchor?: RefObject<HTMLElement | null> | { x: number; y: number };
  /** a box other than the window to stay in */
  room?: () => Box;
  tooBig?: KeepOptions['tooBig'];
  margin?: number;
}

function boxOf(r: DOMRect): Box {
  return { left: r.left, top: r.top, width: r.width, height: r.height };
}

function anchorBox(a: KeptOptions['anchor']): Box | undefined {
  if (!a) return undefined;
  if ('current' in a) return a.current ? boxOf(a.current.getBoundingClientRect()) : undefined;
  return { left: a.x, top: a.y, width: 0, height: 0 };
}

/** Shifts the element, as laid out now, to where it lies inside the room. */
function shiftInside(el: HTMLElement, options: KeptOptions): void {
  el.style.translate = '';
  const r = boxOf(el.getBoundingClientRect());
  const room = options.room?.() ?? { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
  const local = (b: Box): Box => ({ ...b, left: b.left - room.left, top: b.top - room.top });
  const anchor = anchorBox(options.anchor);
  const to = keepInside(local(r), room, {
    anchor: anchor && local(anchor),
    margin: options.margin,
    tooBig: options.tooBig,
  });
  const dx = to.left + room.left - r.left;
  const dy = to.top + room.top - r.top;
  if (dx !== 0 || dy !== 0) el.style.translate = `${dx}px ${dy}px`;
}

/** Keeps the element in `menu` inside the window, looked at again whenever `deps` change. */
export function useKeptInside(
  menu: RefObject<HTMLElement | null>,
  deps: DependencyList,
  options: KeptOptions = {},
): void {
  useLayoutEffect(() => {
    if (menu.current) shiftInside(menu.current, options);
    // the options are read afresh at each layout; the caller's deps say when to look again
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
}
