// The history of a running 3D-sketch command: the drafts before each recorded change (`hist`,
// older first) and those that undo took (`fut`, next first). It lives in the command and ends
// with it, never reaching the part's history.
import type { Command } from '../session';
import type { Feature } from '../types';
import { DRAFT_HISTORY_LIMIT, record, stepBack, stepForward, type History } from './history';

const historyOf = (cmd: Command): History<Feature> => ({ past: cmd.hist ?? [], future: cmd.fut ?? [] });

/** The command with `draft` in place of its draft, the one it replaces recorded for undo. */
export function recordDraft(cmd: Command, draft: Feature): Command {
  const h = record(historyOf(cmd), cmd.draft, DRAFT_HISTORY_LIMIT);
  return { ...cmd, draft, hist: h.past, fut: h.future };
}

/**
 * The command one draft back (or forward), or null when there is no step to take. The selected
 * point stays only while the restored draft still has a point at that index.
 */
export function stepDraft(cmd: Command, back: boolean): Command | null {
  const step = (back ? stepBack : stepForward)(historyOf(cmd), cmd.draft);
  if (!step) return null;
  const next: Command = { ...cmd, draft: step.present, hist: step.history.past, fut: step.history.future };
  const points = step.present.type === 'sketch3d' ? step.present.points.length : 0;
  if (next.sel !== undefined && !(Number.isInteger(next.sel) && next.sel >= 0 && next.sel < points)) delete next.sel;
  return next;
}
