// What the assembly's 3D view shows beside the scene, for the overlay component that draws it: the
// hover tip next to the cursor and the view's context menu. The pointer and key handlers fill it;
// nothing else writes it.
import { create } from 'zustand';

/** A tip beside the cursor, in client pixels. */
export interface AsmTip {
  x: number;
  y: number;
  text: string;
}

/** The view's context menu at a client point, on an occurrence or (null) on empty space. */
export interface AsmMenu {
  x: number;
  y: number;
  occ: string | null;
}

export interface AsmUiState {
  tip: AsmTip | null;
  menu: AsmMenu | null;
}

export const useAsmUi = create<AsmUiState>()(() => ({ tip: null, menu: null }));

/** Shows a tip (null hides it); the store is left alone when nothing changes. */
export function setAsmTip(tip: AsmTip | null): void {
  const now = useAsmUi.getState().tip;
  if (now === tip || (now && tip && now.x === tip.x && now.y === tip.y && now.text === tip.text)) return;
  useAsmUi.setState({ tip });
}

/** Opens the view's context menu (null closes it). */
export function setAsmMenu(menu: AsmMenu | null): void {
  if (useAsmUi.getState().menu === menu) return;
  useAsmUi.setState({ menu });
}
