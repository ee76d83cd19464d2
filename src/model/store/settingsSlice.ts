// The settings slice: the application options, the view and render settings and the state of
// panels and dialogs, none of which belongs to a document. Options and view settings are read
// from local storage when the store is made; writing them back is a subscriber's job
// (subscribers.ts), so an action only changes the state.
import { DEFAULT_RENDER, OPTIONS_KEY, VIEW_KEY, loadStored, readOptions, readView } from '../options';
import type { Slice } from './slice';
import type { SettingsActions, SettingsFields } from './state';

/** The settings at start-up: stored options and view settings over their defaults. */
export function initialSettings(): SettingsFields {
  return {
    render: { ...DEFAULT_RENDER },
    view: readView(loadStored(VIEW_KEY)),
    options: readOptions(loadStored(OPTIONS_KEY)),
    dialog: null,
    panel: 'props',
    navMode: null,
    analysis: null,
    sectionOffset: 0,
    rendererInfo: '',
    bodyPoses: [],
  };
}

/** `record` with `patch` laid over it; a field patched to no value disappears. */
function merged<T extends object>(record: T, patch: Partial<T>): T {
  const out = { ...record, ...patch };
  for (const k of Object.keys(patch) as (keyof T)[]) if (patch[k] === undefined) delete out[k];
  return out;
}

export const settingsSlice: Slice<SettingsActions> = (set, get) => ({
  setOptions(patch) {
    set({ options: merged(get().options, patch) });
  },

  setView(patch) {
    set({ view: merged(get().view, patch) });
  },

  setRender(patch) {
    set({ render: { ...get().render, ...patch } });
  },

  setDialog(dialog) {
    set({ dialog });
  },

  setPanel(panel) {
    set({ panel });
  },

  setAnalysis(analysis) {
    set({ analysis });
  },

  setSectionOffset(sectionOffset) {
    set({ sectionOffset });
  },

  setRendererInfo(rendererInfo) {
    set({ rendererInfo });
  },

  setNavMode(navMode) {
    set({ navMode });
  },

  setBodyPoses(bodyPoses) {
    set({ bodyPoses });
  },
});
