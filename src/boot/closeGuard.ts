// The workbench's answer when the user closes the main window: the desktop program calls
// window.plovexMayClose() and closes only on true. With unsaved documents the user is asked first.
// In a browser (the browser front end) the page may also be left or reloaded: with unsaved
// documents the browser asks first (`beforeunload`). The desktop program's window is closed only
// through its own question, so its page gets no such listener.
import { ask } from '../kernel/dialogs';

/** Names of the open documents with unsaved changes. */
export type UnsavedDocuments = () => string[];

// Nothing counts as unsaved until the composition root installs a source: the active document
// now, every document tab once the workbench keeps them.
let unsavedDocuments: UnsavedDocuments = () => [];

/** Installs the source of unsaved document names. */
export function setUnsavedDocuments(source: UnsavedDocuments): void {
  unsavedDocuments = source;
}

export function closeQuestion(names: string[]): string {
  const verb = names.length === 1 ? 'has' : 'have';
  return `${names.join(', ')} ${verb} unsaved changes.\n\nClose Plovex and lose them?`;
}

/** True when the window may close: nothing is unsaved, or the user agreed to lose it. */
export async function mayClose(question: typeof ask = ask): Promise<boolean> {
  const names = unsavedDocuments();
  if (names.length === 0) return true;
  return question(closeQuestion(names), {
    title: 'Plovex',
    kind: 'warning',
    okLabel: 'Close without saving',
    cancelLabel: 'Cancel',
  });
}

declare global {
  interface Window {
    plovexMayClose?: () => Promise<boolean>;
  }
}

/** Asks the browser to confirm leaving the page while anything is unsaved. */
export function guardLeaving(e: BeforeUnloadEvent): void {
  if (unsavedDocuments().length === 0) return;
  e.preventDefault();
  // older browsers ask only when a return value is set
  e.returnValue = '';
}

export function installCloseGuard(win: Window = window): void {
  win.plovexMayClose = () => mayClose();
  if (win.location.protocol !== 'plovex:') win.addEventListener('beforeunload', guardLeaving);
}
