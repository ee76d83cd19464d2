// Where undo and redo go. Editors that keep their own history (the sketch editor, a running
// 3D-sketch command) register a target; the first registered target that is active takes the
// step, and only when none is does the store step the part's history. Targets are registered at
// start-up by the composition root, in priority order; nothing registers itself.
import type { StoreState } from './state';

export interface UndoTarget {
  /** names the target; registering a name again replaces that target in its place */
  name: string;
  /** the target takes undo and redo in this state */
  active(state: StoreState): boolean;
  undo(): void;
  redo(): void;
}

let targets: readonly UndoTarget[] = [];

/** Adds a target behind those registered before it; gives the function that removes it. */
export function registerUndoTarget(target: UndoTarget): () => void {
  const at = targets.findIndex((t) => t.name === target.name);
  targets = at < 0 ? [...targets, target] : targets.map((t, i) => (i === at ? target : t));
  return () => {
    targets = targets.filter((t) => t !== target);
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
