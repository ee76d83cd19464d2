// Where undo and redo go, and what they offer. Editors that keep their own history (the sketch
// editor, a running 3D-sketch command, the environments) register a target; the first registered
// target that is active takes the step and answers the step counts that the top bar and the edit
// actions show, and only when none is does the store step the part's history. Targets are
// registered at start-up by the composition root, in priority order; nothing registers itself.
import type { HistoryCounts } from './history';
import type { StoreState } from './state';

export interface UndoTarget {
  /** names the target; registering a name again replaces that target in its place */
  name: string;
  /** the target takes undo and redo in this state */
  active(state: StoreState): boolean;
  undo(): void;
  redo(): void;
  /** the steps its history offers each way while it is active */
  counts(state: StoreState): HistoryCounts;
  /**
   * Calls back whenever its counts may have changed outside the design store (the environment's
   * own store); gives back what stops it. A target whose history lives in the design store needs
   * none.
   */
  watch?(changed: () => void): () => void;
}

/** The history undo and redo step through now, by the name of its target, with its counts. */
export interface ActiveHistory extends HistoryCounts {
  /** the active target's name, or "part" for the part's feature list */
  name: string;
}

let targets: readonly UndoTarget[] = [];
/** those told when the list of targets changes (the watchers of every target's counts) */
const listChanged = new Set<() => void>();

/** Adds a target behind those registered before it; gives the function that removes it. */
export function registerUndoTarget(target: UndoTarget): () => void {
  const at = targets.findIndex((t) => t.name === target.name);
  targets = at < 0 ? [...targets, target] : targets.map((t, i) => (i === at ? target : t));
  listChanged.forEach((f) => f());
  return () => {
    targets = targets.filter((t) => t !== target);
    listChanged.forEach((f) => f());
  };
}

/** The names of the registered targets, in priority order. */
export function undoTargetNames(): string[] {
  return targets.map((t) => t.name);
}

/** The target that takes undo and redo in this state, or null for the part's history. */
export function activeUndoTarget(state: StoreState): UndoTarget | null {
  return targets.find((t) => t.active(state)) ?? null;
}

/** The active history: the active target's, else the part's feature list. */
export function activeHistory(state: StoreState): ActiveHistory {
  const target = activeUndoTarget(state);
  if (target) return { name: target.name, ...target.counts(state) };
  return { name: 'part', past: state.past.length, future: state.future.length };
}

/**
 * Calls back whenever a registered target's counts may have changed outside the design store, or
 * the targets themselves change; gives back what stops it. Changes of the design store are the
 * caller's to follow.
 */
export function watchHistories(changed: () => void): () => void {
  let stops: (() => void)[] = [];
  const follow = () => {
    stops.forEach((stop) => stop());
    stops = targets.flatMap((t) => (t.watch ? [t.watch(changed)] : []));
  };
  const onList = () => {
    follow();
    changed();
  };
  follow();
  listChanged.add(onList);
  return () => {
    listChanged.delete(onList);
    stops.forEach((stop) => stop());
  };
}
