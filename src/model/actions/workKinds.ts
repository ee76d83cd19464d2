// Actions of the work kinds: the Work Features panel of the 3D model tab.
import { commandAction } from './commands';
import type { UserAction } from './types';

export const WORK_ACTIONS: readonly UserAction[] = [
  commandAction('workPlane', { label: 'Plane', icon: 'workPlane' }),
  commandAction('workAxis', { label: 'Axis', icon: 'axis' }),
  commandAction('workPoint', { label: 'Point', icon: 'workPoint' }),
  commandAction('ucs', { label: 'UCS', icon: 'ucs' }),
];
