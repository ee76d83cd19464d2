// What every file operation shares: the check that the desktop program hosts the workbench, the
// filters of the native file dialogs, and how a failure reads in the status bar.
import { hasKernel } from '../../kernel/api';
import type { FileFilter } from '../../kernel/dialogs';
import { useStore } from '../../model/store';

/** The command that starts the desktop program from a development checkout. */
export const DESKTOP_COMMAND = 'make run';

export const DESKTOP_NEEDED = `File access needs the desktop app (${DESKTOP_COMMAND})`;

/** True when files can be reached; otherwise says why not and answers false. */
export function desktopCheck(): boolean {
  if (hasKernel()) return true;
  useStore.getState().toast(DESKTOP_NEEDED, 'error');
  return false;
}

export const OPEN_FILTERS: readonly FileFilter[] = [
  { name: 'Plovex Part, Assembly or Inventor file', extensions: ['plovex', 'plovasm', 'ipt', 'iam', 'IPT', 'IAM'] },
  { name: 'Plovex Part', extensions: ['plovex'] },
  { name: 'Plovex Assembly', extensions: ['plovasm'] },
];

export const SAVE_PART_FILTERS: readonly FileFilter[] = [{ name: 'Plovex Part', extensions: ['plovex'] }];

/** A failure of a service command or a dialog reads as the text it carries. */
export function commandError(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/** The file name of a path: the text after the last "/" or "\". */
export function fileName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}
