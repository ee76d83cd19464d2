// Every change of the 3D sketch constraint panel goes through here: the draft is solved under the
// new constraints, and only a solvable set replaces the draft's points and constraints (one step
// of the 3D sketch's draft history). A set that cannot hold changes nothing.
import { useStore } from '../../model/store';
import type { C3, Sketch3dFeature, V3 } from '../../model/types';
import { solve3d } from '../solve3d';

export const CONFLICT_MESSAGE = 'That constraint conflicts with the others';

/** The running 3D-sketch command's draft, or null. */
export function sketch3dDraft(s = useStore.getState()): Sketch3dFeature | null {
  const cmd = s.command;
  return cmd?.kind === 'sketch3d' && cmd.draft.type === 'sketch3d' ? cmd.draft : null;
}

/**
 * Solves the draft under `constraints` (from `points`, else the draft's own) and keeps the result.
 * The points in `held` (one just moved in the view) stay exactly where they were put.
 */
export function applySketch3d(constraints: C3[], points?: V3[], held: number[] = []): boolean {
  const s = useStore.getState();
  const draft = sketch3dDraft(s);
  if (!s.command || !draft) return false;
  const solved = solve3d(points ?? draft.points, constraints, held);
  if (!solved.ok) {
    s.toast(CONFLICT_MESSAGE, 'error');
    return false;
  }
  const next: Sketch3dFeature = { ...draft, points: solved.points, constraints };
  s.recordDraftStep(next);
  return true;
}
