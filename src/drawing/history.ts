// The drawing's own undo history: every new sheet list pushes the previous one, unless it carries
// the same burst key as the change before it (one drag, one field = one step). At most 100 steps.
import { useStore } from '../model/store';
import type { DrawingSheet } from '../model/types';
import { useDrawing } from './store';

const LIMIT = 100;
let past: DrawingSheet[][] = [];
let future: DrawingSheet[][] = [];
let applying = false;
let pendingKey: string | null = null;
let lastKey: string | null = null;
let dragSeq = 0;
let refreshAfter: (() => void) | null = null;

function counters(): void {
  queueMicrotask(() => useDrawing.setState({ undoN: past.length, redoN: future.length }));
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

/** Whether the drawing has a step to undo or redo. */
export const hasDrawingSteps = (): boolean => past.length > 0 || future.length > 0;

export function resetDrawingHistory(): void {
  past = [];
  future = [];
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
  useDrawing.setState((s) => ({
    sheets: list,
    active: Math.max(0, Math.min(s.active, list.length - 1)),
    selected: null,
    pending: null,
  }));
  applying = false;
  lastKey = null;
  useStore.getState().markUnsaved();
  counters();
  refreshAfter?.();
}

export function drawingUndo(): void {
  const prev = past.pop();
  if (!prev) return;
  future.push(useDrawing.getState().sheets);
  install(prev);
}

export function drawingRedo(): void {
  const next = future.pop();
  if (!next) return;
  past.push(useDrawing.getState().sheets);
  install(next);
}

/** Watches the store; gives back the removal. */
export function watchDrawingHistory(): () => void {
  return useDrawing.subscribe((s, prev) => {
    if (s.sheets === prev.sheets || applying) return;
    if (prev.sheets.length) {
      const merge = pendingKey !== null && pendingKey === lastKey;
      if (!merge) {
        past.push(prev.sheets);
        if (past.length > LIMIT) past.shift();
      }
      future = [];
    }
    lastKey = pendingKey;
    pendingKey = null;
    counters();
  });
}
