// The canvas's own state, kept outside the drawing store: zoom, pan, the base view's orientation,
// the note being typed and the drags in progress. It goes when the workspace closes.
import { create } from 'zustand';
import type { V2 } from '../model/types';

export interface Drag {
  kind: 'pan' | 'view' | 'note' | 'dim' | 'ext';
  id: string;
  start: V2;
  orig: V2;
  screen: V2;
}

export interface CanvasState {
  zoom: number;
  pan: V2;
  cursor: V2 | null;
  baseOrient: string;
  noteAt: V2 | null;
  drag: Drag | null;
  projDrag: { parent: string; screen: V2 } | null;
}

export const freshCanvas = (): CanvasState => ({
  zoom: 1,
  pan: [0, 0],
  cursor: null,
  baseOrient: 'Front',
  noteAt: null,
  drag: null,
  projDrag: null,
});

export const useCanvas = create<CanvasState>()(() => freshCanvas());

/** The canvas's changes, by name: nothing else writes its state. */
export const canvasActions = {
  /** a drag of the paper, a view, a note or an item another workspace added starts */
  startDrag: (drag: Drag): void => useCanvas.setState({ drag }),
  /** a projected view is pulled out of its parent */
  startProjDrag: (projDrag: NonNullable<CanvasState['projDrag']>): void => useCanvas.setState({ projDrag }),
  /** every drag ends */
  endDrags: (): void => useCanvas.setState({ drag: null, projDrag: null }),
  /** the note field opens at a point of the paper, or closes */
  openNote: (noteAt: V2 | null): void => useCanvas.setState({ noteAt }),
  pointAt: (cursor: V2): void => useCanvas.setState({ cursor }),
  panTo: (pan: V2): void => useCanvas.setState({ pan }),
  zoomTo: (zoom: number, pan: V2): void => useCanvas.setState({ zoom, pan }),
  setBaseOrient: (baseOrient: string): void => useCanvas.setState({ baseOrient }),
  /** as a fresh workspace starts */
  reset: (): void => useCanvas.setState(freshCanvas()),
};
