// Pure parts of starting a command: what a default draft is made from, and the working state a
// started command leaves (its command record, no selection, no sketch-plane choice or
// measurement, the origin planes shown only for the kinds that pick them).
import { showsOriginPlanes, type DraftContext } from '../commands';
import type { Command } from '../session';
import type { StoreState } from './state';
import { activeFeatures } from './timeline';

/** The context of a new command's default draft: the active features and the current selection. */
export function draftContext(s: StoreState): DraftContext {
  return { features: activeFeatures(s), selection: s.selection, result: s.result, sheet: s.sheet };
}

/** What the store becomes when `command` starts, replacing a running one without confirming it. */
export function startedPatch(s: StoreState, command: Command): Partial<StoreState> {
  const patch: Partial<StoreState> = {
    command,
    selection: [],
    measure: null,
    pickingSketchPlane: false,
    showOriginPlanes: showsOriginPlanes(command.kind),
  };
  // the prompt to choose a sketch plane goes with the choice
  if (s.pickingSketchPlane) patch.message = null;
  return patch;
}
