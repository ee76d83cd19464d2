// The one undo history of the workbench, for every editor that keeps one: a bounded list of past
// states, oldest first, and the states that undo took, the next one first. The functions are pure:
// they hand back a new history and the state to show, and the caller stores both where its editor
// keeps them (the part in `past`/`future`, the open sketch in `skPast`/`skFuture`, a 3D-sketch
// draft in `hist`/`fut`, and the mesh, drawing, form and assembly environments in their own
// stores, each with the limit it keeps).

export interface History<T> {
  /** older states, oldest first */
  past: T[];
  /** states that undo took, the next one first */
  future: T[];
}

/** The steps a history offers each way. */
export interface HistoryCounts {
  past: number;
  future: number;
}

export const historyCounts = (h: History<unknown>): HistoryCounts => ({
  past: h.past.length,
  future: h.future.length,
});

/** One step along a history: the history after it and the state it restores. */
export interface HistoryStep<T> {
  history: History<T>;
  present: T;
}

/** The part's history keeps this many feature lists. */
export const DOCUMENT_HISTORY_LIMIT = 100;
/** The open sketch's history keeps this many sketches. */
export const SKETCH_HISTORY_LIMIT = 200;
/** A running 3D-sketch command keeps this many drafts. */
export const DRAFT_HISTORY_LIMIT = 200;

/**
 * The history after a change away from `present`: `present` joins the past, which keeps at most
 * `limit` entries (the oldest fall out first), and the redo list is emptied.
 */
export function record<T>(h: History<T>, present: T, limit: number): History<T> {
  const keep = Math.max(0, limit - 1);
  return { past: [...h.past.slice(Math.max(0, h.past.length - keep)), present], future: [] };
}

/** One step back from `present`, or null when the past is empty. */
export function stepBack<T>(h: History<T>, present: T): HistoryStep<T> | null {
  if (h.past.length === 0) return null;
  return {
    history: { past: h.past.slice(0, -1), future: [present, ...h.future] },
    present: h.past[h.past.length - 1],
  };
}

/**
 * One step forward from `present`, or null when nothing was undone. The past is not trimmed:
 * redo only gives back what undo took, so it stays within the limit that recording kept.
 */
export function stepForward<T>(h: History<T>, present: T): HistoryStep<T> | null {
  if (h.future.length === 0) return null;
  return {
    history: { past: [...h.past, present], future: h.future.slice(1) },
    present: h.future[0],
  };
}
