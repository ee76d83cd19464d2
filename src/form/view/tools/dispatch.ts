// The one way the 3D view's pointer reaches the form's tools. A left press off the view cube goes
// to the running tool's handler, which grabs it (a handle's drag, followed until the release),
// keeps it as a press, or leaves it to the camera. A kept press dragged more than 5 px draws a
// selection box where the tool takes boxes; its release goes back to the tool as a click (within
// 8 px) or a box. Moves without buttons hover on the next animation frame.
import { useForm } from '../../store';
import type { Handle, ScreenPt } from '../manip';
import type { Pick } from '../pick';
import { handlerOf } from './index';
import type { FormGrab, FormPointer, FormToolHost } from './types';

/** A press that moved further than this, in pixels, draws a selection box. */
const BOX_PX = 5;
/** A release this near the press, in pixels, is a click. */
const CLICK_PX = 8;

/** The view as the dispatcher sees it, beyond what the tools see. */
export interface FormInputHost extends FormToolHost {
  /** the view cube lies under a client point */
  onCube(x: number, y: number): boolean;
  /** the view takes the pointer: the camera stops following it and the pointer is captured */
  capture(pointerId: number): void;
  /** the camera follows the pointer again */
  uncapture(): void;
  /** the selection box from a to b; null hides it */
  box(a: ScreenPt | null, b?: ScreenPt): void;
  /** the handle and the item under the pointer without buttons */
  hover(handle: Handle | null, item: Pick | null): void;
}

const pointerOf = (e: PointerEvent | MouseEvent): FormPointer => ({
  x: e.clientX,
  y: e.clientY,
  shift: e.shiftKey,
  ctrl: e.ctrlKey || e.metaKey,
  alt: e.altKey,
});

const tool = () => handlerOf(useForm.getState());

export class FormInput {
  private press: FormPointer | null = null;
  private grab: FormGrab | null = null;
  private boxing = false;
  private frame = 0;
  private last: ScreenPt | null = null;

  constructor(private readonly host: FormInputHost) {}

  /** A tool follows a press of its own (a handle's drag). */
  get grabbing(): boolean {
    return this.grab !== null;
  }

  dispose(): void {
    cancelAnimationFrame(this.frame);
  }

  /** A pointer event of the view; answers whether the form took it. */
  pointer(e: PointerEvent | MouseEvent): boolean {
    switch (e.type) {
      case 'pointerdown':
        return this.down(e as PointerEvent);
      case 'pointermove':
        return this.move(e as PointerEvent);
      case 'pointerup':
        return this.up(e as PointerEvent);
      case 'dblclick':
        return tool().doubleClick?.(this.host, pointerOf(e)) ?? false;
      default:
        return false;
    }
  }

  private down(e: PointerEvent): boolean {
    if (e.button !== 0 || this.host.onCube(e.clientX, e.clientY)) return false;
    const at = pointerOf(e);
    const taken = tool().down(this.host, at);
    if (!taken) return false;
    if (taken === 'press') this.press = at;
    else this.grab = taken;
    this.host.capture(e.pointerId);
    return true;
  }

  private move(e: PointerEvent): boolean {
    if (this.grab) {
      this.grab.move(this.host, pointerOf(e));
      return true;
    }
    if (e.buttons !== 0) {
      const p = this.press;
      if (!p) return false;
      if (tool().boxes && Math.hypot(e.clientX - p.x, e.clientY - p.y) > BOX_PX) {
        this.boxing = true;
        this.host.box(p, { x: e.clientX, y: e.clientY });
      }
      return true;
    }
    this.last = { x: e.clientX, y: e.clientY };
    if (!this.frame) this.frame = requestAnimationFrame(() => this.hoverNow());
    return false;
  }

  private hoverNow(): void {
    this.frame = 0;
    const at = this.last;
    if (!at || this.grab) return;
    const { handle, item } = tool().hover(this.host, at);
    this.host.hover(handle, item);
  }

  private up(e: PointerEvent): boolean {
    if (e.button !== 0) return false;
    this.host.uncapture();
    const grab = this.grab;
    if (grab) {
      this.grab = null;
      grab.end(this.host);
      return true;
    }
    const press = this.press;
    this.press = null;
    if (!press) return false;
    const boxed = this.boxing;
    this.boxing = false;
    this.host.box(null);
    const at = { x: e.clientX, y: e.clientY };
    const click = Math.hypot(at.x - press.x, at.y - press.y) <= CLICK_PX;
    tool().release(this.host, press, at, { boxed, click });
    return true;
  }
}
