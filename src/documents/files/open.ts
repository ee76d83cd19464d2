// Opening files: a design file into a tab of its own, an Inventor file through its STEP
// conversion as a new part that imports it. Reading takes a while, and meanwhile the user may
// switch, close or edit tabs, so the tab that takes the file is chosen before anything is awaited
// and the file lands only there, never in whatever document happens to be active when it arrives.
import { loadText } from '../../kernel/api';
import { open } from '../../kernel/dialogs';
import { readDesignText } from '../../model/document';
import type { EnvironmentFileKind } from '../../model/environment';
import { environments } from '../../model/input';
import { useStore } from '../../model/store';
import { findTab, newTab, prepareTabForOpen, switchTab, tabWithPath, useDocs } from '../tabs/store';
import { activeUntouched, fileRefusal, loadActive, startFresh } from '../tabs/snapshot';
import { commandError, openFilters, desktopCheck, fileName } from './desktop';
import { convertInventor, isInventorPath } from './inventor';

/** The kinds of file the environments open as documents of their own, in their order. */
function fileKinds(): EnvironmentFileKind[] {
  return environments().flatMap((env) => (env.opens ? [env.opens] : []));
}

function openFailed(text: string): void {
  useStore.getState().toast(`Open failed: ${text}`, 'error');
}

/**
 * Makes the tab bound to the file active, ready to take it. False when the file has nowhere to
 * go: its tab was closed meanwhile, or another open brought the same file in first (that tab is
 * shown instead). A bound tab edited meanwhile is kept, and the file gets a new tab.
 */
function landIn(bound: string, path: string): boolean {
  const holder = tabWithPath(path);
  if (holder) {
    switchTab(holder.id);
    return false;
  }
  if (!findTab(bound)) return false;
  if (useDocs.getState().active !== bound) switchTab(bound);
  if (!activeUntouched()) newTab('part');
  return true;
}

/** Opens a part, assembly or Inventor file in a tab of its own; an open file's tab is shown. */
export async function openPathInTab(path: string): Promise<void> {
  if (!desktopCheck()) return;
  if (useStore.getState().path === path) return;
  const holder = tabWithPath(path);
  if (holder) {
    switchTab(holder.id);
    return;
  }
  const bound = prepareTabForOpen();

  if (isInventorPath(path)) {
    const step = await convertInventor(path);
    if (!step || !landIn(bound, path)) return;
    // the part keeps no path: it is not the Inventor file, so a save asks for a name
    startFresh(fileName(path).replace(/\.[^.]*$/, ''));
    useStore.getState().addImport(step);
    setTimeout(() => useStore.getState().requestView('fit'), 600);
    return;
  }

  let text: string;
  try {
    text = await loadText(path);
  } catch (e) {
    openFailed(commandError(e));
    return;
  }
  const kinds = fileKinds();
  const read = readDesignText(
    text,
    kinds.map((k) => k.format),
  );
  if (read.kind === 'error') {
    openFailed(`Error: ${read.error}`);
    return;
  }
  if (read.kind === 'other') {
    // a document of its own, opened by the environment whose kind of file it is; checked before a
    // tab takes it: a file that does not read changes nothing
    const kind = kinds.find((k) => k.format === read.format)!;
    const refusal = kind.refuses(read.data);
    if (refusal !== null) return openFailed(refusal);
    if (landIn(bound, path)) kind.load(read.data, path);
    return;
  }
  const refusal = fileRefusal(read.data);
  if (refusal) {
    // a share of the file that does not read (broken mesh data) refuses the whole file
    useStore.getState().toast(refusal, 'error');
    return;
  }
  if (!landIn(bound, path) || !loadActive(read.data, path)) return;
  setTimeout(() => useStore.getState().requestView('fit'), 300);
}

/** Asks for a file and opens it in a tab. */
export async function openDoc(): Promise<void> {
  if (!desktopCheck()) return;
  let chosen: string | string[] | null;
  try {
    chosen = await open({ filters: openFilters(fileKinds()) });
  } catch (e) {
    openFailed(commandError(e));
    return;
  }
  if (typeof chosen === 'string') await openPathInTab(chosen);
}
