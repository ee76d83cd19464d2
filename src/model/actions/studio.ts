// Actions of the Render tab of the render studio: ray tracing or the realtime view, the lighting
// and ground of the scene, saving the image and leaving the studio. Render settings belong to the
// session, not to a document.
import type { StoreState } from '../store';
import { always, call, type UserAction } from './types';

type Lighting = StoreState['render']['lighting'];

function lighting(id: string, label: string, which: Lighting): UserAction {
  return {
    id,
    label,
    icon: 'lighting',
    enabled: always,
    active: (s) => s.render.lighting === which,
    perform: () => ({ calls: [call('setRender', { lighting: which })] }),
  };
}

export const STUDIO_ACTIONS: readonly UserAction[] = [
  {
    id: 'studio.render',
    label: 'Render Image',
    icon: 'render',
    enabled: always,
    active: (s) => s.render.raytrace,
    perform: () => ({ calls: [call('setRender', { raytrace: true })] }),
  },
  {
    id: 'studio.saveImage',
    label: 'Save Image',
    icon: 'image',
    enabled: always,
    perform: () => ({ calls: [call('saveRenderFile')] }),
  },
  {
    id: 'studio.realtime',
    label: 'Realtime',
    icon: 'shaded',
    enabled: always,
    active: (s) => !s.render.raytrace,
    perform: () => ({ calls: [call('setRender', { raytrace: false })] }),
  },
  lighting('studio.lightStudio', 'Studio', 'studio'),
  lighting('studio.lightSoft', 'Soft Light', 'soft'),
  lighting('studio.lightDark', 'Dark Stage', 'dark'),
  lighting('studio.lightSky', 'Outdoor', 'sky'),
  {
    id: 'studio.ground',
    label: 'Ground Plane',
    icon: 'plane',
    enabled: always,
    active: (s) => s.render.ground,
    perform: (s) => ({ calls: [call('setRender', { ground: !s.render.ground })] }),
  },
  {
    id: 'studio.finish',
    label: 'Finish Render Studio',
    icon: 'exit',
    keys: ['Escape'],
    scope: 'render',
    enabled: always,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
