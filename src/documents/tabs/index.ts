// The document tabs: the tab store, its operations, and the seams through which the other
// stores' shares of a document are parked and restored with it.
export {
  useDocs,
  newTab,
  switchTab,
  closeTab,
  prepareTabForOpen,
  suggestName,
  shownTab,
  findTab,
  tabWithPath,
  unsavedDocuments,
  markTabSaved,
  setNewDialog,
  followActiveDocument,
  type DocTab,
  type DocsState,
} from './store';
export { NAME_PREFIX, type NewKind, type TabKind } from './names';
export { installDocumentParts, type DocumentPart } from './parts';
export { parkActive, restoreSnapshot, startFresh, type Snapshot } from './snapshot';
