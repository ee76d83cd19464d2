// The keys of the assembly's own modes at its top level, offered before the workbench's shortcuts:
// Escape closes the view's menu, else cancels the running command, else clears the selection;
// Enter is OK; while a command runs its keys are its own. Its shortcuts (undo and redo, Delete,
// J for Joint, M for Move) and the view's (F6) are the registry's; a key no shortcut binds in an
// assembly stays here, so that no page control takes it.
import { actionForKey } from '../../model/actions';
import { ownsKeys } from '../../model/input';
import { useStore } from '../../model/store';
import { cancelTool, okTool, selectAsm } from '../store';
import { useAsm } from '../state';
import { atTop } from './shared';
import { setAsmMenu, useAsmUi } from './ui';

/** A key press; answers whether the assembly took it. */
export function asmKey(e: KeyboardEvent): boolean {
  if (ownsKeys(e.target) || !atTop() || e.ctrlKey || e.metaKey) return false;
  const tool = useAsm.getState().tool;
  if (e.key === 'Escape') {
    if (useAsmUi.getState().menu) setAsmMenu(null);
    else if (tool) cancelTool();
    else selectAsm(null);
    return true;
  }
  if (e.key === 'Enter') {
    if (tool) okTool();
    e.preventDefault();
    return true;
  }
  // a running command keeps every other key (the bill of materials is a panel, not a command)
  if (tool && tool.kind !== 'bom') return true;
  const press = { key: e.key, code: e.code, altKey: e.altKey, shiftKey: e.shiftKey };
  return actionForKey(press, useStore.getState()) === undefined;
}
