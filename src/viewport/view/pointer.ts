// Routes the pointer events of the 3D view's host element to whoever owns them at that moment,
// in a fixed order: the view cube, the value arrow and the move gizmo take a press first; a move
// without buttons is a hover pick, run once per animation frame; a release that stays close to
// its press is a click (the marking menu for the right button, the command's pick for the left).
// After the view's own handling, every event is offered to the active environment (the open
// sketch), or before it to one that asks (the assembly); the environments are the view's only
// other pointer listeners.
import { activeEnvironment, offerPointer } from '../../model/input';
import { useStore } from '../../model/store';
import { fmtLen, fmtLenU } from '../../model/units';
import { offsetPlane, planeFromFace } from '../../model/planes';
import type { Attach, PlaneDef, V3 } from '../../model/types';
import { add, normalize, scale, sub } from '../../model/vec';
import type { GizmoHandle } from '../pick/gizmo';
import type { Hit, PickWant } from '../pick/types';
import type { ValueArrow } from '../rules';
import type { Scene } from '../Scene';
import { clickModifier, judgeClick, type ClickModifier, type NavigationMode } from './clicks';
import { arrowDragValue, dragStep, gizmoPatch, lineParam, planeDragOffset, planeStep } from './drags';

/** What the routing asks of its surroundings. */
export interface PointerDeps {
  /** the want set of the pick in the present state, or null when nothing is picked */
  want(): PickWant | null;
  /** a plain left click on the view at a client point, with its modifier */
  click(at: { x: number; y: number }, mod: ClickModifier): void;
  /** a right click at a point of the host (CSS pixels from its corner) */
  menu(x: number, y: number, hit: Hit | null): void;
  /** the hovered item changed */
  hover(hit: Hit | null): void;
  /** after each hover pick: the cursor (client pixels) and what it is over, for the markers that follow it */
  hovered(at: { x: number; y: number }, hit: Hit | null): void;
  navMode(): NavigationMode;
  inCommand(): boolean;
  /** the sketch editor is open, and its tool */
  sketch(): { tool: string } | null;
  /** the running command's value arrow and move gizmo, when it shows them */
  arrow(): ValueArrow | null;
  gizmo(): V3 | null;
  /** the handle under the cursor without buttons (the arrow or a gizmo handle), or none */
  hot(handle: 'arrow' | GizmoHandle | null): void;
  /** the tooltip beside the cursor during a drag (host pixels), or none */
  tooltip(tip: { x: number; y: number; text: string } | null): void;
  /** a work plane's drag begins on another plane or face: the click on it sets the draft's base */
  planeClick(hit: Hit): void;
  /** the offset text of a new sketch's plane being dragged, for the banner; null when none */
  planeOffset(text: string | null): void;
  /** starts a sketch on a plane (attached to a face, or on a work plane) */
  startSketch(plane: PlaneDef, on: { onPlane?: string; attach?: Attach }): void;
}

/** A plane drag starts after this many pixels. */
const PLANE_DRAG_PX = 5;

/** A press that something other than the plain click judging has taken. */
interface CubeDrag {
  kind: 'cube';
  /** the cube's direction under the press */
  dir: readonly number[];
  dragged: boolean;
  lastX: number;
  lastY: number;
}

interface ArrowDrag {
  kind: 'arrow';
  arrow: ValueArrow;
  /** the ray parameter along the arrow where it was pressed */
  t0: number;
}

interface GizmoDrag {
  kind: 'gizmo';
  handle: GizmoHandle;
  p0: V3;
  /** the translation a body move started with */
  startTranslation: V3;
  /** the first move of the drag went into the 3D sketch's history */
  recorded: boolean;
}

interface PlaneDrag {
  kind: 'plane';
  /** for a new sketch (else for the running work plane) */
  sketch: boolean;
  started: boolean;
  /** the plane or face pressed when it is not the work plane itself */
  fresh: Hit | null;
  base: PlaneDef;
  /** the pressed point moved back by the start offset along the normal */
  anchor: V3;
  /** the pressed point, through which the cursor's travel along the normal is measured */
  at: V3;
  startOffset: number;
  t0: number;
  offset: number;
}

type Owned = CubeDrag | ArrowDrag | GizmoDrag | PlaneDrag;

