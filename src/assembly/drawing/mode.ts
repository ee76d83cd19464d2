// The mode of the assembly drawing tools: clicking parts adds balloons, or the next click places
// the parts list. It lives only while the drawing is open and ends on another drawing tool, on
// Escape and once the parts list is placed.
import { create } from 'zustand';

export type AsmDrawingMode = 'balloon' | 'partsList' | null;

export const useAsmDrawing = create<{ mode: AsmDrawingMode }>()(() => ({ mode: null }));

export const setAsmDrawingMode = (mode: AsmDrawingMode): void => useAsmDrawing.setState({ mode });
