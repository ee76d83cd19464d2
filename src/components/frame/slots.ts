// The frame's places that environments may take (the browser and its title, the panel, the right
// column, the tool card, the view's card, its hint line, the timeline): the frame draws the screen
// of the first registered environment whose slot shows in the state, and its own screen where none
// does. In its layered places (a section of the browser, over the view) it draws the screen of
// every environment whose slot shows. It names no environment.
import { createElement, Fragment, useCallback, useRef, useSyncExternalStore, type FC, type ReactNode } from 'react';
import type { FrameLayer, FramePlace, FrameSlot } from '../../model/environment';
import { frameLayer, frameSlot, watchFrameSlots } from '../../model/input';
import { useStore } from '../../model/store';

/**
 * Calls back on every change of the design store and of what the environments' places and tabs
 * follow in their own stores; gives back what stops it.
 */
export function followFrame(changed: () => void): () => void {
  const stopStore = useStore.subscribe(changed);
  const stopSlots = watchFrameSlots(changed);
  return () => {
    stopSlots();
    stopStore();
  };
}

/** The slot that takes the place now, or null; follows the design store and the environments' own. */
export function useFrameSlot(place: FramePlace): FrameSlot | null {
  const snapshot = useCallback(() => frameSlot(place, useStore.getState()), [place]);
  return useSyncExternalStore(followFrame, snapshot);
}

/** Draws the place: the environment's screen (nothing, for a slot without one) or the frame's own. */
export function FramePlaceView({ place, own }: { place: FramePlace; own: () => ReactNode }): ReactNode {
  const slot = useFrameSlot(place);
  if (!slot) return own();
  return slot.screen ? createElement(slot.screen as FC) : null;
}

/** The slots drawn in a layered place now, in order; follows the design store and the environments' own. */
export function useFrameLayer(layer: FrameLayer): readonly FrameSlot[] {
  // the same list while the same slots show, so that the snapshot stays put between changes
  const last = useRef<readonly FrameSlot[]>([]);
  const snapshot = useCallback(() => {
    const now = frameLayer(layer, useStore.getState());
    const before = last.current;
    if (now.length !== before.length || now.some((slot, i) => slot !== before[i])) last.current = now;
    return last.current;
  }, [layer]);
  return useSyncExternalStore(followFrame, snapshot);
}

/** Each slot's key among its layer's screens, so that a screen keeps its state while others come and go. */
const slotKeys = new WeakMap<FrameSlot, number>();
let keysGiven = 0;

function slotKey(slot: FrameSlot): number {
  let key = slotKeys.get(slot);
  if (key === undefined) slotKeys.set(slot, (key = keysGiven++));
  return key;
}

/** Draws a layered place: the screen of every environment whose slot shows there, in their order. */
export function FrameLayerView({ layer }: { layer: FrameLayer }): ReactNode {
  const slots = useFrameLayer(layer);
  return createElement(
    Fragment,
    null,
    ...slots.map((slot) => (slot.screen ? createElement(slot.screen as FC, { key: slotKey(slot) }) : null)),
  );
}
