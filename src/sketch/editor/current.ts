// The open sketch editor, for the sketch environment's input, the store's hooks, the marking menu,
// Zoom All and the page's test hook: what those callers use of it, without reaching for the
// editor's module. This is the one place that knows which editor is open.
import type { Box3 } from 'three';
import type { ContextInfo } from './core';

export interface OpenSketchEditor {
  /** runs a named editor operation */
  op(name: string): void;
  /** what a right click at the client point finds */
  contextAt(clientX: number, clientY: number): ContextInfo;
  /** the sketch's extent in world coordinates; empty without entities */
  worldBounds(): Box3;
  /** a key press offered before the shortcuts; whether the sketch took it */
  key(e: KeyboardEvent): boolean;
  /** an event of the view's pointer offered after the view's widgets; whether the sketch took it */
  pointer(e: PointerEvent | MouseEvent): boolean;
}

let current: OpenSketchEditor | null = null;

export function openEditor(): OpenSketchEditor | null {
  return current;
}

export function setOpenEditor(editor: OpenSketchEditor | null): void {
  current = editor;
}
