// The open sketch editor, for the store's hooks, the marking menu, Zoom All and the page's test
// hook: what those callers use of it, without reaching for the editor's module.
import type { Box3 } from 'three';
import type { ContextInfo } from './core';

export interface OpenSketchEditor {
  /** runs a named editor operation */
  op(name: string): void;
  /** what a right click at the client point finds */
  contextAt(clientX: number, clientY: number): ContextInfo;
  /** the sketch's extent in world coordinates; empty without entities */
  worldBounds(): Box3;
}

let current: OpenSketchEditor | null = null;

export function openEditor(): OpenSketchEditor | null {
  return current;
}

export function setOpenEditor(editor: OpenSketchEditor | null): void {
  current = editor;
}
