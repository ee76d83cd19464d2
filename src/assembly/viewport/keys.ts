// The keys of the assembly at its top level, offered before the workbench's shortcuts: undo and
// redo on the assembly's history; Escape closes the view's menu, else cancels the running command,
// else clears the selection; Enter is OK; while a command runs its keys are its own; otherwise
// Delete, J (Joint) and M (Move). F6 goes on to the frame; every other key stays here.
import { ownsKeys } from '../../model/input';
import { cancelTool, deleteSelection, okTool, redoAsm, selectAsm, startJoint, startMove, undoAsm } from '../store';
import { useAsm } from '../state';
import { atTop } from './shared';
import { setAsmMenu, useAsmUi } from './ui';

/** A key press; answers whether the assembly took it. */
export function asmKey(e: KeyboardEvent): boolean {
  if (ownsKeys(e.target) || !atTop()) return false;
  const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (e.ctrlKey || e.metaKey) {
    if (key === 'z' && !e.shiftKey) undoAsm();
    else if (key === 'z' || key === 'y') redoAsm();
    else return false;
    e.preventDefault();
    return true;
  }
  const tool = useAsm.getState().tool;
  if (key === 'Escape') {
    if (useAsmUi.getState().menu) setAsmMenu(null);
    else if (tool) cancelTool();
    else selectAsm(null);
    return true;
  }
  if (key === 'Enter') {
    if (tool) okTool();
    e.preventDefault();
    return true;
  }
  if (tool && tool.kind !== 'bom') return true;
  if (key === 'Delete' || key === 'Backspace') deleteSelection();
  else if (key === 'j') startJoint('rigid');
  else if (key === 'm') startMove();
  else if (key === 'F6') return false;
  return true;
}
