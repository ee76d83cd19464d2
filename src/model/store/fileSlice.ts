// The file requests of the store: a new design, opening a file, saving. Carrying them out needs
// the native dialogs, the modelling service and the document tabs, none of which the model may
// reach, so the composition root installs the operations here and the action registry's File
// records call them as store actions like any other change they make.
import type { ExportFormat } from '../types';
import type { Slice } from './slice';
import type { FileActions, NewPartKind } from './state';

export interface FileOperations {
  /** opens the new-design dialog */
  newDesign(): void;
  /** opens a new part in a tab of its own, shown in its kind's workspace (as New makes it) */
  newPartTab?(kind: NewPartKind): void;
  /** asks for a file and opens it in a tab */
  open(): Promise<void>;
  /** opens the file at a path in a tab of its own, or shows the tab that has it */
  openPath?(path: string): Promise<void>;
  /** saves the active document, asking for a path when it has none or when `saveAs` is set */
  save(saveAs: boolean): Promise<void>;
  /** asks for a part or STEP file and derives it into the active part */
  derive?(): Promise<void>;
  /** asks for a STEP or Inventor file and adds it as an import feature */
  importStep?(): Promise<void>;
  /** asks for a path and exports the part */
  exportAs?(format: ExportFormat): Promise<void>;
  /** checks for a newer version, saying what it found */
  checkUpdates?(): Promise<void>;
  /** asks for a path and writes the sheet-metal flat pattern as DXF */
  exportFlatDxf?(): Promise<void>;
  /** asks for a path and saves the 3D view's picture as PNG */
  saveRender?(): Promise<void>;
}

const NONE: FileOperations = {
  newDesign() {},
  async open() {},
  async save() {},
};

let operations: FileOperations = NONE;

/** Installs the file operations; with no argument, puts back the ones that do nothing. */
export function installFileOperations(next: FileOperations = NONE): void {
  operations = next;
}

export const fileSlice: Slice<FileActions> = () => ({
  newDesign: () => operations.newDesign(),
  newPartTab: (kind) => {
    if (!operations.newPartTab) return false;
    operations.newPartTab(kind);
    return true;
  },
  openFile: () => operations.open(),
  openFileAt: async (path) => operations.openPath?.(path),
  saveFile: (saveAs = false) => operations.save(saveAs),
  deriveFile: async () => operations.derive?.(),
  importStepFile: async () => operations.importStep?.(),
  exportFile: async (format) => operations.exportAs?.(format),
  checkUpdates: async () => operations.checkUpdates?.(),
  exportFlatPattern: async () => operations.exportFlatDxf?.(),
  saveRenderFile: async () => operations.saveRender?.(),
});
