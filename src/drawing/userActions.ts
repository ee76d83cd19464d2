// The drawing environment's user actions: the Place Views tab's buttons and the drawing's keys.
// They run while the drawing is shown; the tools switch the drawing store's tool (a second press
// goes back to Select), the others call the drawing's named actions.
import type { IconName } from '../model/actions';
import { call, noChange, type UserAction } from '../model/actions/types';
import type { StoreState } from '../model/store';
import { drawingActions } from './actions';
import { useDrawing, type DrawTool } from './store';

const shown = (s: StoreState): boolean => s.env === 'drawing';

/** A drawing action that calls one of the drawing's named actions. */
function drawing(id: string, label: string, icon: IconName, run: () => unknown): UserAction {
  return {
    id: `drawing.${id}`,
    label,
    icon,
    enabled: shown,
    perform: () => {
      void run();
      return noChange;
    },
  };
}

/** A tool of the drawing: lit while it runs; pressed again, it gives way to Select. */
function tool(name: DrawTool, label: string, icon: IconName): UserAction {
  return {
    ...drawing(name, label, icon, () => {
      const d = useDrawing.getState();
      d.setTool(d.tool === name ? 'select' : name);
    }),
    active: () => useDrawing.getState().tool === name,
    follow: (onChange) => useDrawing.subscribe((s, prev) => s.tool !== prev.tool && onChange()),
  };
}

const a = drawingActions;

export const DRAWING_ACTIONS: readonly UserAction[] = [
  tool('base', 'Base', 'drawing'),
  tool('projected', 'Projected', 'projected'),
  tool('section', 'Section', 'split'),
  drawing('flatView', 'Flat Pattern View', 'sheet', a.addFlatView),
  tool('dimension', 'Dimension', 'dimension'),
  tool('note', 'Text', 'text'),
  tool('select', 'Select / Move', 'select'),
  drawing('newSheet', 'New Sheet', 'new', a.addSheet),
  {
    ...drawing('deleteSelected', 'Delete Selected', 'trash', a.deleteSelected),
    keys: ['Delete', 'Backspace'],
    scope: 'drawing',
  },
  drawing('refresh', 'Update Views', 'refresh', a.reproject),
  drawing('print', 'Print', 'print', a.print),
  drawing('exportPdf', 'Export PDF', 'export', a.exportPdf),
  drawing('exportDxf', 'Export DXF', 'export', a.exportDxf),
  drawing('exportSvg', 'Export SVG', 'export', a.exportSvg),
  {
    // while a drawing tool is busy the drawing workspace takes Escape first to reset it
    id: 'drawing.finish',
    label: 'Return to Model',
    icon: 'exit',
    keys: ['Escape'],
    scope: 'drawing',
    enabled: shown,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
