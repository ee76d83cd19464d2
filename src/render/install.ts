// The render studio's registration. It keeps no state the store does not: its scene layer makes
// the studio's hand-over on the 3D view's renderer and hands it the view's frames, which it draws
// while the environment is "render"; each change of the render settings is passed on. The view it
// was given also answers the picture the file operations save, and the hand-over the progress the
// view shows. It takes the frame's panel with its settings, the appearance browser under them, and
// puts its progress over the view. The studio takes no key of its own: Escape and the Render tab's
// shortcuts are the action registry's render scope.
import type * as THREE from 'three';
import type { RendererMemory } from '../kernel/automation';
import type { Environment } from '../model/environment';
import { studioRibbon } from './tab';
import { useStore, type StoreState } from '../model/store';
import type { FrameTaker } from '../viewport/frameTaker';
import { StudioHandOver, type StudioProgress } from './handOver';
import { studioOverlay } from './ui/StudioOverlay';
import { StudioColumn } from './ui/StudioPanel';

/** What the studio needs of the 3D view. */
export interface StudioView {
  readonly renderer: THREE.WebGLRenderer;
  /** asks for a frame */
  request(): void;
  /** hands the view's frames to `taker` while it is open; gives back what takes them back */
  handFramesTo(taker: FrameTaker): () => void;
  /** draws now and answers the frame as a PNG data URL */
  capture(): string;
  /** what the view's renderer holds, to see that the studio leaves nothing behind */
  rendererMemory(): RendererMemory;
}

/** The live 3D view and the studio's hand-over on it, while one exists. */
let live: { view: StudioView; handOver: StudioHandOver } | null = null;

const inStudio = (s: StoreState) => s.env === 'render';

/** Follows the store: the view's frames go to the studio while the environment is "render". */
function followStudio(view: StudioView): () => void {
  const handOver = new StudioHandOver(view.renderer, () => view.request());
  const giveBack = view.handFramesTo(handOver);
  const mine = { view, handOver };
  live = mine;
  let open = false;
  const sync = (s: StoreState, prev: StoreState | null) => {
    if (inStudio(s) && !open) {
      open = true;
      handOver.enter(s.render);
    } else if (!inStudio(s) && open) {
      open = false;
      handOver.exit();
    } else if (open && prev && s.render !== prev.render) {
      handOver.update(s.render);
    }
  };
  sync(useStore.getState(), null);
  const unsubscribe = useStore.subscribe(sync);
  return () => {
    unsubscribe();
    giveBack();
    handOver.dispose();
    if (live === mine) live = null;
  };
}

/** The 3D view's picture as a PNG data URL, drawn and read at once; none without a live view. */
function viewPicture(): string | null {
  return live ? live.view.capture() : null;
}

/** The studio's samples against those asked for; none outside the studio. */
export function studioProgress(): StudioProgress | null {
  return live?.handOver.progress() ?? null;
}

/** What the live view's renderer holds; none without a view. */
export function viewMemory(): RendererMemory | null {
  return live?.view.rendererMemory() ?? null;
}

export const renderEnvironment: Environment<StudioView> = {
  id: 'render',
  active: (s) => inStudio(s) && s.mode !== 'sketch',
  // the studio's keys are the registry's: its scope after a running measurement's, with the view's
  key: () => false,
  shortcuts: { others: 'shared', after: 'measure' },
  sceneLayer: followStudio,
  ribbon: studioRibbon,
  viewPicture,
  frame: {
    panel: { shows: inStudio, screen: StudioColumn },
    overlay: { shows: inStudio, screen: studioOverlay(studioProgress) },
  },
};
