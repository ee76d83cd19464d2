// The assembly's own undo history: every change of the document is one step (at most 81 states
// kept), a live change (a drag, a preview) none. Each change is solved and recomposed at once.
import { useStore } from '../model/store';
import { liveCommand, withoutLiveChanges } from './commands/beside';
import { cancelTool } from './commands/end';
import { refresh } from './refresh';
import { ASM_HISTORY_LIMIT, useAsm } from './state';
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
  const past = [...s.past.slice(-(ASM_HISTORY_LIMIT - 1)), before ?? command?.before ?? s.doc];
  if (command) {
    const kept = withoutLiveChanges(next, s.doc, command.before, command.editId);
    useAsm.setState({ doc: next, past, future: [], tool: { ...command, before: kept } });
  } else {
    useAsm.setState({ doc: next, past, future: [] });
  }
  useStore.getState().markUnsaved();
  refresh();
}

/** Replaces the document without an undo step and without marking it changed. */
export function setLive(next: AsmDoc): void {
  if (!useAsm.getState().doc) return;
  useAsm.setState({ doc: next });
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

export function undoAsm(): void {
  const s = useAsm.getState();
  if (!s.doc || !s.past.length) return;
  cancelAsmTool();
  const now = useAsm.getState();
  if (!now.doc || !now.past.length) return;
  const prev = now.past[now.past.length - 1];
  useAsm.setState({ doc: prev, past: now.past.slice(0, -1), future: [now.doc, ...now.future], sel: [] });
  useStore.getState().markUnsaved();
  refresh();
}

export function redoAsm(): void {
  const s = useAsm.getState();
  if (!s.doc || !s.future.length) return;
  cancelAsmTool();
  const now = useAsm.getState();
  if (!now.doc || !now.future.length) return;
  const [next, ...rest] = now.future;
  useAsm.setState({ doc: next, past: [...now.past, now.doc], future: rest, sel: [] });
  useStore.getState().markUnsaved();
  refresh();
}
