// What the 3D view shows round its canvas and keeps for itself between pointer events: the
// hovered item, the tooltip of a drag, the offset of a new sketch's plane being dragged out of a
// face, the open marking menu, the sketch cursor's coordinates, the drag handle under the cursor
// and whether Ctrl is held. The view's binding and the environments' layers change it through the
// actions below; the frame's host of the view draws the overlays from it. A store of its own, apart from the design store, as
// nothing here belongs to the document and it changes at every pointer move.
import { createStore } from 'zustand/vanilla';
import type { ContextMenu } from '../model/menu';
import type { GizmoHandle } from './pick/gizmo';
import type { Hit } from './pick/types';

/** A marking menu opened at a point of the window (client pixels). */
export interface OpenMenu extends ContextMenu {
  x: number;
  y: number;
}

export interface ViewOverlayState {
  hover: Hit | null;
  /** the tooltip beside the cursor during a drag (host pixels) */
  tooltip: { x: number; y: number; text: string } | null;
  /** the offset text of a new sketch's plane being dragged out of a face, for the banner */
  planeOffset: string | null;
  menu: OpenMenu | null;
  /** the sketch cursor in sketch coordinates, while a sketch is open */
  coords: { x: number; y: number } | null;
  /** the value arrow or gizmo handle under the cursor without buttons */
  hot: 'arrow' | GizmoHandle | null;
  ctrlHeld: boolean;
}

export const INITIAL_OVERLAYS: ViewOverlayState = {
  hover: null,
  tooltip: null,
  planeOffset: null,
  menu: null,
  coords: null,
  hot: null,
  ctrlHeld: false,
};

export const viewOverlays = createStore<ViewOverlayState>()(() => INITIAL_OVERLAYS);

/**
 * Sets one of the pointer's overlays (hover, handle under the cursor, tooltip, plane offset, Ctrl),
 * leaving the store alone when it holds that value already, as these follow every pointer move.
 */
export function setOverlay<K extends 'hover' | 'hot' | 'tooltip' | 'planeOffset' | 'ctrlHeld'>(
  key: K,
  value: ViewOverlayState[K],
): void {
  if (!Object.is(viewOverlays.getState()[key], value)) viewOverlays.setState({ [key]: value });
}

/** A view freshly mounted shows no overlay. */
export function clearOverlays(): void {
  viewOverlays.setState(INITIAL_OVERLAYS);
}

/** Opens the view's marking menu. */
export function openViewMenu(menu: OpenMenu): void {
  viewOverlays.setState({ menu });
}

/** Sets the sketch cursor's coordinates shown in the corner of the view. */
export function setCursorCoords(at: { x: number; y: number } | null): void {
  viewOverlays.setState({ coords: at });
}

/** Closes the view's marking menu. */
export function closeViewMenu(): void {
  viewOverlays.setState({ menu: null });
}
