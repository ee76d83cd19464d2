// What every row of the command dialog shares: handing a change of the draft to the store, the
// running command's pick mode, and the number of bodies the body lists offer.
import { useStore } from '../../model/store';
import type { PickMode } from '../../model/session';
import type { Feature } from '../../model/types';

/** Puts a change of the running command's draft into the store; the preview follows it. */
export function up(patch: Partial<Feature>): void {
  useStore.getState().updateDraft(patch);
}

export function setPick(mode: PickMode): void {
  useStore.getState().setPick(mode);
}

export function usePick(): PickMode {
  return useStore((s) => s.command?.pick ?? 'none');
}

/**
 * The bodies before the running command, which a preview that splits or joins bodies does not
 * change; the last result's bodies when those are not kept.
 */
export function useBodyCount(): number {
  return useStore((s) => s.baseMeshes?.length ?? s.result?.bodies.length ?? 0);
}

/** "1 curve", "2 curves"; `plural` when adding an s does not make the word. */
export function counted(n: number, word: string, plural = `${word}s`): string {
  return `${n} ${n === 1 ? word : plural}`;
}
