// Routes the pointer events of the 3D view's host element to whoever owns them at that moment,
// in a fixed order: the view cube, the value arrow and the move gizmo take a press first; a move
// without buttons is a hover pick, run once per animation frame; a release that stays close to
// its press is a click (the marking menu for the right button, the command's pick for the left).
// Owners that the view does not have yet (assembly, form and sketch editors) are hook points.
import type { Hit, PickWant } from '../pick/types';
import type { Scene } from '../Scene';
import { clickModifier, judgeClick, type ClickModifier, type NavigationMode } from './clicks';

/** What the routing asks of its surroundings. */
export interface PointerDeps {
  /** the want set of the pick in the present state, or null when nothing is picked */
  want(): PickWant | null;
  /** a plain left click on the view, with what it hit and its modifier */
  click(hit: Hit | null, mod: ClickModifier): void;
  /** a right click at a point of the host (CSS pixels from its corner) */
  menu(x: number, y: number, hit: Hit | null): void;
  /** the hovered item changed */
  hover(hit: Hit | null): void;
  navMode(): NavigationMode;
  inCommand(): boolean;
  /** the sketch editor is open, and its tool */
  sketch(): { tool: string } | null;
}

/** A press that something other than the plain click judging has taken. */
interface CubeDrag {
  kind: 'cube';
  /** the cube's direction under the press */
  dir: readonly number[];
  dragged: boolean;
  lastX: number;
  lastY: number;
}

type Owned = CubeDrag;

interface Press {
  x: number;
  y: number;
  button: number;
  owned: Owned | null;
}

/** The view cube's drag starts after this many pixels. */
const CUBE_DRAG_PX = 4;

/** A direction of the view cube as a named view: the six face directions have names. */
export function cubeView(dir: readonly number[]): { name: string; dir?: [number, number, number] } {
  const [x, y, z] = dir;
  const axes = Math.abs(x) + Math.abs(y) + Math.abs(z);
  if (axes === 1) {
    if (x === 1) return { name: 'right' };
    if (x === -1) return { name: 'left' };
    if (y === 1) return { name: 'top' };
    if (y === -1) return { name: 'bottom' };
    if (z === 1) return { name: 'front' };
    return { name: 'back' };
  }
  return { name: 'custom', dir: [x, y, z] };
}

/** What the scene may offer the routing beyond its fixed members. */
interface CubeScene {
  cubePick(clientX: number, clientY: number): readonly number[] | null;
}

function cubeOf(scene: Scene): CubeScene | null {
  const s = scene as unknown as Partial<CubeScene>;
  return typeof s.cubePick === 'function' ? (s as CubeScene) : null;
}

export class ViewPointer {
  private press: Press | null = null;
  private frame = 0;
  private last: { x: number; y: number } | null = null;
  private hovered: Hit | null = null;
  private readonly off: (() => void)[] = [];

  constructor(
    private readonly host: HTMLElement,
    private readonly scene: Scene,
    private readonly deps: PointerDeps,
  ) {
    const on = <K extends keyof HTMLElementEventMap>(
      type: K,
      fn: (e: HTMLElementEventMap[K]) => void,
      capture = false,
    ) => {
      host.addEventListener(type, fn as EventListener, { capture });
      this.off.push(() => host.removeEventListener(type, fn as EventListener, { capture }));
    };
    // the press is judged before the orbit controls see it, so an owner can switch them off
    on('pointerdown', (e) => this.down(e), true);
    on('pointermove', (e) => this.move(e));
    on('pointerup', (e) => this.up(e));
    on('pointerleave', () => this.leave());
  }

  dispose(): void {
    cancelAnimationFrame(this.frame);
    for (const off of this.off) off();
  }

  private down(e: PointerEvent): void {
    const owned = this.takePress(e);
    this.press = { x: e.clientX, y: e.clientY, button: e.button, owned };
    if (owned) {
      this.scene.controls.enabled = false;
      this.host.setPointerCapture?.(e.pointerId);
    }
  }

  /** The first owner that takes the press, in order. */
  private takePress(e: PointerEvent): Owned | null {
    const cube = cubeOf(this.scene);
    const dir = e.button === 0 && cube ? cube.cubePick(e.clientX, e.clientY) : null;
    if (dir) return { kind: 'cube', dir, dragged: false, lastX: e.clientX, lastY: e.clientY };
    return null;
  }

  private move(e: PointerEvent): void {
    const owned = this.press?.owned;
    if (owned?.kind === 'cube') {
      const dx = e.clientX - owned.lastX;
      const dy = e.clientY - owned.lastY;
      if (!owned.dragged && Math.hypot(e.clientX - this.press!.x, e.clientY - this.press!.y) < CUBE_DRAG_PX) return;
      owned.dragged = true;
      owned.lastX = e.clientX;
      owned.lastY = e.clientY;
      this.scene.orbitBy(dx, dy);
      return;
    }
    if (e.buttons !== 0) return;
    this.last = { x: e.clientX, y: e.clientY };
    if (!this.frame) this.frame = requestAnimationFrame(() => this.hoverNow());
  }

  /** The hover pick of the last cursor position, once per frame. */
  private hoverNow(): void {
    this.frame = 0;
    const at = this.last;
    if (!at) return;
    const want = this.deps.want();
    const hit = want ? this.scene.pick(at.x, at.y, want) : null;
    this.setHover(hit);
  }

  private setHover(hit: Hit | null): void {
    if (sameHit(hit, this.hovered)) return;
    this.hovered = hit;
    this.deps.hover(hit);
  }

  private leave(): void {
    this.last = null;
    if (!this.press) this.setHover(null);
  }

  private up(e: PointerEvent): void {
    const press = this.press;
    this.press = null;
    this.scene.controls.enabled = true;
    if (!press) return;
    if (press.owned) {
      this.host.releasePointerCapture?.(e.pointerId);
      this.release(press.owned);
      return;
    }
    const sketch = this.deps.sketch();
    const verdict = judgeClick({
      pressButton: press.button,
      button: e.button,
      dx: e.clientX - press.x,
      dy: e.clientY - press.y,
      alt: e.altKey,
      navMode: this.deps.navMode(),
      inSketch: sketch !== null,
      sketchTool: sketch?.tool,
    });
    if (verdict !== 'click') return;
    if (e.button === 2) {
      const r = this.host.getBoundingClientRect();
      this.deps.menu(e.clientX - r.left, e.clientY - r.top, this.pickAt(e, MENU_WANT));
      return;
    }
    // only plain left clicks pick
    if (e.button !== 0 || e.altKey || sketch) return;
    const want = this.deps.want();
    const hit = want ? this.scene.pick(e.clientX, e.clientY, want) : null;
    this.deps.click(hit, clickModifier(e, this.deps.inCommand()));
  }

  private release(owned: Owned): void {
    if (owned.kind === 'cube' && !owned.dragged) {
      const view = cubeView(owned.dir);
      this.scene.setView(view.name, true, view.dir);
    }
  }

  private pickAt(e: PointerEvent, want: PickWant): Hit | null {
    return this.scene.pick(e.clientX, e.clientY, want);
  }
}

/** What the marking menu looks under the cursor for: a plane or face to sketch on, a profile, a body. */
const MENU_WANT: PickWant = { faces: true, edges: true, regions: true, planes: true };

function sameHit(a: Hit | null, b: Hit | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  return (
    a.kind === b.kind &&
    a.body === b.body &&
    a.index === b.index &&
    a.sketch === b.sketch &&
    a.geom === b.geom &&
    a.label === b.label &&
    a.work === b.work
  );
}
