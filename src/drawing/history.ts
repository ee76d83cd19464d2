// The drawing's own undo history: every new sheet list pushes the previous one, unless it carries
// the same burst key as the change before it (one drag, one field = one step). At most 100 steps.
import {
  historyCounts,
  record,
  stepBack,
  stepForward,
  useStore,
  type History,
  type HistoryCounts,
} from '../model/store';
import type { DrawingSheet } from '../model/types';
import { drawingEdits, useDrawing } from './store';

const LIMIT = 100;
const EMPTY: History<DrawingSheet[]> = { past: [], future: [] };
let history = EMPTY;
let applying = false;
let pendingKey: string | null = null;
let lastKey: string | null = null;
let dragSeq = 0;
let refreshAfter: (() => void) | null = null;

function counters(): void {
  queueMicrotask(() => drawingEdits.setHistoryCounts(history.past.length, history.future.length));
}

/** The key of the next change; changes in a row with the same key are one step. */
export function drawingBurst(key: string): void {
  pendingKey = key;
}

/** Starts a new pointer drag, so two drags of the same item are two steps. */
export function newDrawingDrag(): number {
  return ++dragSeq;
}
export const dragSequence = (): number => dragSeq;

/** The steps the drawing's history offers each way now (the store's counters follow a microtask late). */
export const drawingHistoryCounts = (): HistoryCounts => historyCounts(history);

export function resetDrawingHistory(): void {
  history = EMPTY;
  lastKey = null;
  pendingKey = null;
  counters();
}

/** What runs after an undo or redo installed a list (the refresh of the shown sheet). */
export function onHistoryApplied(fn: () => void): void {
  refreshAfter = fn;
}

function install(list: DrawingSheet[]): void {
  applying = true;
  drawingEdits.restoreSheets(list);
  applying = false;
  lastKey = null;
  useStore.getState().markUnsaved();
  counters();
  refreshAfter?.();
}

function step(back: boolean): void {
  const taken = (back ? stepBack : stepForward)(history, useDrawing.getState().sheets);
  if (!taken) return;
  history = taken.history;
  install(taken.present);
}

export function drawingUndo(): void {
  step(true);
}

export function drawingRedo(): void {
  step(false);
}

/** Watches the store; gives back the removal. */
export function watchDrawingHistory(): () => void {
  return useDrawing.subscribe((s, prev) => {
    if (s.sheets === prev.sheets || applying) return;
    if (prev.sheets.length) {
      const merge = pendingKey !== null && pendingKey === lastKey;
      history = merge ? { past: history.past, future: [] } : record(history, prev.sheets, LIMIT);
    }
    lastKey = pendingKey;
    pendingKey = null;
    counters();
  });
}
