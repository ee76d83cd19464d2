// The drawing environment's registration: its share of the open document (parked with the tab,
// read from and written to the design file as `drawings`), its undo history while the drawing
// environment is shown, its actions, its Place Views tab and its workspace in place of the 3D view,
// and Escape and Enter ending a running
// tool, its pending input or a drag before the shortcuts see them.
import type { DocumentPart } from '../model/documentPart';
import type { Environment, RibbonTab } from '../model/environment';
import type { UndoTarget } from '../model/store';
import type { DocumentData, DrawingSheet } from '../model/types';
import { drawingSources } from './source';
import { drawingHistoryCounts, drawingRedo, drawingUndo, resetDrawingHistory, watchDrawingHistory } from './history';
import { readSheets } from './read';
import { drawingEdits, useDrawing, type LineTable } from './store';
import { DrawingTab } from './tab';
import { DrawingWorkspace } from './ui/DrawingWorkspace';
import { DRAWING_ACTIONS } from './userActions';
import { sheetInput } from './tools/dispatch';

interface DrawingShare {
  sheets: DrawingSheet[];
  active: number;
  lines: LineTable;
}

function install(share: DrawingShare | null): void {
  const sheets = share?.sheets ?? [];
  drawingEdits.load(sheets, Math.min(share?.active ?? 0, Math.max(0, sheets.length - 1)), share?.lines ?? {});
  resetDrawingHistory();
}

export const drawingDocumentPart: DocumentPart = {
  name: 'drawing',
  park(): DrawingShare {
    const { sheets, active, lines } = useDrawing.getState();
    return { sheets, active, lines };
  },
  restore: (share) => install(share as DrawingShare | null),
  fromFile: (data: DocumentData): DrawingShare => ({ sheets: readSheets(data.drawings), active: 0, lines: {} }),
  toFile: () => {
    const { sheets } = useDrawing.getState();
    return sheets.length ? { drawings: sheets } : {};
  },
};

/** The drawing's own history while it shows; the store's counters tell when its counts change. */
export const drawingUndoTarget: UndoTarget = {
  name: 'drawing',
  active: (s) => s.env === 'drawing' && !s.command,
  undo: drawingUndo,
  redo: drawingRedo,
  counts: drawingHistoryCounts,
  watch: (changed) =>
    useDrawing.subscribe((s, prev) => {
      if (s.undoN !== prev.undoN || s.redoN !== prev.redoN) changed();
    }),
};

/** The sources' keys first; then Escape and Enter end a running tool, its pending input or a drag. */
function drawingKey(e: KeyboardEvent): boolean {
  if (drawingSources().some((source) => source.key?.(e))) return true;
  return sheetInput.key(e.key, (e.target as Element | null)?.tagName === 'INPUT');
}

const DRAWING_TAB: RibbonTab = { id: 'drawing', label: 'Place Views', contextual: true, body: DrawingTab };

export const drawingEnvironment: Environment = {
  id: 'drawing',
  active: (s) => s.env === 'drawing',
  documentPart: drawingDocumentPart,
  undoTarget: drawingUndoTarget,
  key: drawingKey,
  actions: DRAWING_ACTIONS,
  shortcuts: { others: 'app' },
  // its one tab in place of all others
  ribbon: {
    tabs: (below, s) => (s.env === 'drawing' ? [DRAWING_TAB] : below),
    home: (s) => (s.env === 'drawing' ? 'drawing' : null),
  },
  frame: { centre: { shows: (s) => s.env === 'drawing', screen: DrawingWorkspace } },
  start: watchDrawingHistory,
};
