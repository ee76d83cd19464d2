// The drawing store: the sheets of the open document's drawing, the shown sheet, the running tool
// and its partial input, and the projected lines of the views (in memory only, never saved).
import { create } from 'zustand';
import type { ViewLine } from '../model/report';
import type { DrawingSheet, V2 } from '../model/types';

export type DrawTool = 'select' | 'base' | 'projected' | 'section' | 'dimension' | 'note';
export type LineTable = Record<string, ViewLine[]>;

export interface DrawingPending {
  parent?: string;
  a?: { view: string; p: V2 };
  b?: V2;
  cut?: { view: string; p: V2 };
}

export interface DrawingState {
  sheets: DrawingSheet[];
  active: number;
  tool: DrawTool;
  selected: string | null;
  lines: LineTable;
  busy: boolean;
  projection: 'first' | 'third';
  pending: DrawingPending | null;
  setTool(tool: DrawTool): void;
  undoN: number;
  redoN: number;
}

export const useDrawing = create<DrawingState>()((set) => ({
  sheets: [],
  active: 0,
  tool: 'select',
  selected: null,
  lines: {},
  busy: false,
  projection: 'first',
  pending: null,
  setTool: (tool) => set({ tool, pending: null }),
  undoN: 0,
  redoN: 0,
}));

export const activeSheet = (s: Pick<DrawingState, 'sheets' | 'active'> = useDrawing.getState()) =>
  s.sheets[s.active] as DrawingSheet | undefined;

/**
 * The drawing store's changes, by name: nothing else writes its state. The edits of the sheets,
 * with their rules and undo steps, are `drawingActions`, which write through these.
 */
export const drawingEdits = {
  /** a document's drawing comes in: its sheets and lines, the select tool, nothing selected */
  load: (sheets: DrawingSheet[], active: number, lines: LineTable): void =>
    useDrawing.setState({
      sheets,
      active,
      lines,
      selected: null,
      pending: null,
      tool: 'select',
      projection: sheets[0]?.projection ?? 'first',
    }),
  select: (selected: string | null): void => useDrawing.setState({ selected }),
  /** a tool's partial input; selects a view with it when one is given */
  setPending: (pending: DrawingPending | null, selected?: string): void =>
    useDrawing.setState(selected === undefined ? { pending } : { pending, selected }),
  /** a base view just placed: projected views of it come next */
  projectFrom: (parent: string): void => useDrawing.setState({ tool: 'projected', pending: { parent } }),
  /** shows the sheet at that place, nothing selected on it */
  showSheet: (active: number): void => useDrawing.setState({ active, selected: null }),
  setProjection: (projection: DrawingState['projection']): void => useDrawing.setState({ projection }),
  /** the lines of a view changed in place: whoever follows them draws again */
  touchLines: (): void => useDrawing.setState((s) => ({ lines: { ...s.lines } })),
  /** projected lines came in for these views; the other views keep theirs */
  addLines: (found: LineTable): void => useDrawing.setState((s) => ({ lines: { ...s.lines, ...found } })),
  /** views are being projected (the hint says so while it holds) */
  setBusy: (busy: boolean): void => useDrawing.setState({ busy }),
  /** a changed sheet list, the shown sheet staying where it is */
  setSheets: (sheets: DrawingSheet[]): void => useDrawing.setState({ sheets }),
  /** a new sheet after the others, and shown */
  appendSheet: (sheet: DrawingSheet): void =>
    useDrawing.setState((s) => ({ sheets: [...s.sheets, sheet], active: s.sheets.length })),
  /** an undo or redo's sheet list: the shown sheet kept in range, nothing selected or half made */
  restoreSheets: (sheets: DrawingSheet[]): void =>
    useDrawing.setState((s) => ({
      sheets,
      active: Math.max(0, Math.min(s.active, sheets.length - 1)),
      selected: null,
      pending: null,
    })),
  /** the steps the history offers each way, for the top bar and the edit actions */
  setHistoryCounts: (undoN: number, redoN: number): void => useDrawing.setState({ undoN, redoN }),
};
