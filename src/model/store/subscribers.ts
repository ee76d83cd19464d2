// Effects that follow the store's state rather than live inside its actions: writing the options
// and the view settings to local storage whenever they change, and clearing a status-bar message
// 4 s after it was shown. The composition root installs them once at start-up; each install
// gives back the function that removes it.
import type { StoreApi } from 'zustand';
import { OPTIONS_KEY, VIEW_KEY, saveStored } from '../options';
import type { StoreState } from './state';

/** A status-bar message disappears this long after it was shown, unless replaced. */
export const TOAST_MS = 4000;

/** Writes the options and the view settings, each whole, whenever they change. */
export function installPersistence(store: StoreApi<StoreState>): () => void {
  return store.subscribe((s, prev) => {
    if (s.options !== prev.options) saveStored(OPTIONS_KEY, s.options);
    if (s.view !== prev.view) saveStored(VIEW_KEY, s.view);
  });
}

/**
 * Clears each shown message `ms` later if the message then has the same text, whatever its level.
 * Every showing starts its own timer and none is cancelled: a text shown again 3 s later is
 * cleared by the first timer, 1 s after the second showing.
 */
export function installToastTimer(store: StoreApi<StoreState>, ms = TOAST_MS): () => void {
  return store.subscribe((s, prev) => {
    if (s.messageSeq === prev.messageSeq || !s.message) return;
    const text = s.message.text;
    setTimeout(() => {
      if (store.getState().message?.text === text) store.getState().clearMessage();
    }, ms);
  });
}
