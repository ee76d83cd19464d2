// The drawing environment's work area: the browser of sheets and views, the sheet, and the
// properties column. Opening it makes sure a sheet exists and projects the shown sheet's views.
import { useEffect, type ReactNode } from 'react';
import { drawingActions } from '../../drawing/actions';
import { activeSheet, useDrawing } from '../../drawing/store';
import '../../styles/drawing.css';
import { freshCanvas, useCanvas } from './canvasState';
import { DrawingBrowser } from './DrawingBrowser';
import { DrawingProps } from './DrawingProps';
import { SheetCanvas } from './SheetCanvas';

/** Escape and Enter end a running tool or its pending input before the workbench sees them. */
function onKey(e: KeyboardEvent): void {
  if (e.key !== 'Escape' && e.key !== 'Enter') return;
  const d = useDrawing.getState();
  const c = useCanvas.getState();
  if (c.projDrag || c.drag) {
    if (e.key === 'Escape') {
      useCanvas.setState({ drag: null, projDrag: null });
      e.stopImmediatePropagation();
    }
    return;
  }
  if (d.tool === 'select' && !d.pending) return;
  if (e.target instanceof HTMLInputElement) return;
  d.setTool('select');
  e.stopImmediatePropagation();
  e.preventDefault();
}

export function DrawingWorkspace(): ReactNode {
  const sheet = useDrawing((s) => s.sheets[s.active]);
  useEffect(() => {
    drawingActions.ensureSheet();
    void drawingActions.refresh();
    const orient = (e: Event) => useCanvas.setState({ baseOrient: String((e as CustomEvent).detail) });
    window.addEventListener('plovex:baseOrient', orient);
    window.addEventListener('keydown', onKey, true);
    const unsub = useDrawing.subscribe((s, p) => {
      if (s.tool !== p.tool) useCanvas.setState({ projDrag: null, drag: null });
    });
    return () => {
      window.removeEventListener('plovex:baseOrient', orient);
      window.removeEventListener('keydown', onKey, true);
      unsub();
      useCanvas.setState(freshCanvas());
    };
  }, []);
  return (
    <div className="drawing-workspace" data-testid="drawing-workspace">
      <DrawingBrowser />
      <div className="drawing-sheet-card">{sheet && <SheetCanvas sheet={sheet} />}</div>
      <DrawingProps />
    </div>
  );
}

export const currentSheet = activeSheet;
