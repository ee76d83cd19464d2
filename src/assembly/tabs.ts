// The assembly's share of a document tab: parked when the tab is left, restored when it comes
// back, and a new empty assembly for "Assembly Design". A part tab parks nothing and restores an
// idle store.
import { useStore } from '../model/store';
import { cancelAsmTool } from './history';
import { drawOverlay } from './hooks';
import { checkSources } from './links';
import { ensureResults, refresh, replaceAssembly } from './refresh';
import { resetAsm, setAnimating, useAsm, type AsmState } from './state';

/** What a tab keeps of its assembly. */
export type AsmSnap = Pick<AsmState, 'doc' | 'editing' | 'past' | 'future' | 'results' | 'status' | 'outdated'>;

/** Stops what runs and gives the tab's assembly to keep; null for a part. */
export function snapAsm(): AsmSnap | null {
  const s = useAsm.getState();
  if (s.animating) setAnimating(false);
  cancelAsmTool();
  if (!s.doc) return null;
  const { doc, editing, past, future, results, status, outdated } = useAsm.getState();
  return { doc, editing, past, future, results, status, outdated };
}

/** Makes a kept assembly the open one (null: no assembly). */
export function restoreAsm(snap: AsmSnap | null): void {
  replaceAssembly();
  resetAsm(snap ?? {});
  setTimeout(drawOverlay, 0);
  if (!snap) return;
  // a rebuild the tab was waiting for when it was left was dropped: ask for it again
  void ensureResults();
  setTimeout(() => void checkSources(), 300);
}

/** An empty assembly in the current tab. */
export function initAssembly(): void {
  replaceAssembly();
  resetAsm({ doc: { components: [], occurrences: [], joints: [] } });
  useStore.getState().clearResult();
  refresh();
}

export const isAsm = (): boolean => useAsm.getState().doc !== null;
export const asmTop = (): boolean => {
  const s = useAsm.getState();
  return s.doc !== null && s.editing === null;
};
