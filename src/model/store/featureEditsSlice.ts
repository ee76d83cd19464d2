// The feature-list edits and the selection: what the browser tree, the timeline and the file
// commands do to the part's features (delete, suppress, hide, rename, import, derive) and how a
// click changes the selection. Edits that commit go through `commitPatch`, so an edit that also
// moves the marker or the feature selection lands as one update with its undo step.
import { newId } from '../ids';
import type { Sel } from '../session';
import { isHideable, type Feature } from '../types';
import { restingWork } from './defaults';
import { commitPatch } from './documentSlice';
import { sketchHooks } from './sketchHooks';
import type { Slice } from './slice';
import type { FeatureEditActions, SketchFields, StoreState } from './state';
import { insertAt } from './timeline';

/** Two selection entries name the same thing when these fields agree. */
export function sameItem(a: Sel, b: Sel): boolean {
  return a.kind === b.kind && a.body === b.body && a.index === b.index && a.sketch === b.sketch && a.label === b.label;
}

/** The selection after one click on `item` (see `select`). */
export function selectionAfter(current: readonly Sel[], item: Sel, additive: boolean | 'add' | 'remove'): Sel[] {
  const has = current.some((s) => sameItem(s, item));
  const without = () => current.filter((s) => !sameItem(s, item));
  switch (additive) {
    case 'remove':
      return without();
    case 'add':
      return has ? [...current] : [...current, item];
    case true:
      return has ? without() : [...current, item];
    case false:
      return current.length === 1 && has ? [] : [item];
  }
}

/** The file name at the end of a path, whichever separator the path uses. */
export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}

/** The open sketch's fields at rest, for when no sketcher is there to cancel it. */
function closedSketch(): SketchFields {
  const r = restingWork();
  return {
    mode: r.mode,
    pickingSketchPlane: r.pickingSketchPlane,
    editSketchId: r.editSketchId,
    sketch: r.sketch,
    skPast: r.skPast,
    skFuture: r.skFuture,
    sketchTool: r.sketchTool,
    sketchSel: r.sketchSel,
    dof: r.dof,
    solveOk: r.solveOk,
    sketchPrompt: r.sketchPrompt,
    pendingTool: r.pendingTool,
  };
}

export const featureEditsSlice: Slice<FeatureEditActions> = (set, get) => {
  /** Commits the list with feature `id` changed by `edit`; nothing when the feature is gone. */
  function commitEdited(id: string, edit: (f: Feature) => Feature): void {
    const s = get();
    if (!s.features.some((f) => f.id === id)) return;
    set(
      commitPatch(
        s,
        s.features.map((f) => (f.id === id ? edit(f) : f)),
      ),
    );
  }

  /** Commits a new feature in front of the marker, which then moves one on. */
  function addAtMarker(feature: Feature): void {
    const s = get();
    const patch = commitPatch(s, insertAt(s.features, feature, s.marker));
    if (s.marker !== null) patch.marker = s.marker + 1;
    set(patch);
  }

  return {
    select(item, additive) {
      set({ selection: selectionAfter(get().selection, item, additive) });
    },

    clearSelection() {
      set({ selection: [] });
    },

    selectNothing() {
      set({ featureSel: null, selection: [] });
    },

    selectFeature(id) {
      set({ featureSel: id });
    },

    deleteFeature(id) {
      if (get().editSketchId === id) {
        // the sketch goes without being finished, so none of its unsaved work is committed first
        sketchHooks().cancel?.();
        if (get().editSketchId === id) set(closedSketch());
      }
      const s = get();
      const at = s.features.findIndex((f) => f.id === id);
      if (at < 0) return;
      const patch: Partial<StoreState> = commitPatch(
        s,
        s.features.filter((_, i) => i !== at),
      );
      if (s.marker !== null && at < s.marker) patch.marker = s.marker - 1;
      if (s.featureSel === id) patch.featureSel = null;
      // a command editing the feature has nothing left to edit: it ends without a commit
      if (s.command?.editId === id) Object.assign(patch, { command: null, selection: [], showOriginPlanes: false });
      set(patch);
    },

    toggleSuppress(id) {
      commitEdited(id, (f) => ({ ...f, suppressed: !f.suppressed }));
    },

    toggleHidden(id) {
      const s = get();
      const f = s.features.find((g) => g.id === id);
      if (!f || !isHideable(f)) return;
      // visibility is no step of the history and no change to save, and follows nothing
      set({ features: s.features.map((g) => (g === f ? { ...f, hidden: !f.hidden } : g)) });
    },

    renameFeature(id, name) {
      commitEdited(id, (f) => ({ ...f, name }));
    },

    addImport(path) {
      addAtMarker({ id: newId('f'), name: fileNameOf(path), type: 'import', path });
    },

    addDerive(path) {
      addAtMarker({ id: newId('f'), name: fileNameOf(path), type: 'derive', path });
    },
  };
};
