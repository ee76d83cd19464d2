// The workbench's environments in priority order, as the composition root registers them: the
// first one active in a state owns the keys and the view's pointer. An open sketch comes first,
// as a sketch can be opened from the mesh environment (a mesh section). Environments the store
// can show without a registration of their own say here why.
import { assemblyEnvironment } from '../assembly/viewport/environment';
import { drawingEnvironment } from '../drawing/install';
import { formEnvironment } from '../form/environment';
import { meshEnvironment } from '../mesh/install';
import { renderEnvironment } from '../render/install';
import type { Environment } from '../model/environment';
import type { Env } from '../model/session';
import { sketchEnvironment } from '../sketch/editor/environment';

export const ENVIRONMENTS: readonly Environment[] = [
  sketchEnvironment,
  meshEnvironment,
  drawingEnvironment,
  formEnvironment,
  renderEnvironment,
  assemblyEnvironment,
];

/** The store's environments that take their keys from the action registry alone, and why. */
export const WITHOUT_REGISTRATION: Readonly<Partial<Record<Env, string>>> = {
  model: 'part modelling at rest: its keys are the action registry’s',
  sheet: 'sheet metal is part modelling with its own tab: its features run as commands',
};
