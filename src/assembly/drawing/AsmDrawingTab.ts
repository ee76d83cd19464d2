// The "Assembly" panel of the drawing's ribbon tab, at the assembly's top level only: Parts List
// and Balloon switch their mode on (or off when it is on) with the select tool, and are lit while
// it is on; Auto Balloon balloons the selected view or the base view.
import type { ExtraPanel } from '../../drawing/extras';
import { useDrawing } from '../../drawing/store';
import { useAsm } from '../state';
import { autoBalloon } from './balloons';
import { setAsmDrawingMode, useAsmDrawing, type AsmDrawingMode } from './mode';

function toggle(mode: Exclude<AsmDrawingMode, null>): void {
  const on = useAsmDrawing.getState().mode === mode;
  useDrawing.getState().setTool('select');
  setAsmDrawingMode(on ? null : mode);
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
        {
          icon: 'bom',
          label: 'Parts List',
          img: 'asmPartsList',
          active: mode === 'partsList',
          run: () => toggle('partsList'),
        },
        [
          {
            icon: 'joint',
            label: 'Balloon',
            img: 'asmBalloon',
            active: mode === 'balloon',
            run: () => toggle('balloon'),
          },
          { icon: 'joint', label: 'Auto Balloon', img: 'asmAutoBalloon', run: () => autoBalloon() },
        ],
      ],
    },
  ];
}
