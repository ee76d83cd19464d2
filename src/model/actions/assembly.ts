// Actions of the assembly: the Assemble and Component tabs, the context menus of the browser and
// the 3D view, the assembly panel of the drawing tab and the keys of an assembly at its top level.
// The assembly keeps its document, selection and running command in a store of its own, and its
// registration runs these actions; until it is registered they do nothing. An entry of a context
// menu names the occurrence, joint or component it acts on as the context's `target`; a joint
// type picked from the Joint button's variants comes as its `variant`.
import { environmentById } from '../input';
import type { IconName } from './icons';
import { always, noChange, type ActionContext, type UndoCapture, type UserAction } from './types';

/** The assembly operations its registration runs, by the last part of the action id. */
export type AssemblyActionName =
  | 'newComponent'
  | 'insertPart'
  | 'update'
  | 'insertAnother'
  | 'delete'
  | 'joint'
  | 'asBuilt'
  | 'drive'
  | 'animate'
  | 'move'
  | 'ground'
  | 'showAll'
  | 'bom'
  | 'interference'
  | 'drawing'
  | 'exportStep'
  | 'render'
  | 'openPart'
  | 'editInPlace'
  | 'breakLink'
  | 'rename'
  | 'hide'
  | 'editJoint'
  | 'suppressJoint'
  | 'exitEdit'
  | 'partsList'
  | 'balloon'
  | 'autoBalloon';

function runAssembly(name: AssemblyActionName, ctx: ActionContext): void {
  environmentById('assembly')?.actions?.run(name, ctx);
}

const asm = (id: AssemblyActionName, label: string, icon: IconName, undo: UndoCapture = 'editor'): UserAction => ({
  id: `asm.${id}`,
  label,
  icon,
  undo,
  // each operation refuses itself where it cannot run, with the message a key press shows
  enabled: always,
  perform: (_s, ctx) => {
    runAssembly(id, ctx);
    return noChange;
  },
});

/** An action with its shortcuts, live while an assembly is shown at its top level. */
const keyed = (action: UserAction, keys: readonly string[]): UserAction => ({ ...action, keys, scope: 'assembly' });

export const ASSEMBLY_ACTIONS: readonly UserAction[] = [
  asm('newComponent', 'New Component', 'newComponent'),
  asm('insertPart', 'Insert Part', 'insertPart'),
  asm('update', 'Update', 'refresh'),
  asm('insertAnother', 'Insert Another', 'copy'),
  keyed(asm('delete', 'Delete', 'trash'), ['Delete', 'Backspace']),
  keyed(asm('joint', 'Joint', 'joint', 'none'), ['J']),
  asm('asBuilt', 'As-built Joint', 'asBuilt', 'none'),
  asm('drive', 'Drive Joints', 'drive', 'none'),
  asm('animate', 'Animate', 'play', 'none'),
  keyed(asm('move', 'Move', 'move', 'none'), ['M']),
  asm('ground', 'Ground', 'ground'),
  asm('showAll', 'Show All', 'eye'),
  asm('bom', 'Bill of Materials', 'bom', 'none'),
  asm('interference', 'Interference', 'interference', 'none'),
  asm('drawing', 'Drawing', 'drawing', 'none'),
  asm('exportStep', 'Export STEP', 'export', 'none'),
  asm('render', 'Render', 'studio', 'none'),
  asm('openPart', 'Open Part', 'open', 'none'),
  asm('editInPlace', 'Edit in Place', 'component', 'none'),
  asm('breakLink', 'Break Link', 'link'),
  asm('rename', 'Rename', 'text'),
  asm('hide', 'Hide', 'eyeOff'),
  asm('editJoint', 'Edit Joint', 'joint', 'none'),
  asm('suppressJoint', 'Suppress', 'joint'),
  asm('exitEdit', 'Return to Assembly', 'exit', 'none'),
  asm('partsList', 'Parts List', 'bom', 'none'),
  asm('balloon', 'Balloon', 'joint', 'none'),
  asm('autoBalloon', 'Auto Balloon', 'joint'),
];
