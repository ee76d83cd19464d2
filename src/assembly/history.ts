// The assembly's own undo history: every change of the document is one step (at most 81 states
// kept), a live change (a drag, a preview) none. Each change is solved and recomposed at once.
import { record, stepBack, stepForward, useStore } from '../model/store';
import { liveCommand, withoutLiveChanges } from './commands/beside';
import { cancelTool } from './commands/end';
import { refresh } from './refresh';
import { ASM_HISTORY_LIMIT, setDoc, setHistory, useAsm } from './state';
import type { AsmDoc } from './types';

/**
 * Replaces the document as one undo step; `before` is the state the step returns to. While a
 * command changes the document live, the step returns to where the command started, and the
 * command's Cancel keeps the change.
 */
export function commitAsm(next: AsmDoc, before?: AsmDoc): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  const command = before ? null : liveCommand(s.tool);
  const { past, future } = record(
    { past: s.past, future: s.future },
    before ?? command?.before ?? s.doc,
    ASM_HISTORY_LIMIT,
  );
  if (command) {
    const kept = withoutLiveChanges(next, s.doc, command.before, command.editId);
    setHistory(next, past, future, { tool: { ...command, before: kept } });
  } else {
    setHistory(next, past, future);
  }
  useStore.getState().markUnsaved();
  refresh();
}

/** Replaces the document without an undo step and without marking it changed. */
export function setLive(next: AsmDoc): void {
  if (!useAsm.getState().doc) return;
  setDoc(next);
  refresh();
}

/**
 * Cancels the running assembly command, if any, and stops the animation: the document returns to
 * where the command found it, so an undo, a redo or a parked tab never takes a command's live
 * changes (or lose a joint being edited, which is out of the document meanwhile).
 */
export function cancelAsmTool(): void {
  cancelTool();
}

/**
 * One step back or forward: a running command is cancelled first (so the step never takes its
 * live changes), the selection is cleared and the document marked changed.
 */
function stepAsm(back: boolean): void {
  const s = useAsm.getState();
  if (!s.doc || !(back ? s.past : s.future).length) return;
  cancelAsmTool();
  const now = useAsm.getState();
  if (!now.doc) return;
  const taken = (back ? stepBack : stepForward)({ past: now.past, future: now.future }, now.doc);
  if (!taken) return;
  setHistory(taken.present, taken.history.past, taken.history.future, { sel: [] });
  useStore.getState().markUnsaved();
  refresh();
}

export function undoAsm(): void {
  stepAsm(true);
}

export function redoAsm(): void {
  stepAsm(false);
}
