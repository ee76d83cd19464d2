// Actions that enter and leave the environments: the Environments tab, the workspace switch, the
// way into sheet metal, and the sheet-metal environment's own buttons (the features it makes are
// commands of the part).
// Choosing the environment that is active returns to part modelling (the store's `setEnv`). A way
// in runs only where the open document can be shown in that environment (an assembly has no sheet
// metal and no meshes at its top level).
import { canEnter } from '../input';
import type { StoreState } from '../store';
import type { IconName } from './icons';
import { always, call, type UserAction } from './types';

type Env = StoreState['env'];

function enter(id: string, label: string, icon: IconName, env: Env, hint?: string, marksActive = true): UserAction {
  return {
    id,
    label,
    icon,
    ...(hint ? { hint } : {}),
    enabled: (s) => canEnter(env, s),
    ...(marksActive ? { active: (s: StoreState) => s.env === env } : {}),
    perform: () => ({ calls: [call('setEnv', env)] }),
  };
}

export const ENVIRONMENT_ACTIONS: readonly UserAction[] = [
  enter('env.render', 'Render Studio', 'studio', 'render'),
  enter('env.sheet', 'Sheet Metal', 'sheet', 'sheet', 'Flanges, bends and the flat pattern'),
  enter('env.drawing', 'Drawing', 'drawing', 'drawing', '2D drawings with views and dimensions', false),
  enter('env.mesh', 'Mesh / Scan', 'mesh', 'mesh', 'Import, repair and fit scanned meshes'),
  enter('workspace.design', 'Design', 'cube', 'model', 'Sketches, solids and features'),
  enter('workspace.render', 'Render', 'studio', 'render', 'Materials, lighting and photo-real images'),
  enter('env.convertSheet', 'Convert to Sheet Metal', 'convert', 'sheet'),
  {
    id: 'sheet.flatPattern',
    label: 'Flat Pattern',
    icon: 'flat',
    enabled: always,
    active: (s) => s.showFlat,
    perform: () => ({ calls: [call('toggleFlat')] }),
  },
  {
    id: 'sheet.exportDxf',
    label: 'Export DXF',
    icon: 'export',
    enabled: always,
    perform: () => ({ calls: [call('exportFlatPattern')] }),
  },
  {
    id: 'sheet.defaults',
    label: 'Sheet Metal Defaults',
    icon: 'cog',
    enabled: always,
    perform: () => ({ calls: [call('setDialog', 'docSettings')] }),
  },
  {
    id: 'sheet.finish',
    label: 'Finish Sheet Metal',
    icon: 'exit',
    enabled: always,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
