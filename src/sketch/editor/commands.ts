// The sketch editor's operations that are not tools: the ribbon, the marking menu and keys call
// them by name through the store's `sketchOp`. Each family of operations adds its entries here.
import type { CommandHost } from './tools/types';

export type EditorCommand = (core: CommandHost) => void;

export const EDITOR_COMMANDS: Readonly<Record<string, EditorCommand>> = {
  delete: (core) => {
    core.deleteSelection();
  },
  ok: (core) => core.ok(),
  // the marking menu's Move / Copy: the Move tool, on the selection
  moveCopy: (core) => core.setTool('move'),
  cancel: (core) => core.cancel(),
};
