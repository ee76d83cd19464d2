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
