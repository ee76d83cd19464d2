// What an open menu or dialog shares: a press anywhere outside it closes it, and while it is open
// it is offered the keys before the environments and the shortcuts (through the input router).
import { useEffect, useRef, type RefObject } from 'react';
import { openOverlay } from '../model/input';

export interface OutsideClickOptions {
  /** presses on these elements (the menu's own toggle button) do not count as outside */
  keep?: (target: Element) => boolean;
  /** listen from the next turn on, when the press that opened the menu is still under way */
  fromNextTurn?: boolean;
  /** whether to listen now (a menu that stays mounted while closed listens only while open) */
  active?: boolean;
}

/**
 * Calls `onOutside` at every press outside the element while the component is mounted (and
 * `active`).
 */
export function useOutsideClick(
  ref: RefObject<HTMLElement | null>,
  onOutside: () => void,
  { keep, fromNextTurn = false, active = true }: OutsideClickOptions = {},
): void {
  const latest = useRef({ onOutside, keep });
  useEffect(() => {
    latest.current = { onOutside, keep };
  });
  useEffect(() => {
    if (!active) return;
    const press = (e: PointerEvent) => {
      const target = e.target as Element;
      if (ref.current?.contains(target) || latest.current.keep?.(target)) return;
      latest.current.onOutside();
    };
    if (!fromNextTurn) {
      window.addEventListener('pointerdown', press, true);
      return () => window.removeEventListener('pointerdown', press, true);
    }
    const timer = window.setTimeout(() => window.addEventListener('pointerdown', press, true), 0);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('pointerdown', press, true);
    };
  }, [ref, fromNextTurn, active]);
}

/**
 * Offers key presses to `take` while the component is mounted (and `active`: a menu that stays
 * mounted while closed takes keys only while open); it answers whether it took one. A modal
 * dialog `holdsKeys`: the keys it does not take reach its own controls and nothing behind it.
 */
export function useOverlayKeys(take: (e: KeyboardEvent) => boolean, active = true, holdsKeys = false): void {
  const latest = useRef(take);
  useEffect(() => {
    latest.current = take;
  });
  useEffect(
    () => (active ? openOverlay({ key: (e) => latest.current(e), holdsKeys }) : undefined),
    [active, holdsKeys],
  );
}
