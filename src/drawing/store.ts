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
