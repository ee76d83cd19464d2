// Actions of the dress-up and body kinds: the Modify panel of the 3D model tab, the surface tab's
// Thicken and the mirror.
import { commandAction, commandVariant } from './commands';
import type { UserAction } from './types';

export const BODY_ACTIONS: readonly UserAction[] = [
  commandAction('hole', { label: 'Hole', icon: 'hole', key: 'H' }),
  commandAction('fillet', { label: 'Fillet', icon: 'fillet', key: 'F' }),
  commandAction('chamfer', { label: 'Chamfer', icon: 'chamfer', key: 'C' }),
  commandAction('shell', { label: 'Shell', icon: 'shell' }),
  commandAction('draft', { label: 'Draft', icon: 'draft' }),
  commandAction('thread', { label: 'Thread', icon: 'thread' }),
  commandAction('split', { label: 'Split', icon: 'split' }),
  commandAction('combine', { label: 'Combine', icon: 'combine' }),
  commandAction('moveBody', { label: 'Move Body', icon: 'move' }),
  commandAction('thicken', { label: 'Thicken/ Offset', icon: 'thicken' }),
  commandAction('deleteFace', { label: 'Delete Face', icon: 'deleteFace' }),
  commandAction('mirror', { label: 'Mirror', icon: 'mirror' }),
  commandVariant('surface.thicken', 'thicken', { label: 'Thicken', icon: 'thicken' }),
];
