// Actions of the sketch and profile kinds: starting a 2D sketch, the profile commands of the 3D
// model tab and the surface tab's variants that make surface bodies from sketch curves.
import { commandAction, commandVariant } from './commands';
import { ORIGIN_PLANES } from '../types';
import { always, call, type UserAction } from './types';

export const PROFILE_ACTIONS: readonly UserAction[] = [
  {
    id: 'sketch',
    label: 'Start 2D Sketch',
    icon: 'sketch',
    keys: ['S'],
    scope: 'model',
    makes: 'sketch',
    // a sketch may not replace a running command the way another command does
    enabled: (s) => s.command === null,
    perform: () => ({ calls: [call('beginSketchPlanePick')] }),
  },
  // the marking menu's sketch on the plane or planar face under the cursor (the view starts it
  // there; reached otherwise it asks for a plane)
  {
    id: 'menu.newSketch',
    label: 'New Sketch',
    icon: 'sketch',
    makes: 'sketch',
    enabled: always,
    perform: () => ({ calls: [call('beginSketchPlanePick')] }),
  },
  ...(['XY', 'XZ', 'YZ'] as const).map((name): UserAction => ({
    // the browser's origin rows: a double click sketches on that plane at once
    id: `sketch.on${name}`,
    label: `Sketch on ${name} Plane`,
    icon: 'sketch',
    makes: 'sketch',
    enabled: always,
    perform: () => ({
      calls: [
        call('select', { kind: 'plane', plane: structuredClone(ORIGIN_PLANES[name]), label: `${name} Plane` }, false),
        call('beginSketchPlanePick'),
      ],
    }),
  })),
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
