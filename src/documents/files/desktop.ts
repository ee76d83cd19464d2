// What every file operation shares: the check that the desktop program hosts the workbench, the
// filters of the native file dialogs, and how a failure reads in the status bar.
import { hasKernel } from '../../kernel/api';
import type { FileFilter } from '../../kernel/dialogs';
import type { EnvironmentFileKind } from '../../model/environment';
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

const PART_FILTER: FileFilter = { name: 'Plovex Part', extensions: ['plovex'] };
const INVENTOR_EXTENSIONS = ['ipt', 'iam', 'IPT', 'IAM'];

/**
 * The filters of Open's dialog: every file it takes (a part, each kind the environments open as
 * documents of their own, an Inventor file), then the part's and each kind's own.
 */
export function openFilters(kinds: readonly EnvironmentFileKind[]): FileFilter[] {
  const every: FileFilter = {
    name: `${[PART_FILTER.name, ...kinds.map((k) => k.name)].join(', ')} or Inventor file`,
    extensions: [...PART_FILTER.extensions, ...kinds.flatMap((k) => k.filter.extensions), ...INVENTOR_EXTENSIONS],
  };
  return [every, PART_FILTER, ...kinds.map((k) => ({ name: k.filter.name, extensions: [...k.filter.extensions] }))];
}

export const SAVE_PART_FILTERS: readonly FileFilter[] = [PART_FILTER];

/** A failure of a service command or a dialog reads as the text it carries. */
export function commandError(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

/** The file name of a path: the text after the last "/" or "\". */
export function fileName(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1);
}
