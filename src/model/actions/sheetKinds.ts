// Actions of the sheet-metal kinds: the Create and Modify panels of the sheet-metal tab, with the
// Hem (a flange preset) and the corner round and chamfer (the fillet and chamfer commands).
import type { StoreState } from '../store';
import { featureLabel } from '../types';
import { commandAction, commandVariant, HEM } from './commands';
import type { UserAction } from './types';

/** A flange command runs under this name: "Hem" folded flat, else "Flange"; one button is lit. */
const flangeRunsAs = (label: 'Flange' | 'Hem') => (s: StoreState) =>
  s.command?.kind === 'smFlange' && featureLabel(s.command.draft) === label;

export const SHEET_ACTIONS: readonly UserAction[] = [
  commandAction('smFace', { label: 'Face', icon: 'sheet' }),
  commandAction('smContour', { label: 'Contour Flange', icon: 'contour' }),
  commandAction('smLoft', { label: 'Lofted Flange', icon: 'smLoft' }),
  { ...commandAction('smFlange', { label: 'Flange', icon: 'flange' }), active: flangeRunsAs('Flange') },
  commandAction('smCut', { label: 'Cut', icon: 'smCut' }),
  {
    ...commandVariant('sheet.hem', 'smFlange', { label: 'Hem', icon: 'hem' }, false, HEM),
    active: flangeRunsAs('Hem'),
  },
  commandVariant('sheet.cornerRound', 'fillet', { label: 'Corner Round', icon: 'fillet' }, true),
  commandVariant('sheet.cornerChamfer', 'chamfer', { label: 'Corner Chamfer', icon: 'chamfer' }, true),
];
