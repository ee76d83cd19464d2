// In the browser front end, end-to-end tests drive the service through the page's own command
// bridge, rebuild client and export wrapper, and set up documents through the design store. This
// gives a script in the page nothing it did not have: the page already holds the token and the store.
// The 3D view lends a reader of what it shows (the bodies' display matrices while a drive plays,
// its camera and whether that is on a flight) and of what its renderer holds on the graphics card. The messages shown are kept as they come:
// a message clears itself 4 s after it shows, which a busy machine can outlast before a test reads it.
import { useStore } from '../model/store';
import type { Message } from '../model/session';
import { exportModel, rebuild } from './api';
import { hasKernel, invoke, servedByBrowserFrontEnd } from './bridge';

declare global {
  interface Window {
    __plovex?: {
      invoke: typeof invoke;
      hasKernel: typeof hasKernel;
      rebuild: typeof rebuild;
      exportModel: typeof exportModel;
      store: typeof useStore;
      bodyTransforms: () => number[][];
      rendererMemory: () => RendererMemory | null;
      camera: () => ViewCamera | null;
      cameraFlying: () => boolean;
      messageCount: () => number;
      messagesSince: (mark: number) => readonly Message[];
    };
  }
}

/** What the 3D view shows, read on demand; nothing while no view exists. */
export interface ViewReadout {
  bodyTransforms(): number[][];
  rendererMemory?(): RendererMemory | null;
  camera?(): ViewCamera | null;
  /** whether the camera is on a flight between views (which ends on its own timer) */
  cameraFlying?(): boolean;
}

/** The 3D view's camera as plain numbers: its target, the unit direction to the eye, its up, distance and zoom. */
export interface ViewCamera {
  target: number[];
  dir: number[];
  up: number[];
  distance: number;
  zoom: number;
}

/** What a renderer holds: geometries and textures uploaded, shader programs compiled. */
export interface RendererMemory {
  geometries: number;
  textures: number;
  programs: number;
}

/** The most messages kept, the oldest let go first; marks count every message, kept or let go. */
const KEPT_MESSAGES = 500;

export function installAutomation(view: ViewReadout = { bodyTransforms: () => [] }): void {
  if (!servedByBrowserFrontEnd()) return;
  const shown: Message[] = [];
  let letGo = 0;
  useStore.subscribe((s, prev) => {
    if (s.messageSeq === prev.messageSeq || !s.message) return;
    shown.push(s.message);
    if (shown.length > KEPT_MESSAGES) {
      shown.shift();
      ++letGo;
    }
  });
  window.__plovex = {
    invoke,
    hasKernel,
    rebuild,
    exportModel,
    store: useStore,
    bodyTransforms: view.bodyTransforms,
    rendererMemory: view.rendererMemory ?? (() => null),
    camera: view.camera ?? (() => null),
    cameraFlying: view.cameraFlying ?? (() => false),
    messageCount: () => letGo + shown.length,
    messagesSince: (mark) => shown.slice(Math.max(0, mark - letGo)),
  };
}
