// The workbench's icon drawings, one for every name of the registry's icon list: the families
// join into one record whose type requires exactly those names, so a name added to the list
// without a drawing, or a drawing under a name the list lacks, does not compile.
import type { IconName } from '../../model/actions/icons';
import { APP_ICONS } from './app';
import { ENVIRONMENT_ICONS } from './environments';
import { FORM_ICONS } from './form';
import { MODELLING_ICONS } from './modelling';
import { SKETCHING_ICONS } from './sketching';
import type { Drawing } from './strokes';

export type { Drawing } from './strokes';

export const ICONS: Readonly<Record<IconName, Drawing>> = {
  ...APP_ICONS,
  ...MODELLING_ICONS,
  ...SKETCHING_ICONS,
  ...ENVIRONMENT_ICONS,
  ...FORM_ICONS,
};
