// The running command's own edits: its draft changed field by field (a 3D sketch's changes go into
// the command's draft history), its pick mode, and leaving it without a commit. Starting and
// confirming a command live with the commands themselves.
import type { Feature } from '../types';
import { recordDraft } from './draftHistory';
import type { Slice } from './slice';
import type { CommandActions, StoreState } from './state';

/** The draft with the patch's fields put in whole (one level deep). */
export function patchedDraft(draft: Feature, patch: Partial<Feature>): Feature {
  return { ...draft, ...patch } as Feature;
}

export const commandSlice: Slice<CommandActions> = (set, get) => ({
  updateDraft(patch, record = true) {
    const cmd = get().command;
    if (!cmd) return;
    const draft = patchedDraft(cmd.draft, patch);
    set({ command: record && cmd.draft.type === 'sketch3d' ? recordDraft(cmd, draft) : { ...cmd, draft } });
  },

  setPick(mode) {
    const cmd = get().command;
    if (cmd) set({ command: { ...cmd, pick: mode } });
  },

  cancelCommand() {
    const s = get();
    const patch: Partial<StoreState> = {
      command: null,
      selection: [],
      showOriginPlanes: false,
      pickingSketchPlane: false,
    };
    // the prompt of the plane choice goes with it
    if (s.pickingSketchPlane) patch.message = null;
    set(patch);
  },
});
