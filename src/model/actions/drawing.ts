// Actions of the Place Views tab of the drawing environment. The drawing keeps its sheets, tools
// and history in a store of its own, and its registration runs these actions; until it is
// registered they do nothing. Leaving the environment works without it.
import { environmentById } from '../input';
import type { IconName } from './icons';
import { always, call, noChange, type UserAction } from './types';

/** The drawing operations the environment runs, by the last part of the action id. */
export type DrawingActionName =
  | 'base'
  | 'projected'
  | 'section'
  | 'flatView'
  | 'dimension'
  | 'note'
  | 'select'
  | 'newSheet'
  | 'deleteSelected'
  | 'refresh'
  | 'print'
  | 'exportPdf'
  | 'exportDxf'
  | 'exportSvg';

const drawingRuns = () => environmentById('drawing')?.actions;

const TOOLS: readonly DrawingActionName[] = ['base', 'projected', 'section', 'dimension', 'note', 'select'];

const drawing = (
  id: DrawingActionName,
  label: string,
  icon: IconName,
  undo: 'editor' | 'none' = 'editor',
): UserAction => ({
  id: `drawing.${id}`,
  label,
  icon,
  undo,
  enabled: always,
  ...(TOOLS.includes(id)
    ? {
        active: () => drawingRuns()?.active?.(id) ?? false,
        follow: (onChange: () => void) => drawingRuns()?.follow?.(onChange) ?? (() => {}),
      }
    : {}),
  perform: () => {
    drawingRuns()?.run(id);
    return noChange;
  },
});

export const DRAWING_ACTIONS: readonly UserAction[] = [
  drawing('base', 'Base', 'drawing'),
  drawing('projected', 'Projected', 'projected'),
  drawing('section', 'Section', 'split'),
  drawing('flatView', 'Flat Pattern View', 'sheet'),
  drawing('dimension', 'Dimension', 'dimension'),
  drawing('note', 'Text', 'text'),
  drawing('select', 'Select / Move', 'select'),
  drawing('newSheet', 'New Sheet', 'new'),
  {
    ...drawing('deleteSelected', 'Delete Selected', 'trash'),
    keys: ['Delete', 'Backspace'],
    scope: 'drawing',
  },
  drawing('refresh', 'Update Views', 'refresh'),
  drawing('print', 'Print', 'print', 'none'),
  drawing('exportPdf', 'Export PDF', 'export', 'none'),
  drawing('exportDxf', 'Export DXF', 'export', 'none'),
  drawing('exportSvg', 'Export SVG', 'export', 'none'),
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
