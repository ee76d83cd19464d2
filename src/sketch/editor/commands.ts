// The sketch editor's operations that are not tools: the ribbon, the marking menu and keys call
// them by name through the store's `sketchOp`. Each family of operations adds its entries here.
import type { CommandHost } from './tools/types';
import { drivableDim, NO_DRIVING_DIM, openDrive } from './tools/drive';
import {
  autoConstrain,
  deleteConstraints,
  toggleCenterline,
  toggleCenterPoint,
  toggleConstruction,
  type CommandResult,
} from './tools/selectionCommands';

export type EditorCommand = (core: CommandHost) => void;

const SELECT_A_DIMENSION = 'Select one driving dimension first';

/** Commits a command's sketch and says what it did. */
function apply(core: CommandHost, r: CommandResult): void {
  if (r.sketch && !core.commit(r.sketch)) return;
  if (r.message) core.toast(r.message, r.level);
}

/** Drive of the first selected driving dimension. */
function drive(core: CommandHost): void {
  const c = drivableDim(core.sketch, core.selection);
  if (c) openDrive(c);
  else core.toast(NO_DRIVING_DIM, 'error');
}

export const EDITOR_COMMANDS: Readonly<Record<string, EditorCommand>> = {
  delete: (core) => {
    core.deleteSelection();
  },
  ok: (core) => core.ok(),
  // the marking menu's Move / Copy: the Move tool, on the selection
  moveCopy: (core) => core.setTool('move'),
  cancel: (core) => core.cancel(),
  editDimension: (core) => {
    if (!core.editSelectedDimension()) core.toast(SELECT_A_DIMENSION, 'error');
  },
  autoConstrain: (core) => apply(core, autoConstrain(core.sketch, core.selection, core.tol)),
  deleteConstraints: (core) => apply(core, deleteConstraints(core.sketch, core.selection)),
  toggleConstruction: (core) => apply(core, toggleConstruction(core.sketch, core.selection)),
  // with nothing selected, Centerline and Center Point draw
  toggleCenterline: (core) =>
    core.selection.length ? apply(core, toggleCenterline(core.sketch, core.selection)) : core.setTool('centerline'),
  toggleCenterPoint: (core) =>
    core.selection.length ? apply(core, toggleCenterPoint(core.sketch, core.selection)) : core.setTool('centerPoint'),
  drive,
  driveDimension: drive,
  // the kind buttons of a new point pair's value box
  dimAligned: (core) => core.setValueKind('distance'),
  dimHorizontal: (core) => core.setValueKind('hDistance'),
  dimVertical: (core) => core.setValueKind('vDistance'),
};
