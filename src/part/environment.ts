// The part environments' registrations: part modelling, where the workbench is at rest, and sheet
// metal, part modelling with its own tab. Their actions are the registry's own (the features they
// make run as commands of the part), their keys the registry's, their undo the part's feature list.
// Sheet metal lays its flat pattern over the view while it is shown.
import { FlatPatternOverlay } from '../drawing/flat/FlatPatternOverlay';
import type { Environment } from '../model/environment';
import { partRibbon, sheetRibbon } from './tabs';

export const sheetEnvironment: Environment = {
  id: 'sheet',
  active: (s) => s.env === 'sheet',
  ribbon: sheetRibbon,
  frame: { overlay: { shows: (s) => s.showFlat, screen: FlatPatternOverlay } },
};

export const partEnvironment: Environment = {
  id: 'model',
  active: (s) => s.env === 'model',
  modelMenu: true,
  ribbon: partRibbon,
};
