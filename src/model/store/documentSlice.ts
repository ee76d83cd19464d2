// The document slice: the feature list with its undo history, the timeline marker, the document's
// settings outside the feature list, and the document as a file (write, open, new, saved).
// Undo and redo go to an editor's own history first (the undo router), never to the part's
// while another command runs.
import { checkDocument, nameFromPath } from '../document';
import { relink } from '../relink';
import type { DocumentData, Feature } from '../types';
import { freshDocument, documentFromFile, restingWork } from './defaults';
import { DOCUMENT_HISTORY_LIMIT, record, stepBack, stepForward } from './history';
import type { Slice } from './slice';
import type { DocumentActions, StoreState } from './state';
import { clampMarker } from './timeline';
import { activeUndoTarget } from './undoRouter';

/**
 * Takes an undo or redo step where it belongs: an active editor takes it itself; otherwise the
 * answer is the part's change, or null while another command runs or the history has no step.
 */
function routeStep(s: StoreState, back: boolean): Partial<StoreState> | null {
  const editor = activeUndoTarget(s);
  if (editor) {
    if (back) editor.undo();
    else editor.redo();
    return null;
  }
  if (s.command) return null;
  const step = (back ? stepBack : stepForward)({ past: s.past, future: s.future }, s.features);
  if (!step) return null;
  // the restored list was relinked when it was committed
  return {
    features: step.present,
    past: step.history.past,
    future: step.history.future,
    dirty: true,
    selection: [],
    marker: null,
  };
}

/**
 * What `commit` changes: the list, relinked, becomes the feature list as one undo step and the
 * document is unsaved. Edits that move the marker or the selection with it add to this patch, so
 * that watchers see the whole edit in one update.
 */
export function commitPatch(s: StoreState, features: Feature[]): Partial<StoreState> {
  const h = record({ past: s.past, future: s.future }, s.features, DOCUMENT_HISTORY_LIMIT);
  return { features: relink(features), past: h.past, future: h.future, dirty: true };
}

export const documentSlice: Slice<DocumentActions> = (set, get) => ({
  commit(features) {
    set(commitPatch(get(), features));
  },

  undo() {
    const patch = routeStep(get(), true);
    if (patch) set(patch);
  },

  redo() {
    const patch = routeStep(get(), false);
    if (patch) set(patch);
  },

  setMarker(m) {
    set({ marker: clampMarker(m, get().features.length), selection: [] });
  },

  toggleBody(index) {
    const hidden = get().hiddenBodies;
    set({
      hiddenBodies: hidden.includes(index) ? hidden.filter((i) => i !== index) : [...hidden, index],
      dirty: true,
    });
  },

  showAllBodies() {
    set({ hiddenBodies: [], dirty: true });
  },

  setMotion(motion) {
    set({ motion, dirty: true });
  },

  setSheet(patch) {
    set({ sheet: { ...get().sheet, ...patch }, dirty: true });
  },

  toggleFlat() {
    set({ showFlat: !get().showFlat });
  },

  setUnits(unit) {
    if (unit !== get().units) set({ units: unit, dirty: true });
  },

  setMaterial(name) {
    if (name !== get().material) set({ material: name, dirty: true });
  },

  setAppearance(body, id) {
    const key = get().result?.bodies[body]?.key;
    const appearances = { ...get().appearances };
    if (key) {
      appearances[key] = id;
      // an entry of an older file, keyed by the body index, no longer competes
      if (key !== String(body)) delete appearances[String(body)];
    } else {
      appearances[String(body)] = id;
    }
    set({ appearances, dirty: true });
  },

  documentData(path) {
    const s = get();
    const data = {
      format: 'plovex',
      version: 1,
      // a document saved under a new path is written with the name that path gives it
      name: path ? nameFromPath(path) : s.docName,
      units: s.units,
      material: s.material,
      features: s.features,
      appearances: s.appearances,
    } as DocumentData;
    if (s.hiddenBodies.length) data.hiddenBodies = s.hiddenBodies;
    data.sheet = s.sheet;
    if (s.motion) data.motion = s.motion;
    return data;
  },

  loadDocument(data, path) {
    const error = checkDocument(data);
    if (error) {
      get().toast(`Open failed: ${error}`, 'error');
      return false;
    }
    set({ ...restingWork(), ...documentFromFile(data, path), docGen: get().docGen + 1 });
    return true;
  },

  newDocument() {
    // the sheet-metal style carries over: a user making one sheet part after another keeps it
    set({ ...restingWork(), ...freshDocument(), sheet: get().sheet, docGen: get().docGen + 1 });
  },

  markSaved(path) {
    set({ path, dirty: false, docName: nameFromPath(path) });
  },

  markClean() {
    set({ dirty: false });
  },

  setStartingUnits(units) {
    set({ units });
  },

  advanceMarker() {
    const marker = get().marker;
    if (marker !== null) set({ marker: marker + 1 });
  },

  retreatMarker() {
    const marker = get().marker;
    if (marker !== null) set({ marker: marker - 1 });
  },

  dropNewestStep(features, past, marker) {
    set({ features, past, marker });
  },

  amendNewestStep(features) {
    set({ features: relink(features), dirty: true, future: [] });
  },

  followFeatures(features) {
    set({ features, dirty: true });
  },

  moveLooks(appearances) {
    set({ appearances });
  },

  moveHiddenBodies(hiddenBodies) {
    set({ hiddenBodies });
  },
});
