// The undo targets of the editors that the store knows: the open sketch and the draft of a
// running 3D-sketch command. The composition root registers them with the undo router, the
// sketch first; while either is active the part's history is left alone.
import type { StoreApi } from 'zustand';
import { sketchHooks } from './sketchHooks';
import type { StoreState } from './state';
import type { UndoTarget } from './undoRouter';

/**
 * Undo inside the open sketch: the sketcher's own step when it installed one (it re-solves the
 * restored sketch), else a plain step along the sketch's history.
 */
export function sketchUndoTarget(store: StoreApi<StoreState>): UndoTarget {
  return {
    name: 'sketch',
    active: (s) => s.mode === 'sketch',
    undo: () => {
      const own = sketchHooks().undo;
      if (own) own();
      else store.getState().stepSketch(true);
    },
    redo: () => {
      const own = sketchHooks().redo;
      if (own) own();
      else store.getState().stepSketch(false);
    },
    counts: (s) => ({ past: s.skPast.length, future: s.skFuture.length }),
  };
}

/** Undo inside a running 3D-sketch command: its drafts, and nothing when it has no step. */
export function draftUndoTarget(store: StoreApi<StoreState>): UndoTarget {
  const step = (back: boolean) => store.getState().stepCommandDraft(back);
  return {
    name: 'sketch3dDraft',
    active: (s) => s.command?.draft.type === 'sketch3d',
    undo: () => step(true),
    redo: () => step(false),
    counts: (s) => ({ past: s.command?.hist?.length ?? 0, future: s.command?.fut?.length ?? 0 }),
  };
}
