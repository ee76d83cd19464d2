// The Move command: occurrences placed freely, as far as their joints allow. A move goes to the
// root of each moved occurrence's group (the rest follows through its joints); the grounded group
// never moves.
import { useStore } from '../../model/store';
import { commitAsm, setLive } from '../history';
import { drawOverlay } from '../hooks';
import { arr } from '../joints';
import { mul } from '../mat4';
import { solve } from '../solve';
import { setTool, useAsm } from '../state';
import type { M4 } from '../types';
import { cancelTool } from './end';
import { ASM_TEXT } from './messages';

/** Starts Move on the given occurrences, or on the selected ones. */
export function startMove(ids?: readonly string[]): void {
  const s = useAsm.getState();
  if (!s.doc) return;
  const occs = ids?.length ? [...ids] : s.sel.filter((x) => x.kind === 'occ').map((x) => x.id);
  if (!occs.length) {
    useStore.getState().toast(ASM_TEXT.selectToMove, 'error');
    return;
  }
  cancelTool();
  setTool({ kind: 'move', occs, before: useAsm.getState().doc! });
  drawOverlay();
}

/**
 * Moves occurrences by M (acting in the assembly's frame) as their joints allow: live, without an
 * undo step, or as one.
 */
export function moveBy(occs: readonly string[], M: M4, live = true): void {
  const doc = useAsm.getState().doc;
  if (!doc) return;
  const { root } = solve(doc);
  const roots = new Set(occs.map((id) => root[id]).filter((k) => k !== undefined && k !== 'ground'));
  const next = {
    ...doc,
    occurrences: doc.occurrences.map((o) => (roots.has(o.id) && !o.grounded ? { ...o, T: arr(mul(M, o.T)) } : o)),
  };
  if (live) setLive(next);
  else commitAsm(next);
}
