// Actions of the sketch and profile kinds: starting a 2D sketch, the profile commands of the 3D
// model tab and the surface tab's variants that make surface bodies from sketch curves.
import { commandAction, commandVariant } from './commands';
import { pending, type UserAction } from './types';

export const PROFILE_ACTIONS: readonly UserAction[] = [
  pending({
    id: 'sketch',
    label: 'Start 2D Sketch',
    icon: 'sketch',
    keys: ['S'],
    scope: 'model',
    makes: 'sketch',
    undo: 'commit',
    // a sketch may not replace a running command the way another command does
    enabled: (s) => s.command === null,
  }),
  // the marking menu's sketch on the plane or planar face under the cursor
  pending({ id: 'menu.newSketch', label: 'New Sketch', icon: 'sketch', makes: 'sketch', undo: 'commit' }),
  commandAction('sketch3d', { label: 'Start 3D Sketch', icon: 'sketch' }),
  commandAction('extrude', { label: 'Extrude', icon: 'extrude', key: 'E' }),
  commandAction('revolve', { label: 'Revolve', icon: 'revolve', key: 'R' }),
  commandAction('loft', { label: 'Loft', icon: 'loft' }),
  commandAction('sweep', { label: 'Sweep', icon: 'sweep' }),
  commandAction('coil', { label: 'Coil', icon: 'coil' }),
  commandAction('pipe', { label: 'Pipe', icon: 'pipe' }),
  commandAction('rib', { label: 'Rib', icon: 'rib' }),
  commandAction('emboss', { label: 'Emboss', icon: 'emboss' }),
  commandAction('patch', { label: 'Patch', icon: 'fillHoles' }),
  commandAction('stitch', { label: 'Stitch', icon: 'combine' }),
  commandVariant('surface.extrude', 'extrude', { label: 'Extrude', icon: 'extrude' }, false, { surface: true }),
  commandVariant('surface.revolve', 'revolve', { label: 'Revolve', icon: 'revolve' }, false, { surface: true }),
  commandVariant('surface.sweep', 'sweep', { label: 'Sweep', icon: 'sweep' }, false, { surface: true }),
  commandVariant('surface.loft', 'loft', { label: 'Loft', icon: 'loft' }, false, { surface: true }),
];
