// The assembly's share of the drawing environment, as the drawing's source: its projection, the
// parts list and balloons on the sheet, presses and drags on them, their deletion, the side panel,
// the status line, the ribbon panel, the title block's material and Escape ending its mode. Every
// member first checks that the drawing shown is an assembly's at its top level; otherwise it
// declines and a part drawing behaves as usual. The assembly environment's start adds it.
import { createElement } from 'react';
import { drawingActions } from '../../drawing/actions';
import { addDrawingSource, type DrawingSource, type SourcePress } from '../../drawing/source';
import type { Prim } from '../../drawing/export/prims';
import { dragSequence, drawingBurst } from '../../drawing/history';
import { activeSheet, drawingEdits, useDrawing, type LineTable } from '../../drawing/store';
import type { DrawingSheet, V2 } from '../../model/types';
import { bom, fmtMass } from '../components';
import { useAsm } from '../state';
import { asmTop } from '../tabs';
import { AsmDrawingPanel } from './AsmDrawingPanel';
import { useAsmDrawingTab } from './AsmDrawingTab';
import { balloonAt } from './balloons';
import { startWatching, stopLive } from './live';
import { setAsmDrawingMode, useAsmDrawing } from './mode';
import { balloonPrims, BALLOON_R, listBox, partsListPrims } from './prims';
import { projectAssembly } from './project';
import { balloonAnchor } from './sheetGeometry';

export const PARTS_LIST_ID = 'partsList';

/** An assembly is open at its top level; the watching starts with the first hook that asks. */
function engaged(): boolean {
  if (!asmTop()) return false;
  startWatching();
  return true;
}

function prims(sheet: DrawingSheet, lines: LineTable, out: Prim[]): void {
  const doc = useAsm.getState().doc;
  if (!engaged() || !doc) return;
  const rows = bom();
  if (sheet.partsList) partsListPrims(sheet.partsList, rows, (g) => fmtMass(g), out);
  balloonPrims(sheet, lines, doc, rows, out);
}

function down(sheet: DrawingSheet, lines: LineTable, at: V2): SourcePress {
  const doc = useAsm.getState().doc;
  if (!engaged() || !doc) return undefined;
  const mode = useAsmDrawing.getState().mode;
  if (mode === 'partsList') {
    drawingActions.updateSheet((s) => {
      s.partsList = { x: at[0], y: at[1] };
    });
    setAsmDrawingMode(null);
    drawingEdits.select(PARTS_LIST_ID);
    return true;
  }
  if (mode === 'balloon') {
    balloonAt(sheet, at);
    return true;
  }
  if (useDrawing.getState().tool !== 'select') return undefined;
  const rows = bom();
  const items = new Set(rows.map((r) => r.id));
  const balloons = sheet.balloons ?? [];
  for (let i = balloons.length - 1; i >= 0; i--) {
    const b = balloons[i];
    const comp = doc.occurrences.find((o) => o.id === b.occ)?.comp;
    const a = comp && items.has(comp) ? balloonAnchor(sheet, lines, doc, b) : null;
    if (a && Math.hypot(a[0] + b.off[0] - at[0], a[1] + b.off[1] - at[1]) <= BALLOON_R + 0.8)
      return { id: b.id, orig: [b.off[0], b.off[1]] };
  }
  if (sheet.partsList) {
    const [x, y, w, h] = listBox(sheet.partsList, rows.length);
    if (at[0] >= x && at[0] <= x + w && at[1] >= y && at[1] <= y + h)
      return { id: PARTS_LIST_ID, orig: [sheet.partsList.x, sheet.partsList.y] };
  }
  return undefined;
}

function drag(id: string, to: V2): void {
  if (!engaged()) return;
  drawingBurst(`asm:${id}:${dragSequence()}`);
  drawingActions.updateSheet((s) => {
    if (id === PARTS_LIST_ID) s.partsList = { x: to[0], y: to[1] };
    const b = s.balloons?.find((x) => x.id === id);
    if (b) b.off = [to[0], to[1]];
  });
}

function del(id: string): boolean {
  const sheet = activeSheet();
  if (!engaged() || !sheet) return false;
  if (id === PARTS_LIST_ID && sheet.partsList) {
    drawingActions.updateSheet((s) => delete s.partsList);
    return true;
  }
  if (!sheet.balloons?.some((b) => b.id === id)) return false;
  drawingActions.updateSheet((s) => {
    s.balloons = s.balloons?.filter((b) => b.id !== id);
  });
  return true;
}

const HINTS = {
  balloon: "Balloon: click a part's edge in a view · Esc when done",
  partsList: 'Parts list: click where its top left corner goes',
} as const;

function hint(): string | undefined {
  const mode = useAsmDrawing.getState().mode;
  return mode && asmTop() ? HINTS[mode] : undefined;
}

/** Escape ends a running mode before any other key handler sees it. */
function key(e: KeyboardEvent): boolean {
  if (e.key !== 'Escape' || !useAsmDrawing.getState().mode) return false;
  setAsmDrawingMode(null);
  return true;
}

/** The assembly drawing's own members of the drawing. */
export const asmDrawingSource: DrawingSource = {
  project: (views) => (engaged() ? projectAssembly(views) : undefined),
  prims,
  down,
  drag,
  del,
  panel: () => createElement(AsmDrawingPanel),
  hint,
  titleMaterial: () => (asmTop() ? '' : undefined),
  key,
  useTabPanels: useAsmDrawingTab,
};

/** Adds the assembly's source to the drawing; gives back its removal, which ends its mode and watching. */
export function installAsmDrawing(): () => void {
  const remove = addDrawingSource(asmDrawingSource);
  return () => {
    remove();
    setAsmDrawingMode(null);
    stopLive();
  };
}
