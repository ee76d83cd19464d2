// The workbench's environments in priority order, as the composition root registers them: the
// first one active in a state owns the keys and the view's pointer, and is where the workbench is.
// An open sketch comes first, as a sketch can be opened from the mesh environment (a mesh section);
// an assembly at its top level comes before the part environments, whose store shows the part
// below it.
import { assemblyEnvironment } from '../assembly/viewport/environment';
import { drawingEnvironment } from '../drawing/install';
import { formEnvironment } from '../form/environment';
import { meshEnvironment } from '../mesh/install';
import { partEnvironment, sheetEnvironment } from '../part/environment';
import { renderEnvironment } from '../render/install';
import type { Environment } from '../model/environment';
import { sketchEnvironment } from '../sketch/editor/environment';

export const ENVIRONMENTS: readonly Environment[] = [
  sketchEnvironment,
  meshEnvironment,
  drawingEnvironment,
  formEnvironment,
  renderEnvironment,
  assemblyEnvironment,
  sheetEnvironment,
  partEnvironment,
];
