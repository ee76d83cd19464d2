// The sheet-metal flat pattern of the workbench: the DXF of the current part's unfolded pattern
// and its export through the save dialog. Loaded on demand, the first time the sheet-metal tab
// exports or shows the pattern.
import { hasKernel, saveText } from '../../kernel/api';
import { save as saveDialog } from '../../kernel/dialogs';
import { useStore } from '../../model/store';
import { flatDxfText, UNFOLD_FAILED, unfoldFailed } from './pattern';

export { flatDxfText } from './pattern';

const toast = (text: string, level?: 'info' | 'error') => useStore.getState().toast(text, level);

/** The DXF text of the current result's flat pattern; null when the part has none. */
export function flatDxf(): string | null {
  const flat = useStore.getState().result?.flat;
  return flat ? flatDxfText(flat) : null;
}

/** Asks for a path and writes the flat pattern there as DXF. */
export async function exportFlatDxf(): Promise<void> {
  const text = flatDxf();
  if (text === null) {
    const s = useStore.getState();
    if (unfoldFailed(s.features, s.result)) return toast(UNFOLD_FAILED, 'error');
    return toast('No flat pattern - this part has no sheet metal features', 'error');
  }
  if (!hasKernel()) return toast('Saving needs the desktop app', 'error');
  try {
    const path = await saveDialog({
      defaultPath: `${useStore.getState().docName}-flat.dxf`,
      filters: [{ name: 'DXF', extensions: ['dxf'] }],
    });
    if (!path) return;
    await saveText(path, text);
    toast('Flat pattern DXF saved');
  } catch (e) {
    toast(`Export failed: ${e instanceof Error ? e.message : String(e)}`, 'error');
  }
}
