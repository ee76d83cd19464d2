// How the drawing store joins the workbench: its share of the open document (parked with the tab,
// read from and written to the design file as `drawings`), its undo history while the drawing
// environment is shown, and the runner of the drawing tab's actions.
import type { DocumentPart } from '../components/docs';
import { installDrawingRunner, type DrawingActionName } from '../model/actions/drawing';
import { registerUndoTarget, type StoreState, type UndoTarget } from '../model/store';
import type { DocumentData, DrawingSheet } from '../model/types';
import { drawingActions } from './actions';
import { drawingRedo, drawingUndo, hasDrawingSteps, resetDrawingHistory, watchDrawingHistory } from './history';
import { readSheets } from './read';
import { useDrawing, type DrawTool, type LineTable } from './store';

interface DrawingShare {
  sheets: DrawingSheet[];
  active: number;
  lines: LineTable;
}

function install(share: DrawingShare | null): void {
  const sheets = share?.sheets ?? [];
  useDrawing.setState({
    sheets,
    active: Math.min(share?.active ?? 0, Math.max(0, sheets.length - 1)),
    lines: share?.lines ?? {},
    selected: null,
    pending: null,
    tool: 'select',
    projection: sheets[0]?.projection ?? 'first',
  });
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

export const drawingUndoTarget: UndoTarget = {
  name: 'drawing',
  active: (s: StoreState) => s.env === 'drawing' && !s.command && hasDrawingSteps(),
  undo: drawingUndo,
  redo: drawingRedo,
};

const TOOLS: Partial<Record<DrawingActionName, DrawTool>> = {
  base: 'base',
  projected: 'projected',
  section: 'section',
  dimension: 'dimension',
  note: 'note',
  select: 'select',
};

function run(name: DrawingActionName): void {
  const tool = TOOLS[name];
  if (tool) {
    const d = useDrawing.getState();
    d.setTool(d.tool === tool ? 'select' : tool);
    return;
  }
  const a = drawingActions;
  const RUN: Partial<Record<DrawingActionName, () => unknown>> = {
    flatView: a.addFlatView,
    newSheet: a.addSheet,
    deleteSelected: a.deleteSelected,
    refresh: () => a.refresh(),
    print: a.print,
    exportPdf: a.exportPdf,
    exportDxf: a.exportDxf,
    exportSvg: a.exportSvg,
  };
  void RUN[name]?.();
}

/** Registers the drawing's runner, history and undo target; gives back their removal. */
export function installDrawingEnvironment(): () => void {
  const unwatch = watchDrawingHistory();
  const off = registerUndoTarget(drawingUndoTarget);
  installDrawingRunner({ run, tool: () => useDrawing.getState().tool });
  return () => {
    unwatch();
    off();
    installDrawingRunner(null);
  };
}
