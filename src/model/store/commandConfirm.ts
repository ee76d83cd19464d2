// What OK does with the running command, as a pure decision: refuse with a message (a missing
// pick, the draft's failure in the last rebuild, a draft its kind cannot accept), move a 3D sketch
// from adding points to moving them, or land the draft in the feature list as one undo step.
import { confirmError } from '../commands';
import type { Command } from '../session';
import type { Feature } from '../types';
import { commitPatch } from './documentSlice';
import { missingPick } from './effective';
import type { StoreState } from './state';
import { insertAt } from './timeline';

export type Confirmation = { refused: string } | { patch: Partial<StoreState> };

/** Why the draft cannot be confirmed now, or null. */
export function refusalOf(s: StoreState, draft: Feature): string | null {
  const missing = missingPick(draft);
  if (missing) return missing;
  const status = s.result?.features.find((f) => f.id === draft.id);
  if (status && !status.ok) return status.error || 'Feature failed';
  return confirmError(draft);
}

/** The store after OK on the running command `cmd`. */
export function confirmation(s: StoreState, cmd: Command): Confirmation {
  const refused = refusalOf(s, cmd.draft);
  if (refused) return { refused };
  const draft = cmd.draft;
  if (draft.type === 'sketch3d' && cmd.pick === 'point3d' && draft.points.length >= 2) {
    const { sel: _cleared, ...rest } = cmd;
    return { patch: { command: { ...rest, pick: 'edit3d' } } };
  }
  const ended: Partial<StoreState> = { command: null, selection: [], showOriginPlanes: false };
  if (cmd.editId !== undefined) {
    const at = s.features.findIndex((f) => f.id === cmd.editId);
    // the edited feature has left the list: there is nothing to put the draft in place of
    if (at < 0) return { patch: ended };
    const features = s.features.map((f, i) => (i === at ? draft : f));
    return { patch: { ...commitPatch(s, features), ...ended } };
  }
  const patch = { ...commitPatch(s, insertAt(s.features, draft, s.marker)), ...ended };
  if (s.marker !== null) patch.marker = s.marker + 1;
  return { patch };
}
