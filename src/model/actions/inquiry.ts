// Actions of the Inspect tab: measuring, the drive and properties panels and the analysis
// displays of the 3D view.
import type { StoreState } from '../store';
import type { IconName } from './icons';
import { always, call, type UserAction } from './types';

type Analysis = NonNullable<StoreState['analysis']>;

/** Each analysis toggles: choosing the one shown turns it off. */
function analysis(id: string, label: string, icon: IconName, kind: Analysis): UserAction {
  return {
    id,
    label,
    icon,
    enabled: always,
    active: (s) => s.analysis === kind,
    perform: (s) => ({ calls: [call('setAnalysis', s.analysis === kind ? null : kind)] }),
  };
}

function panel(id: string, label: string, icon: IconName, which: StoreState['panel']): UserAction {
  return {
    id,
    label,
    icon,
    enabled: always,
    perform: () => ({ calls: [call('showPanel', which)] }),
  };
}

export const INSPECT_ACTIONS: readonly UserAction[] = [
  {
    id: 'inspect.measure',
    label: 'Measure',
    icon: 'measure',
    keys: ['M'],
    scope: 'model',
    enabled: always,
    active: (s) => s.measure !== null || (s.mode === 'sketch' && s.sketchTool === 'measure'),
    // the button ends a running measurement; the shortcut always starts a fresh one
    perform: (s, ctx) =>
      s.measure && ctx.via !== 'key' ? { calls: [call('endMeasure')] } : { calls: [call('startMeasure')] },
  },
  panel('inspect.drive', 'Drive Constraint', 'drive', 'drive'),
  panel('inspect.properties', 'iProperties', 'props', 'props'),
  analysis('inspect.zebra', 'Zebra', 'analysis', 'zebra'),
  analysis('inspect.draft', 'Draft', 'draft', 'draft'),
  analysis('inspect.curvature', 'Curvature', 'analysis', 'curvature'),
  analysis('inspect.section', 'Section Analysis', 'split', 'section'),
];
