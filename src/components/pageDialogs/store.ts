// The page's own dialogs as requests waiting for the user: each call of `pageDialogs` adds one and
// resolves once the user answers it. Only the oldest shows; the next appears when it is answered,
// as native dialogs asked one after the other would. The answers are those of the native dialogs:
// a path, a list of paths with `multiple`, null when cancelled, true or false for a question.
import { create } from 'zustand';
import type { AskOptions, OpenOptions, PageDialogs, SaveOptions } from '../../kernel/dialogs';

export type PageDialogRequest =
  | { id: number; kind: 'open'; options: OpenOptions; settle: (answer: string | string[] | null) => void }
  | { id: number; kind: 'save'; options: SaveOptions; settle: (answer: string | null) => void }
  | { id: number; kind: 'ask'; message: string; options: AskOptions; settle: (answer: boolean) => void };

interface PageDialogState {
  waiting: readonly PageDialogRequest[];
}

export const usePageDialogs = create<PageDialogState>()(() => ({ waiting: [] }));

let nextId = 1;

function add<T>(make: (id: number, settle: (answer: T) => void) => PageDialogRequest): Promise<T> {
  return new Promise<T>((resolve) => {
    const id = nextId++;
    const request = make(id, (answer) => {
      usePageDialogs.setState((s) => ({ waiting: s.waiting.filter((r) => r.id !== id) }));
      resolve(answer);
    });
    usePageDialogs.setState((s) => ({ waiting: [...s.waiting, request] }));
  });
}

/** The dialog showing now: the oldest request. */
export function selectShowing(s: PageDialogState): PageDialogRequest | undefined {
  return s.waiting[0];
}

/** The page's dialogs, for `installPageDialogs`. */
export const pageDialogs: PageDialogs = {
  open: (options) => add((id, settle) => ({ id, kind: 'open', options, settle })),
  save: (options) => add((id, settle) => ({ id, kind: 'save', options, settle })),
  ask: (message, options) => add((id, settle) => ({ id, kind: 'ask', message, options, settle })),
};
