// The design store `useStore`: the active part document with its undo history, the last rebuild
// result, the working state around the document (sketch, command, selection, messages, view
// requests, environment) and the workbench's own settings, assembled from one slice per concern.
// Every change replaces the fields it touches with new values and never edits a list or record
// in place, so watchers tell a change by identity (the rebuild client rebuilds when `features`,
// the draft or `marker` changes). Nothing here runs at import beyond reading the stored settings:
// hooks, undo targets and subscribers are installed by the composition root.
import { create } from 'zustand';
import { documentFields, freshDocument, restingWork } from './defaults';
import { commandSlice } from './commandSlice';
import { documentSlice } from './documentSlice';
import { fileSlice } from './fileSlice';
import { hostedSlice } from './hostedSlice';
import { featureEditsSlice } from './featureEditsSlice';
import { resultSlice } from './resultSlice';
import { sessionSlice } from './sessionSlice';
import { initialSettings, settingsSlice } from './settingsSlice';
import { sketchHooks } from './sketchHooks';
import { formHooks } from './formHooks';
import { sketchSlice } from './sketchSlice';
import { sketchPlaneSlice } from './sketchPlaneSlice';
import type { DocumentFields, StoreState } from './state';

export const useStore = create<StoreState>()((...a) => ({
  ...freshDocument(),
  ...restingWork(),
  rebuilding: false,
  message: null,
  messageSeq: 0,
  docGen: 0,
  viewRequest: null,
  ...initialSettings(),
  ...documentSlice(...a),
  ...resultSlice(...a),
  ...sketchSlice(...a),
  ...featureEditsSlice(...a),
  ...commandSlice(...a),
  ...sketchPlaneSlice(...a),
  ...fileSlice(...a),
  ...sessionSlice(...a),
  ...settingsSlice(...a),
  ...hostedSlice(...a),
}));

/**
 * The active document's fields for its tab to keep, after finishing an open sketch so that the
 * sketch's work is part of what is kept. The caller then makes another document active.
 */
export function parkDocument(): DocumentFields {
  if (useStore.getState().mode === 'sketch') sketchHooks().finish?.();
  if (useStore.getState().env === 'form') formHooks.finish?.();
  return documentFields(useStore.getState());
}

/** Makes a parked document the active one, with the working state at rest. */
export function restoreDocument(fields: DocumentFields): void {
  // Object.assign rather than a spread: V8 spreads these records some twenty times slower, and
  // this runs on every tab switch
  useStore.setState(Object.assign(restingWork(), documentFields(fields), { docGen: useStore.getState().docGen + 1 }));
}

export type * from './state';
export { freshDocument, restingWork, documentFields, documentFromFile, DOCUMENT_KEYS } from './defaults';
export {
  type History,
  type HistoryStep,
  type HistoryCounts,
  historyCounts,
  DOCUMENT_HISTORY_LIMIT,
  SKETCH_HISTORY_LIMIT,
  DRAFT_HISTORY_LIMIT,
  record,
  stepBack,
  stepForward,
} from './history';
export { recordDraft, stepDraft } from './draftHistory';
export {
  registerUndoTarget,
  undoTargetNames,
  activeUndoTarget,
  activeHistory,
  watchHistories,
  type UndoTarget,
  type ActiveHistory,
} from './undoRouter';
export { sketchUndoTarget, draftUndoTarget } from './editorUndo';
export { installSketchHooks, sketchHooks, type SketchHooks } from './sketchHooks';
export { installFileOperations, type FileOperations } from './fileSlice';
export { installPersistence, installToastTimer, TOAST_MS } from './subscribers';
export { activeFeatures, insertAt, clampMarker } from './timeline';
export { effectiveFeatures, missingPick } from './effective';
export { formHooks, type FormHooks } from './formHooks';
export { SOLID_TYPES, PICK_OF, COMMAND_KINDS, HEM_PRESET, PICK_ON_BASE, PROFILE_TYPES } from '../commands';
export { sameItem } from './featureEditsSlice';

// The helpers the rest of the workbench uses together with the store.
export { newId, nextName } from '../ids';
export { relink, followModel } from '../relink';
export {
  normalize,
  planeFrom3,
  planeFromFace,
  offsetPlane,
  anglePlane,
  hingeError,
  axisFromRefs,
  planeTo2,
} from '../planes';
export { customBackground, VISUAL_STYLES, BACKGROUNDS } from '../options';
export { massOf, MATERIALS, DEFAULT_MATERIAL } from '../materials';
export { ORIGIN_PLANES, emptySketch } from '../types';
