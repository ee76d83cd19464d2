// STEP import and the part's export as STEP, IGES or STL. Import adds an import feature for the
// chosen file (an Inventor file through its STEP conversion); export writes the whole feature
// list through the service with one name and one colour per body of the shown result.
import { exportModel, type ExportFormat } from '../../kernel/api';
import { open, save, type FileFilter } from '../../kernel/dialogs';
import { environments } from '../../model/input';
import { useStore } from '../../model/store';
import { appearance, bodyLook } from '../../appearance/appearances';
import { commandError, desktopCheck, fileName } from './desktop';
import { convertInventor, isInventorPath } from './inventor';

export const IMPORT_FILTERS: readonly FileFilter[] = [
  { name: 'STEP or Inventor', extensions: ['step', 'stp', 'ipt', 'iam', 'STEP', 'STP', 'IPT', 'IAM'] },
  { name: 'STEP', extensions: ['step', 'stp', 'STEP', 'STP'] },
  { name: 'Autodesk Inventor (needs Inventor on Windows)', extensions: ['ipt', 'iam', 'IPT', 'IAM'] },
];

/** The save dialog of each export: the file's extension and its filter. */
export const EXPORT_DIALOG: Readonly<Record<ExportFormat, { ext: string; filter: FileFilter }>> = {
  step: { ext: 'step', filter: { name: 'STEP', extensions: ['step', 'stp'] } },
  iges: { ext: 'igs', filter: { name: 'IGES', extensions: ['igs', 'iges'] } },
  stl: { ext: 'stl', filter: { name: 'STL', extensions: ['stl'] } },
};

/** Asks for a STEP or Inventor file and adds it to the part as an import feature. */
export async function importStep(): Promise<void> {
  if (!desktopCheck()) return;
  let chosen: string | string[] | null;
  try {
    chosen = await open({ filters: [...IMPORT_FILTERS] });
  } catch (e) {
    useStore.getState().toast(`Import failed: ${commandError(e)}`, 'error');
    return;
  }
  if (typeof chosen !== 'string') return;
  const path = isInventorPath(chosen) ? await convertInventor(chosen) : chosen;
  if (!path) return;
  useStore.getState().addImport(path);
  setTimeout(() => useStore.getState().requestView('fit'), 600);
}

/** Per body of the shown result: "Body 1" …, and the colour its appearance gives, as 0..1 channels. */
export function exportBodies(): { names: string[]; colors: ([number, number, number] | null)[] } {
  const s = useStore.getState();
  const bodies = s.result?.bodies ?? [];
  const names = bodies.map((_, i) => `Body ${i + 1}`);
  const colors = bodies.map((_, i) => {
    const id = bodyLook(s.appearances, bodies, i);
    if (id === undefined) return null;
    const c = appearance(id).color;
    return [((c >> 16) & 255) / 255, ((c >> 8) & 255) / 255, (c & 255) / 255] as [number, number, number];
  });
  return { names, colors };
}

/**
 * Asks for a path and exports the part in the given format, unless an environment exports the
 * open document its own way now.
 */
export async function exportAs(format: ExportFormat): Promise<void> {
  if (!desktopCheck()) return;
  for (const env of environments()) {
    const own = env.exportAs?.(format);
    if (own) return own;
  }
  const s = useStore.getState();
  const { ext, filter } = EXPORT_DIALOG[format];
  let path: string | null;
  try {
    path = await save({ defaultPath: `${s.docName}.${ext}`, filters: [filter] });
  } catch (e) {
    s.toast(`Export failed: ${commandError(e)}`, 'error');
    return;
  }
  if (!path) return;
  const { names, colors } = exportBodies();
  try {
    await exportModel(useStore.getState().features, path, format, { name: s.docName, names, colors });
  } catch (e) {
    useStore.getState().toast(`Export failed: ${commandError(e)}`, 'error');
    return;
  }
  useStore.getState().toast(`Exported ${fileName(path)}`);
}
