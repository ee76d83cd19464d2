// Paths as the page's own file dialogs read and make them: a name typed into the dialog, which may
// also be a whole path (absolute, from the home folder with "~", or relative to the folder shown),
// the extension a save adds from the chosen filter, which files a filter shows, and the order of a
// folder's entries. The service's machine is Linux: "/" separates, names are case-sensitive.
import type { FileFilter } from '../../kernel/dialogs';
import type { FolderEntry } from '../../kernel/folders';

/** "/a/b/../c/./d/" reads "/a/c/d"; never above "/". */
export function normalPath(path: string): string {
  const parts: string[] = [];
  for (const part of path.split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') parts.pop();
    else parts.push(part);
  }
  return '/' + parts.join('/');
}

/** The path of `name` in `folder`. */
export function joinPath(folder: string, name: string): string {
  return folder === '/' ? `/${name}` : `${folder}/${name}`;
}

/** The folder and the name of an absolute path ("/" has the empty name). */
export function splitPath(path: string): { folder: string; name: string } {
  const slash = path.lastIndexOf('/');
  return { folder: slash <= 0 ? '/' : path.slice(0, slash), name: path.slice(slash + 1) };
}

/**
 * The absolute path a typed text names, seen from `folder`: "/…" as it is, "~" and "~/…" from
 * `home`, anything else inside `folder`. Whether it ended in "/" (the user named a folder) is kept.
 * Null for an empty text.
 */
export function typedPath(typed: string, folder: string, home: string): { path: string; folderOnly: boolean } | null {
  const text = typed.trim();
  if (text === '') return null;
  let full: string;
  if (text.startsWith('/')) full = text;
  else if (text === '~' || text.startsWith('~/')) full = home + text.slice(1);
  else full = joinPath(folder, text);
  const folderOnly = text.endsWith('/') || text === '~' || /(^|\/)\.{1,2}$/.test(text);
  return { path: normalPath(full), folderOnly };
}

function hasExtension(name: string, ext: string): boolean {
  return name.length > ext.length + 1 && name.toLowerCase().endsWith(`.${ext.toLowerCase()}`);
}

/** Whether a file of this name shows under the filter (every file without one). */
export function matchesFilter(name: string, filter: FileFilter | undefined): boolean {
  if (!filter || filter.extensions.length === 0) return true;
  return filter.extensions.some((ext) => hasExtension(name, ext));
}

/**
 * The path a save answers for the chosen name: unchanged when it already ends in one of the
 * filter's extensions (any case), else with the filter's first extension added, as the desktop's
 * save dialog does.
 */
export function withExtension(path: string, filter: FileFilter | undefined): string {
  if (!filter || filter.extensions.length === 0 || path === '' || path.endsWith('/')) return path;
  const { name } = splitPath(path);
  if (filter.extensions.some((ext) => hasExtension(name, ext))) return path;
  return `${path}.${filter.extensions[0]}`;
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

/** Folders first, then files, each in natural name order ("part-2" before "part-10"). */
export function sortEntries(entries: readonly FolderEntry[]): FolderEntry[] {
  return [...entries].sort((a, b) =>
    a.kind !== b.kind ? (a.kind === 'folder' ? -1 : 1) : collator.compare(a.name, b.name) || (a.name < b.name ? -1 : 1),
  );
}

/** The entries a dialog shows: no hidden (dot) names, every folder, the files the filter shows. */
export function shownEntries(entries: readonly FolderEntry[], filter: FileFilter | undefined): FolderEntry[] {
  return sortEntries(
    entries.filter((e) => !e.name.startsWith('.') && (e.kind === 'folder' || matchesFilter(e.name, filter))),
  );
}

/** The steps of the path bar: "/" and each folder down to `path`, with the path each opens. */
export function pathSteps(path: string): { label: string; path: string }[] {
  const steps = [{ label: '/', path: '/' }];
  let at = '';
  for (const part of path.split('/').filter(Boolean)) {
    at += `/${part}`;
    steps.push({ label: part, path: at });
  }
  return steps;
}

/** A size as the list shows it: "812 bytes", "14.2 kB", "3.1 MB". */
export function sizeText(bytes: number): string {
  if (bytes < 1000) return `${bytes} byte${bytes === 1 ? '' : 's'}`;
  const units = ['kB', 'MB', 'GB', 'TB'];
  let value = bytes / 1000;
  let unit = 0;
  while (value >= 1000 && unit < units.length - 1) {
    value /= 1000;
    unit += 1;
  }
  return `${value < 10 ? value.toFixed(1) : Math.round(value)} ${units[unit]}`;
}
