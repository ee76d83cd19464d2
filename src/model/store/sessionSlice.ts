// The session slice: status-bar messages, requests to the 3D view, the environment and the
// measurement. A message's timer is not kept here: a subscriber clears each message 4 s after
// it was shown (see subscribers.ts), so the action only counts the showing.
import { sketchHooks } from './sketchHooks';
import type { Slice } from './slice';
import type { SessionActions, StoreState } from './state';

export const sessionSlice: Slice<SessionActions> = (set, get) => ({
  toast(text, level = 'info') {
    set({ message: { text, level: level === 'error' ? 'error' : 'info' }, messageSeq: get().messageSeq + 1 });
  },

  requestView(name) {
    set({ viewRequest: { name, n: (get().viewRequest?.n ?? 0) + 1 } });
  },

  setEnv(e) {
    // choosing the active environment again leaves it
    const env = e === get().env ? 'model' : e;
    const patch: Partial<StoreState> = env === 'sheet' ? { env } : { env, showFlat: false };
    // sheet metal works on the part as it is; the other environments end what runs on it
    if (env !== 'model' && env !== 'sheet') {
      if (get().mode === 'sketch') sketchHooks().finish?.();
      Object.assign(patch, { command: null, measure: null, selection: [] });
    }
    set(patch);
  },

  startMeasure() {
    const s = get();
    if (s.mode === 'sketch') {
      set({ sketchTool: s.sketchTool === 'measure' ? 'select' : 'measure' });
      return;
    }
    set({ command: null, measure: { pts: [] }, selection: [], pickingSketchPlane: false });
  },

  endMeasure() {
    set({ measure: null });
  },

  showPanel(panel) {
    set({ command: null, measure: null, panel });
  },

  clearMessage() {
    set({ message: null });
  },

  markUnsaved() {
    set({ dirty: true });
  },

  nameDocument(path, docName) {
    set({ path, docName });
  },

  addMeasurePoint(p, label, normal) {
    const pt = normal ? { p, label, normal } : { p, label };
    const pts = get().measure?.pts ?? [];
    set({ measure: { pts: pts.length >= 2 ? [pt] : [...pts, pt] } });
  },
});
