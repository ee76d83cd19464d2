// Actions of the pattern kinds: the Pattern panel of the 3D model tab.
import { commandAction } from './commands';
import type { UserAction } from './types';

export const PATTERN_ACTIONS: readonly UserAction[] = [
  commandAction('patternRect', { label: 'Rectangular', icon: 'patternRect' }),
  commandAction('patternCirc', { label: 'Circular', icon: 'patternCirc' }),
  commandAction('patternSketch', { label: 'Sketch Driven', icon: 'patternSketch' }),
];
