// The native dialogs: choosing a file to open, a path to save to, and a yes/no question.
//
// They travel the command bridge's road as POST <base>/dialog/<open|save|ask>: the desktop program
// shows its own dialogs; the browser front end answers from the desktop when one is reachable, or
// from answers preset by a test script. Where the browser front end has neither, the page draws
// the dialogs itself (the composition root installs them) and they give the same answers, so no
// caller knows the difference. Without a bridge every dialog fails.
import { invoke, request, servedByBrowserFrontEnd } from './bridge';

/** A file-type filter: its label and its extensions without the dot ("plovex", "step"). */
export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenOptions {
  title?: string;
  /** The first filter is preselected. */
  filters?: FileFilter[];
  /** Let the user choose several files; the answer is then a list. */
  multiple?: boolean;
}

export interface SaveOptions {
  title?: string;
  /** The proposed file name, or a path whose folder the dialog opens. */
  defaultPath?: string;
  /** The first filter is preselected; its first extension is added to a name typed without one. */
  filters?: FileFilter[];
}

export type AskKind = 'info' | 'warning' | 'error';

export interface AskOptions {
  title?: string;
  kind?: AskKind;
  /** Labels of the two buttons ("Yes" and "No" when not given). */
  okLabel?: string;
  cancelLabel?: string;
}

/** The dialogs the page draws itself, answering as the native ones do. */
export interface PageDialogs {
  open(options: OpenOptions): Promise<string | string[] | null>;
  save(options: SaveOptions): Promise<string | null>;
  ask(message: string, options: AskOptions): Promise<boolean>;
}

let pageDialogs: PageDialogs | null = null;
/** The service's answer whether it shows the dialogs, asked once per page. */
let serviceShows: Promise<boolean> | undefined;

/** Installs the page's own dialogs (null takes them away). */
export function installPageDialogs(dialogs: PageDialogs | null): void {
  pageDialogs = dialogs;
  serviceShows = undefined;
}

/**
 * The page's dialogs when the page has to draw them: served by the browser front end, which says
 * that neither a desktop nor preset answers are there. A failed question leaves the dialogs to the
 * service (whose answer then carries the error) and is asked again next time.
 */
async function drawnByPage(): Promise<PageDialogs | null> {
  const dialogs = pageDialogs;
  if (!dialogs || !servedByBrowserFrontEnd()) return null;
  serviceShows ??= invoke('native_dialogs').then(
    (answer) => answer !== false,
    () => {
      serviceShows = undefined;
      return true;
    },
  );
  return (await serviceShows) ? null : dialogs;
}

/** The chosen path, the chosen paths with `multiple`, or null when the user cancelled. */
export async function open(options: OpenOptions = {}): Promise<string | string[] | null> {
  const page = await drawnByPage();
  if (page) return page.open(options);
  const answer = await request('/dialog/open', options);
  if (answer === null || typeof answer === 'string') return answer;
  if (Array.isArray(answer) && answer.every((p) => typeof p === 'string')) return answer as string[];
  throw new Error('unexpected answer of the open dialog');
}

/** The path to write (the filter's extension added when none was typed), or null when cancelled. */
export async function save(options: SaveOptions = {}): Promise<string | null> {
  const page = await drawnByPage();
  if (page) return page.save(options);
  const answer = await request('/dialog/save', options);
  if (answer === null || typeof answer === 'string') return answer;
  throw new Error('unexpected answer of the save dialog');
}

/** True when the user chose the first ("yes") button. */
export async function ask(message: string, options: AskOptions = {}): Promise<boolean> {
  const page = await drawnByPage();
  if (page) return page.ask(message, options);
  const answer = await request('/dialog/ask', { message, ...options });
  if (typeof answer === 'boolean') return answer;
  throw new Error('unexpected answer of the question');
}