/** The plane of a plane hit or a planar face hit, else null. */
function planeOfHit(hit: Hit | null): PlaneDef | null {
  if (hit?.kind === 'plane' && hit.plane) return hit.plane;
  if (hit?.kind === 'face' && hit.label === 'plane' && hit.normal) return planeFromFace(hit.point, hit.normal);
  return null;
}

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
    // the press is judged before the orbit controls see it, so an owner can switch them off;
    // each event goes on to the active environment after the view's own widgets
    // (an environment that asks for it is offered the event first, and the view leaves an event
    // it took alone)
    const route = (e: PointerEvent | MouseEvent, own: () => void) => {
      const env = activeEnvironment(useStore.getState());
      if (env?.pointerFirst) {
        if (!env.pointer?.(e)) own();
        return;
      }
      own();
      offerPointer(e, useStore.getState());
    };
    on('pointerdown', (e) => route(e, () => this.down(e)), true);
    on('pointermove', (e) => route(e, () => this.move(e)));
    on('pointerup', (e) => route(e, () => this.up(e)));
    on('pointerleave', (e) => (this.leave(), route(e, () => {})));
    on('dblclick', (e) => route(e, () => {}));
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

  /**
   * The first owner that takes the press, in order: the view cube, the value arrow, the move
   * gizmo. (The assembly, the form editor, plane drags and the sketch editor come in this order
   * as they exist.)
   */
  private takePress(e: PointerEvent): Owned | null {
    if (e.button !== 0) return null;
    const dir = this.scene.cubePick(e.clientX, e.clientY);
    if (dir) return { kind: 'cube', dir, dragged: false, lastX: e.clientX, lastY: e.clientY };
    if (e.altKey || this.deps.navMode() || this.deps.sketch()) return null;
    const plane = this.planePress(e);
    if (plane) return plane;
    const arrow = this.deps.arrow();
    if (arrow && this.scene.pickValueArrow(e.clientX, e.clientY)) {
      return { kind: 'arrow', arrow, t0: this.arrowParam(arrow, e) };
    }
    const at = this.deps.gizmo();
    const handle = at ? this.scene.pickGizmo(e.clientX, e.clientY) : null;
    if (at && handle) {
      const draft = useStore.getState().command?.draft;
      const startTranslation: V3 = draft?.type === 'moveBody' ? [...draft.translate] : [0, 0, 0];
      return { kind: 'gizmo', handle, p0: at, startTranslation, recorded: false };
    }
    return null;
  }

  /** A press that may drag a plane: the running work plane's, or a new sketch's. */
  private planePress(e: PointerEvent): PlaneDrag | null {
    const s = useStore.getState();
    const cmd = s.command;
    const draft = cmd?.draft;
    const make = (sketch: boolean, fresh: Hit | null, base: PlaneDef, at: V3, startOffset: number): PlaneDrag => {
      const n = normalize(base.normal);
      const t0 = lineParam(this.scene.cursorRay(e.clientX, e.clientY), at, n);
      const anchor = sub(at, scale(n, startOffset));
      return { kind: 'plane', sketch, started: false, fresh, base, anchor, at, startOffset, t0, offset: startOffset };
    };
    if (draft?.type === 'workPlane' && draft.method !== 'angle' && cmd?.pick === 'plane') {
      const own = this.scene.pickWorkPlane(e.clientX, e.clientY, draft.id);
      if (own) return make(false, null, draft.base, own, draft.offset);
      const hit = this.scene.pick(e.clientX, e.clientY, { faces: true, planes: true, skipWork: draft.id });
      const base = planeOfHit(hit);
      return base && hit ? make(false, hit, base, hit.point, 0) : null;
    }
    if (s.pickingSketchPlane && !cmd) {
      const hit = this.scene.pick(e.clientX, e.clientY, { faces: true, planes: true });
      const base = planeOfHit(hit);
      return base && hit ? make(true, hit, base, hit.point, 0) : null;
    }
    return null;
  }

  private dragPlane(drag: PlaneDrag, e: PointerEvent): void {
    const press = this.press!;
    if (!drag.started) {
      if (Math.hypot(e.clientX - press.x, e.clientY - press.y) < PLANE_DRAG_PX) return;
      drag.started = true;
      this.setHover(null);
      if (drag.sketch) {
        // the dragged plane shows as a work plane being made
        useStore.getState().startCommand('workPlane');
        this.scene.setPlanesVisible(false);
      } else if (drag.fresh) {
        // the plane or face pressed becomes the base, as a click on it would make it
        this.deps.planeClick(drag.fresh);
        const draft = useStore.getState().command?.draft;
        if (draft?.type === 'workPlane') drag.base = draft.base;
      }
    }
    const s = useStore.getState();
    if (s.command?.draft.type !== 'workPlane') return;
    const n = normalize(drag.base.normal);
    const travel = lineParam(this.scene.cursorRay(e.clientX, e.clientY), drag.at, n) - drag.t0;
    drag.offset = planeDragOffset(drag.startOffset, travel, planeStep(s.units, e.shiftKey));
    s.updateDraft({ base: drag.base, offset: drag.offset, plane: offsetPlane(drag.base, drag.offset) } as never);
    this.scene.setMarkers({ arrow: { a: drag.anchor, b: add(drag.anchor, scale(n, drag.offset)) } });
    const text = fmtLenU(drag.offset, s.units === 'in' ? 'in' : 'mm');
    this.tip(e, `Offset ${text}`);
    if (drag.sketch) this.deps.planeOffset(text);
  }

  /** Ends a started plane drag: a new sketch starts on the dragged plane. */
  private endPlane(drag: PlaneDrag): void {
    this.scene.setMarkers(null);
    this.deps.tooltip(null);
    if (!drag.sketch) return;
    this.deps.planeOffset(null);
    const s = useStore.getState();
    if (s.command?.draft.type === 'workPlane') s.cancelCommand();
    const plane = offsetPlane(drag.base, drag.offset);
    const hit = drag.fresh!;
    if (hit.kind === 'face' && hit.normal) {
      this.deps.startSketch(plane, { attach: { point: [...hit.point], normal: [...hit.normal], offset: drag.offset } });
    } else {
      this.deps.startSketch(plane, hit.work && drag.offset === 0 ? { onPlane: hit.work } : {});
    }
  }

  private arrowParam(arrow: ValueArrow, e: PointerEvent): number {
    return lineParam(this.scene.cursorRay(e.clientX, e.clientY), arrow.foot, arrow.dir);
  }

  private tip(e: PointerEvent, text: string): void {
    const r = this.host.getBoundingClientRect();
    this.deps.tooltip({ x: e.clientX - r.left + 16, y: e.clientY - r.top + 16, text });
  }

  private dragArrow(drag: ArrowDrag, e: PointerEvent): void {
    const s = useStore.getState();
    if (!s.command) return;
    const t = this.arrowParam(drag.arrow, e) - drag.t0;
    const value = arrowDragValue(drag.arrow, drag.arrow.value, t, dragStep(s.units, e.shiftKey));
    s.updateDraft({ [drag.arrow.field]: value } as never);
    this.tip(e, `${drag.arrow.label} ${fmtLenU(value, s.units === 'in' ? 'in' : 'mm')}`);
  }

  private dragGizmo(drag: GizmoDrag, e: PointerEvent): void {
    const s = useStore.getState();
    const cmd = s.command;
    if (!cmd || !this.press) return;
    const step = dragStep(s.units, e.shiftKey);
    const press = { x: this.press.x, y: this.press.y };
    const p = this.scene.gizmoMove(drag.handle, drag.p0, press, { x: e.clientX, y: e.clientY }, step);
    const patch = gizmoPatch(cmd, drag.p0, p, drag.startTranslation);
    if (!patch) return;
    // only the first move of a drag is a step of the 3D sketch's history
    s.updateDraft(patch, !drag.recorded);
    drag.recorded = true;
    const u = s.units === 'in' ? 'in' : 'mm';
    const moved = Math.hypot(p[0] - drag.p0[0], p[1] - drag.p0[1], p[2] - drag.p0[2]);
    this.tip(e, `X ${fmtLen(p[0], u)}  Y ${fmtLen(p[1], u)}  Z ${fmtLen(p[2], u)}  ·  moved ${fmtLenU(moved, u)}`);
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
    if (owned?.kind === 'plane') return this.dragPlane(owned, e);
    if (owned?.kind === 'arrow') return this.dragArrow(owned, e);
    if (owned?.kind === 'gizmo') return this.dragGizmo(owned, e);
    if (e.buttons !== 0) return;
    this.deps.hot(this.hotAt(e));
    this.last = { x: e.clientX, y: e.clientY };
    if (!this.frame) this.frame = requestAnimationFrame(() => this.hoverNow());
  }

  /** The drag handle under the cursor, when one is shown. */
  private hotAt(e: PointerEvent): 'arrow' | GizmoHandle | null {
    if (this.deps.arrow() && this.scene.pickValueArrow(e.clientX, e.clientY)) return 'arrow';
    return this.deps.gizmo() ? this.scene.pickGizmo(e.clientX, e.clientY) : null;
  }

  /** The hover pick of the last cursor position, once per frame. */
  private hoverNow(): void {
    this.frame = 0;
    const at = this.last;
    if (!at) return;
    const want = this.deps.want();
    const hit = want ? this.scene.pick(at.x, at.y, want) : null;
    this.setHover(hit);
    this.deps.hovered(at, hit);
  }

  /** Forgets the hovered item (what it was drawn on changed). */
  clearHover(): void {
    this.setHover(null);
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
    if (press.owned) this.host.releasePointerCapture?.(e.pointerId);
    const owned = press.owned;
    // a plane press that never moved far enough is judged as a click
    if (owned && !(owned.kind === 'plane' && !owned.started)) {
      this.release(owned);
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
    this.deps.click({ x: e.clientX, y: e.clientY }, clickModifier(e, this.deps.inCommand()));
  }

  private release(owned: Owned): void {
    if (owned.kind === 'cube' && !owned.dragged) {
      const view = cubeView(owned.dir);
      this.scene.setView(view.name, true, view.dir);
    }
    if (owned.kind === 'plane') this.endPlane(owned);
    else if (owned.kind !== 'cube') this.deps.tooltip(null);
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
