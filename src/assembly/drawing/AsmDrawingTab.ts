// The "Assembly" panel of the drawing's ribbon tab, at the assembly's top level only: Parts List
// and Balloon switch their mode on (or off when it is on) with the select tool, and are lit while
// it is on; Auto Balloon balloons the selected view or the base view.
import { actionById, runAction } from '../../model/actions';
import type { AssemblyActionName } from '../../model/actions/assembly';
import type { ExtraButton, ExtraPanel } from '../../drawing/extras';
import { useAsm } from '../state';
import { useAsmDrawing } from './mode';

/** The button of the registry action `asm.{name}`. */
function asmButton(name: AssemblyActionName, img: string, active?: boolean): ExtraButton {
  const id = `asm.${name}`;
  const action = actionById(id);
  if (!action) throw new Error(`no action ${id}`);
  return {
    icon: action.icon,
    label: action.label,
    img,
    action: id,
    ...(active === undefined ? {} : { active }),
    run: () => void runAction(id, { via: 'click' }),
  };
}

/** The panels the assembly adds to the drawing tab (a React hook: it follows the mode). */
export function useAsmDrawingTab(): readonly ExtraPanel[] {
  const top = useAsm((s) => s.doc !== null && s.editing === null);
  const mode = useAsmDrawing((s) => s.mode);
  if (!top) return [];
  return [
    {
      title: 'Assembly',
      cols: [
        asmButton('partsList', 'asmPartsList', mode === 'partsList'),
        [asmButton('balloon', 'asmBalloon', mode === 'balloon'), asmButton('autoBalloon', 'asmAutoBalloon')],
      ],
    },
  ];
}
