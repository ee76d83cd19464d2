// The open sketch editor, for the store's hooks and the page's test hook.
import type { SketchEditor } from './SketchEditor';

let current: SketchEditor | null = null;

export function openEditor(): SketchEditor | null {
  return current;
}

export function setOpenEditor(editor: SketchEditor | null): void {
  current = editor;
}
