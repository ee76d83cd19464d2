// The frame's places that environments may take (the browser, the panel, the right column, the
// view's card, the timeline, the overlay over the 3D view): the frame draws the screen of the first registered environment whose
// slot shows in the state, and its own screen where none does. It names no environment.
import { createElement, useCallback, useSyncExternalStore, type FC, type ReactNode } from 'react';
import type { FramePlace, FrameSlot } from '../../model/environment';
import { frameSlot, watchFrameSlots } from '../../model/input';
import { useStore } from '../../model/store';

function subscribe(changed: () => void): () => void {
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
  return useSyncExternalStore(subscribe, snapshot);
}

/** Draws the place: the environment's screen (nothing, for a slot without one) or the frame's own. */
export function FramePlaceView({ place, own }: { place: FramePlace; own: () => ReactNode }): ReactNode {
  const slot = useFrameSlot(place);
  if (!slot) return own();
  return slot.screen ? createElement(slot.screen as FC) : null;
}
