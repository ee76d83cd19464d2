// The folders of the service's machine as the page's own file dialogs walk them: one folder's
// folders and files by name, kind, size and time of last change, never their contents. Only the
// browser front end needs it (where no desktop shows the native dialogs); the call carries the
// run's token like every command.
import { invoke } from './bridge';

export interface FolderEntry {
  name: string;
  kind: 'folder' | 'file';
  /** bytes; 0 for a folder */
  size: number;
  /** time of last change, milliseconds since 1970 */
  modified: number;
}

export interface FolderListing {
  /** the folder, absolute, without "." or ".." steps */
  path: string;
  /** the folder above, or null for "/" */
  parent: string | null;
  /** the user's home folder on the service's machine */
  home: string;
  entries: FolderEntry[];
}

function isEntry(e: unknown): e is FolderEntry {
  if (typeof e !== 'object' || e === null) return false;
  const r = e as Record<string, unknown>;
  return (
    typeof r.name === 'string' &&
    (r.kind === 'folder' || r.kind === 'file') &&
    typeof r.size === 'number' &&
    typeof r.modified === 'number'
  );
}

/**
 * Lists the folder at the absolute `path`, or the home folder when none is given. Rejects with the
 * service's text for a path that is not absolute, is missing, is no folder or cannot be read.
 */
export async function listFolder(path?: string): Promise<FolderListing> {
  const answer = (await invoke('list_folder', path === undefined ? {} : { path })) as Record<string, unknown> | null;
  if (
    !answer ||
    typeof answer.path !== 'string' ||
    typeof answer.home !== 'string' ||
    !(answer.parent === null || typeof answer.parent === 'string') ||
    !Array.isArray(answer.entries) ||
    !answer.entries.every(isEntry)
  )
    throw new Error('unexpected answer of the folder listing');
  return answer as unknown as FolderListing;
}
