// The page's test hook of the assembly's view for the browser tests: the assembly store and the
// view's tip and menu, where a point of the assembly lies on screen, and what the overlay and the
// see-through neighbours hold. Installed by the page's hooks, never at import.
import { toWorld } from '../mat4';
import { useAsm } from '../state';
import type { V3 } from '../types';
import { GHOSTS_NAME } from './ghosts';
import { OVERLAY_NAME } from './overlay';
import { useAsmUi } from './ui';
import { activeView, corner } from './view';

export interface AsmAutomation {
  store: typeof useAsm;
  ui: typeof useAsmUi;
  /** the client pixel of a point given in an occurrence's own coordinates, when a view is mounted */
  clientOf(occ: string, p: V3): { x: number; y: number } | null;
  /** how many objects the overlay and the see-through neighbours hold */
  counts(): { overlay: number; ghosts: number };
}

declare global {
  interface Window {
    __plovexAsm?: AsmAutomation;
  }
}

export function installAsmAutomation(): void {
  window.__plovexAsm = {
    store: useAsm,
    ui: useAsmUi,
    clientOf: (occ, p) => {
      const view = activeView();
      const o = useAsm.getState().doc?.occurrences.find((x) => x.id === occ);
      if (!view || !o) return null;
      const q = view.toScreen(toWorld(o.T, p));
      const c = corner(view);
      return { x: q.x + c.x, y: q.y + c.y };
    },
    counts: () => {
      const scene = activeView()?.scene;
      const n = (name: string) => scene?.getObjectByName(name)?.children.length ?? 0;
      return { overlay: n(OVERLAY_NAME), ghosts: n(GHOSTS_NAME) };
    },
  };
}
