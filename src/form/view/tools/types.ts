// What a form tool sees of the form view and what the view's pointer asks of a tool. The dispatcher
// keeps the press, the grab a tool hands back, the selection box and the hover's frame; a tool
// answers a press, the release of a press it left as a click or box, a double click and what the
// pointer shows without buttons. Its state between presses is the form store's `tool`.
import type { PlaneDef, V3 } from '../../../model/types';
import type { Selection } from '../../cage';
import type { FormTool } from '../../store';
import type { Handle, Manip, ScreenPt } from '../manip';
import type { Pick } from '../pick';

/** The running tool: Edit Form without one, else the kind of the store's tool. */
export type FormToolName = 'edit' | FormTool['kind'];

/** A pointer event in client pixels with the keys held. */
export interface FormPointer extends ScreenPt {
  shift: boolean;
  /** Ctrl, or Cmd on a Mac */
  ctrl: boolean;
  alt: boolean;
}

/** The form view as a tool sees it. */
export interface FormToolHost {
  readonly manip: Manip;
  /** the item under a client point as the filter allows */
  pickAt(x: number, y: number): Pick | null;
  /** what a box dragged from a to b takes */
  boxSelection(a: ScreenPt, b: ScreenPt): Selection;
  /** a world point's client pixel */
  clientOf(p: V3): ScreenPt;
  /** where the ray through a client point meets a plane, to 0.01 mm; null when it runs along it */
  onPlane(plane: PlaneDef, x: number, y: number): V3 | null;
  /** the model face under a client point: where and its normal */
  modelFaceAt(x: number, y: number): { point: V3; normal: V3 } | null;
  /** the tip beside the pointer during a drag; null hides it */
  tip(text: string | null, at?: ScreenPt): void;
  /** draws the form again (a drag ended) */
  redraw(): void;
  /** asks the scene for a frame */
  request(): void;
}

/** A press a tool follows itself (a handle's drag) until its release. */
export interface FormGrab {
  move(host: FormToolHost, at: FormPointer): void;
  end(host: FormToolHost): void;
}

/** How a press the tool left as a press ended. */
export interface Release {
  /** the press was dragged into a selection box */
  boxed: boolean;
  /** the release stayed within 8 px of the press */
  click: boolean;
}

/** What the pointer shows without buttons: the handle under it and the item it would pick. */
export interface Hover {
  handle: Handle | null;
  item: Pick | null;
}

/** One form tool. */
export interface FormToolHandler {
  readonly tool: FormToolName;
  /** a left press off the view cube: a grab, 'press' for a click or box to come, or null to leave it to the camera */
  down(host: FormToolHost, at: FormPointer): FormGrab | 'press' | null;
  /** a press dragged more than 5 px draws a selection box */
  readonly boxes: boolean;
  /** the release of a press the tool kept */
  release(host: FormToolHost, press: FormPointer, at: ScreenPt, how: Release): void;
  /** a double click; true when the tool took it */
  doubleClick?(host: FormToolHost, at: FormPointer): boolean;
  hover(host: FormToolHost, at: ScreenPt): Hover;
}
