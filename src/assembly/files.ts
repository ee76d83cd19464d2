// Saving and opening an assembly: the file of the open assembly (the component edited in place
// written into it, without leaving the edit), the save with its dialog, and the opening of a file
// just read into the current tab, which takes the assembly's drawing sheets and empties the part.
import { drawingDocumentPart } from '../drawing/install';
import { saveText } from '../kernel/api';
import { save } from '../kernel/dialogs';
import { useStore } from '../model/store';
import type { EnvironmentFileKind } from '../model/environment';
import type { Env } from '../model/environmentIds';
import type { DocumentData } from '../model/types';
import { withEditedJoint } from './commands/held';
import { assemblyText, fileNameOf, readAssembly } from './file';
import { checkSources } from './links';
import { refresh, replaceAssembly } from './refresh';
import { resetAsm, useAsm } from './state';
import type { AssemblyFile } from './types';
import { writtenBack } from './writeBack';

/** The file dialogs' filter of assembly files. */
export const ASSEMBLY_FILTER = { name: 'Plovex Assembly', extensions: ['plovasm'] };

/** The file to save for the open assembly; null when a part is open. */
export function assemblyFile(): AssemblyFile | null {
  const written = writtenBack();
  if (!written) return null;
  const doc = withEditedJoint(written);
  const s = useStore.getState();
  const file: AssemblyFile = {
    format: 'plovex-assembly',
    version: 1,
    name: s.docName,
    units: s.units === 'in' ? 'in' : 'mm',
    components: doc.components,
    occurrences: doc.occurrences,
    joints: doc.joints,
  };
  const sheets = drawingDocumentPart.toFile?.().drawings;
  if (sheets?.length) file.drawings = sheets;
  return file;
}

/**
 * Saves the open assembly, asking for a path when it has none, on Save As, or when its path is not
 * an assembly file. False when the dialog was cancelled; a failed write throws.
 */
export async function saveAssembly(saveAs = false): Promise<boolean> {
  const file = assemblyFile();
  if (!file) return false;
  const s = useStore.getState();
  let path = s.path;
  if (!path || saveAs || !/\.plovasm$/i.test(path)) {
    path = await save({ defaultPath: `${s.docName}.plovasm`, filters: [ASSEMBLY_FILTER] });
    if (!path) return false;
  }
  const name = fileNameOf(path);
  await saveText(path, assemblyText({ ...file, name }));
  useStore.getState().nameDocument(path, name);
  useStore.getState().markClean();
  return true;
}

/**
 * Opens a parsed assembly file into the current tab. A file that does not read changes nothing
 * and says why ("Open failed: …"); answers whether it opened.
 */
export function loadAssembly(data: unknown, path: string | null): boolean {
  const read = readAssembly(data);
  if (!read.ok) {
    useStore.getState().toast(`Open failed: ${read.error}`, 'error');
    return false;
  }
  const file = read.file;
  replaceAssembly();
  resetAsm({ doc: { components: file.components, occurrences: file.occurrences, joints: file.joints } });
  const ds = useStore.getState();
  ds.newDocument();
  ds.nameDocument(path, path ? fileNameOf(path) : file.name || 'Assembly');
  ds.holdDocument(file.units);
  const drawings = { drawings: file.drawings ?? [] } as Partial<DocumentData> as DocumentData;
  drawingDocumentPart.restore(drawingDocumentPart.fromFile?.(drawings) ?? null);
  refresh();
  setTimeout(() => useStore.getState().requestView('fit'), 900);
  void checkSources();
  return true;
}

/**
 * Where an open assembly can be shown: its top level, its render studio and its drawings; while a
 * component is edited in place, the part tools beside them (sheet metal, the form). Never the mesh
 * environment: an assembly file keeps no mesh bodies, its components' parts none either.
 */
function assemblyWorkspaces(): readonly Env[] {
  return useAsm.getState().editing === null
    ? ['model', 'render', 'drawing']
    : ['model', 'sheet', 'render', 'drawing', 'form'];
}

/**
 * The assembly file as the kind of file Open takes beside the part's: known by its format, refused
 * before a tab takes it when it does not read, and then opened into the active tab.
 */
export const assemblyFileKind: EnvironmentFileKind = {
  name: 'Assembly',
  filter: ASSEMBLY_FILTER,
  format: 'plovex-assembly' satisfies AssemblyFile['format'],
  refuses: (data) => {
    const read = readAssembly(data);
    return read.ok ? null : read.error;
  },
  load: (data, path) => void loadAssembly(data, path),
  holdsActive: () => useAsm.getState().doc !== null,
  workspaces: assemblyWorkspaces,
};
