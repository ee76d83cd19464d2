// Operations of the sketcher that the store calls: finishing the open sketch (before an
// environment without sketches opens, before a document tab is parked), cancelling it (before the
// sketch feature itself is deleted) and undo and redo inside it, which the sketcher takes itself
// so that it can solve the restored sketch. The sketcher hands them over at start-up through the
// composition root.
import type { Attach, PlaneDef } from '../types';

export interface SketchHooks {
  /** opens an existing sketch feature for editing */
  edit?: (id: string) => void;
  /** starts a new sketch on a plane, following a work plane or attached to a face when given */
  start?: (plane: PlaneDef, from: { onPlane?: string; attach?: Attach }) => void;
  finish?: () => void;
  cancel?: () => void;
  undo?: () => void;
  redo?: () => void;
  /** an operation of the open sketch editor, by the name its command table gives it */
  op?: (name: string) => void;
}

let hooks: Readonly<SketchHooks> = {};

/** Installs the sketcher's operations, replacing any installed before. */
export function installSketchHooks(next: SketchHooks): void {
  hooks = { ...next };
}

/** The installed operations. */
export function sketchHooks(): Readonly<SketchHooks> {
  return hooks;
}
