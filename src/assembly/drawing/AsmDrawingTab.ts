// The "Assembly" panel of the drawing's ribbon tab, at the assembly's top level only: Parts List
// and Balloon switch their mode on (or off when it is on) with the select tool, and are lit while
// it is on; Auto Balloon balloons the selected view or the base view.
import type { PanelSpec } from '../../widgets/ribbon';
import { useAsm } from '../state';
import { asmBtn } from '../ui/assembleTab';
import { useAsmDrawing } from './mode';

/** The panels the assembly adds to the drawing tab (a React hook: it follows the mode). */
export function useAsmDrawingTab(): readonly PanelSpec[] {
  const top = useAsm((s) => s.doc !== null && s.editing === null);
  const mode = useAsmDrawing((s) => s.mode);
  if (!top) return [];
  return [
    {
      title: 'Assembly',
      cols: [
        asmBtn('partsList', { img: 'asmPartsList', active: mode === 'partsList' }),
        [
          asmBtn('balloon', { img: 'asmBalloon', active: mode === 'balloon' }),
          asmBtn('autoBalloon', { img: 'asmAutoBalloon' }),
        ],
      ],
    },
  ];
}
