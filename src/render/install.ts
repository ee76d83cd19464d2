// The render studio's registration. It keeps no state the store does not: its scene layer hands
// the 3D view to the studio while the environment is "render" (and back when it is left) and
// passes each change of the render settings on. The view it was given also answers the picture
// the file operations save and the progress the view shows. The studio takes no key of its own:
// Escape and the Render tab's shortcuts are the action registry's render scope.
import type { Environment } from '../model/environment';
import type { RenderSettings } from '../model/options';
import { useStore, type StoreState } from '../model/store';
import type { StudioProgress } from './handOver';

/** What a renderer holds: geometries and textures uploaded, shader programs compiled. */
export interface RendererMemory {
  geometries: number;
  textures: number;
  programs: number;
}

/** What the studio needs of the 3D view. */
export interface StudioView {
  enterStudio(settings: RenderSettings): void;
  updateStudio(settings: RenderSettings): void;
  exitStudio(): void;
  /** draws now and answers the frame as a PNG data URL */
  capture(): string;
  studioProgress(): StudioProgress | null;
  /** what the view's renderer holds, to see that the studio leaves nothing behind */
  rendererMemory(): RendererMemory;
}

/** The live 3D view, while one exists. */
let liveView: StudioView | null = null;

const inStudio = (s: StoreState) => s.env === 'render';

/** Follows the store: the view's frames go to the studio while the environment is "render". */
function followStudio(view: StudioView): () => void {
  liveView = view;
  let open = false;
  const sync = (s: StoreState, prev: StoreState | null) => {
    if (inStudio(s) && !open) {
      open = true;
      view.enterStudio(s.render);
    } else if (!inStudio(s) && open) {
      open = false;
      view.exitStudio();
    } else if (open && prev && s.render !== prev.render) {
      view.updateStudio(s.render);
    }
  };
  sync(useStore.getState(), null);
  const unsubscribe = useStore.subscribe(sync);
  return () => {
    unsubscribe();
    if (open) view.exitStudio();
    if (liveView === view) liveView = null;
  };
}

/** The 3D view's picture as a PNG data URL, drawn and read at once; none without a live view. */
export function viewPicture(): string | null {
  return liveView ? liveView.capture() : null;
}

/** The studio's samples against those asked for; none outside the studio. */
export function studioProgress(): StudioProgress | null {
  return liveView?.studioProgress() ?? null;
}

/** What the live view's renderer holds; none without a view. */
export function viewMemory(): RendererMemory | null {
  return liveView?.rendererMemory() ?? null;
}

export const renderEnvironment: Environment<StudioView> = {
  id: 'render',
  active: (s) => inStudio(s) && s.mode !== 'sketch',
  // the studio's keys are the registry's
  key: () => false,
  sceneLayer: followStudio,
};
