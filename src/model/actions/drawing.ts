// Actions of the Place Views tab of the drawing environment. The drawing keeps its sheets, tools
// and history in a store of its own, which comes with the drawing environment; only leaving the
// environment works without it.
import type { IconName } from './icons';
import { always, call, pending, type UserAction } from './types';

const drawing = (id: string, label: string, icon: IconName): UserAction =>
  pending({ id: `drawing.${id}`, label, icon, undo: 'editor' });

export const DRAWING_ACTIONS: readonly UserAction[] = [
  drawing('base', 'Base', 'drawing'),
  drawing('projected', 'Projected', 'projected'),
  drawing('section', 'Section', 'split'),
  drawing('flatView', 'Flat Pattern View', 'sheet'),
  drawing('dimension', 'Dimension', 'dimension'),
  drawing('note', 'Text', 'text'),
  drawing('select', 'Select / Move', 'select'),
  drawing('newSheet', 'New Sheet', 'new'),
  pending({
    id: 'drawing.deleteSelected',
    label: 'Delete Selected',
    icon: 'trash',
    keys: ['Delete', 'Backspace'],
    scope: 'drawing',
    undo: 'editor',
  }),
  drawing('refresh', 'Update Views', 'refresh'),
  pending({ id: 'drawing.print', label: 'Print', icon: 'print', undo: 'none' }),
  pending({ id: 'drawing.exportPdf', label: 'Export PDF', icon: 'export', undo: 'none' }),
  pending({ id: 'drawing.exportDxf', label: 'Export DXF', icon: 'export', undo: 'none' }),
  pending({ id: 'drawing.exportSvg', label: 'Export SVG', icon: 'export', undo: 'none' }),
  {
    // while a drawing tool is busy the drawing workspace takes Escape first to reset it
    id: 'drawing.finish',
    label: 'Return to Model',
    icon: 'exit',
    keys: ['Escape'],
    scope: 'drawing',
    undo: 'none',
    enabled: always,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
