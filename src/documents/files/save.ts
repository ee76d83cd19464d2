// Saving the active part as a design file. The document is bound when Save is chosen: its tab and
// its text are taken before the save dialog or the write is awaited, and the mark as saved goes
// to that tab's document wherever it is by then, never to whichever document is active.
import { saveText } from '../../kernel/api';
import { save } from '../../kernel/dialogs';
import { environments } from '../../model/input';
import { documentFields, useStore } from '../../model/store';
import { activeFileData } from '../tabs/snapshot';
import { markTabSaved, useDocs } from '../tabs/store';
import { SAVE_PART_FILTERS, commandError, desktopCheck } from './desktop';

function saveFailed(text: string): void {
  useStore.getState().toast(`Save failed: ${text}`, 'error');
}

/**
 * Saves the active part, asking for a path when it has none or when `saveAs` is set, unless an
 * environment saves the open document its own way now.
 */
export async function saveDoc(saveAs = false): Promise<void> {
  if (!desktopCheck()) return;
  for (const env of environments()) {
    const own = env.save?.(saveAs);
    if (own) return savedOwnWay(own);
  }
  const tab = useDocs.getState().active;
  const s = useStore.getState();
  const saved = documentFields(s);
  const text = JSON.stringify(activeFileData());
  let path = s.path;
  if (!path || saveAs) {
    try {
      path = await save({ defaultPath: `${s.docName}.plovex`, filters: [...SAVE_PART_FILTERS] });
    } catch (e) {
      saveFailed(commandError(e));
      return;
    }
    if (!path) return;
  }
  try {
    await saveText(path, text);
  } catch (e) {
    saveFailed(commandError(e));
    return;
  }
  markTabSaved(tab, path, saved);
  useStore.getState().toast('Saved');
}

/** Reports an environment's own save of the open document (an assembly's as an assembly file). */
async function savedOwnWay(saving: Promise<boolean>): Promise<void> {
  try {
    if (await saving) useStore.getState().toast('Saved');
  } catch (e) {
    saveFailed(commandError(e));
  }
}
