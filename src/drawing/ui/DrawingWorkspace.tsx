// The drawing environment's work area: the browser of sheets and views, the sheet, and the
// properties column. Opening it makes sure a sheet exists and projects the shown sheet's views.
// Its keys (Escape and Enter ending a tool) are the drawing environment's, in its registration.
import { useEffect, type ReactNode } from 'react';
import { drawingActions } from '../actions';
import { activeSheet, useDrawing } from '../store';
import '../../styles/drawing.css';
import { canvasActions } from '../canvas';
import { DrawingBrowser } from './DrawingBrowser';
import { DrawingProps } from './DrawingProps';
import { SheetCanvas } from './SheetCanvas';

export function DrawingWorkspace(): ReactNode {
  const sheet = useDrawing((s) => s.sheets[s.active]);
  useEffect(() => {
    drawingActions.ensureSheet();
    void drawingActions.refresh();
    const orient = (e: Event) => canvasActions.setBaseOrient(String((e as CustomEvent).detail));
    window.addEventListener('plovex:baseOrient', orient);
    const unsub = useDrawing.subscribe((s, p) => {
      if (s.tool !== p.tool) canvasActions.endDrags();
    });
    return () => {
      window.removeEventListener('plovex:baseOrient', orient);
      unsub();
      canvasActions.reset();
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
