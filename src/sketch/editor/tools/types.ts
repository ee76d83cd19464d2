// What a sketch tool sees of the editor and what the editor asks of a tool. The editor keeps the
// cursor, snapping, the typed measurement boxes and the commit step; a tool keeps its own state
// between clicks and answers clicks, keys, Escape, its preview and its prompt.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { LenUnit, PlaneDef, SketchData, SkConstraint, V2, V3 } from '../../../model/types';
import type { DynBoxSpec, DynStage, Locks, PairKind } from '../../dims';
import type { SketchHit, SnapResult } from '../../snap';
import type { FormSpec } from '../form';
import type { Tracking } from '../track';

/** A click of the shape being drawn: where, and the point it snapped to. */
export interface Click {
  p: V2;
  snap: SnapResult | null;
}

/** Keys held with a press or click. */
export interface Mods {
  shift: boolean;
  ctrl: boolean;
}

/** An HTML label on the sketch plane (always plain text). */
export interface ToolLabel {
  at: V2;
  text: string;
  className: string;
}

/** What of the model lies under a point of the sketch plane: a part edge or face, or a 3D sketch's point or segment. */
export type ModelPick =
  | { kind: 'edge' | 'face'; body: number; index: number; edges: readonly (readonly V3[])[] }
  | { kind: 'point3d'; sketch: string; vertex: number; p: V3 }
  | { kind: 'segment3d'; sketch: string; seg: number; a: V3; b: V3 };

/** The model behind the open sketch, for tools that take geometry from it. */
export interface ModelView {
  readonly plane: PlaneDef;
  pick(p: V2): ModelPick | null;
  /** highlights the picked edge or face as hovered; null removes it */
  hover(pick: ModelPick | null): void;
}

export interface ToolHost {
  readonly sketch: SketchData;
  readonly tool: SketchTool;
  /** the pointer on the sketch plane, unsnapped */
  readonly cursor: V2;
  readonly snap: SnapResult | null;
  /** pick tolerance and sketch units per pixel */
  readonly tol: number;
  readonly wpp: number;
  readonly units: LenUnit;
  /** where the next click lands: held to typed values, else the snapped cursor */
  where(): V2;
  /** the click as placed now (snap dropped when values were typed) */
  here(): Click;
  /** a point id for a click: reuses the snapped point or makes one, tied to the curve under it */
  placed(sketch: SketchData, c: Click): { sketch: SketchData; id: string };
  hit(p: V2): SketchHit | null;
  /** the dimension whose value label lies under `p`, or null */
  labelHit(p: V2): string | null;
  /** the sketch as it stands solves */
  readonly solved: boolean;
  /** names dimensions, evaluates expressions, solves and records; false when refused */
  commit(sketch: SketchData, lock?: readonly string[], record?: boolean): boolean;
  toast(text: string, level?: 'info' | 'error'): void;
  /** the typed measurement boxes' locked values, and clearing them after a shape is made */
  readonly locks: Locks;
  clearBoxes(): void;
  /** opens the named value boxes (Radius, Angle …); they stay open until applied or cancelled */
  openForm(spec: FormSpec): void;
  /** the sketch's named dimensions, for expressions in typed values */
  params(): Record<string, number>;
  newId(prefix: string): string;
  setTool(tool: SketchTool): void;
  /** the sketch selection */
  readonly selection: readonly string[];
  setSelection(ids: readonly string[]): void;
  /** the model in the 3D view, when the editor has one */
  readonly model: ModelView | null;
  /** a click as the editor takes it (snapped, tracked): a drag that ends as two clicks makes them here */
  click(p: V2, mods?: Mods): void;
  /** the cursor moved (snapping and hover follow) */
  move(p: V2): void;
  /** something is under way that OK or Cancel would end */
  readonly busy: boolean;
  /** the reference of the tracking tools, for shapes made outside the click path */
  readonly tracking: Tracking;
  /** forgets the tool state: the shape under way, the typed values, the value box */
  reset(): void;
  /** the dimension value box is open */
  readonly valueOpen: boolean;
  /** opens the value box of new dimension `c`, its label placed by `at`; a point pair's box can change its kind */
  openNewDimension(c: SkConstraint, at: V2, pair?: boolean): void;
  /** opens the value box on driving dimension `id`; false when it is none */
  editDimension(id: string): boolean;
  /** a click on a dimension's value label at `p` (select it, and without Shift edit it); false when none lies there */
  clickLabel(p: V2, shift: boolean): boolean;
}

/** What the editor's named operations (Auto Constrain, Delete, OK …) work on. */
export interface CommandHost extends ToolHost {
  deleteSelection(): boolean;
  ok(): void;
  escape(): void;
  /** closes the value box, forgets the tool state and returns to Select */
  cancel(): void;
  /** opens the value box on the only selected driving dimension; false without one */
  editSelectedDimension(): boolean;
  /** a new point pair's value box measures along the pair, across x or across y; false without one */
  setValueKind(kind: PairKind): boolean;
}

/** One family of tools. Every method but `click` is optional. */
export interface ToolHandler {
  readonly tools: readonly SketchTool[];
  /** a click (press and release close together) at `p` */
  click(host: ToolHost, p: V2, mods: Mods): void;
  /** a press; true when the tool takes it and the following moves and release are a drag */
  down?(host: ToolHost, p: V2, mods: Mods): boolean;
  /** the pointer moved; `dragging` while a press the tool took is held */
  move?(host: ToolHost, p: V2, dragging: boolean): void;
  /**
   * A move while a press the tool took is held, which the tool follows itself (points, a radius or
   * a handle dragged): true when it did, and hover and snapping are left as they were.
   */
  follow?(host: ToolHost, p: V2): boolean;
  /** points of the sketch follow a drag (the shaded profiles wait for its end) */
  readonly draggingSketch?: boolean;
  /** the release of a press the tool took; `click` when it stayed close to the press */
  up?(host: ToolHost, p: V2, click: boolean, mods: Mods): void;
  /** a double click (ends chains and splines) */
  doubleClick?(host: ToolHost, p: V2): void;
  /** a key the editor did not use; true when the tool used it */
  key?(host: ToolHost, key: string, shift: boolean): boolean;
  /** Escape: true when the tool dropped a stage of its own (else the editor goes on to Select) */
  escape?(host: ToolHost): boolean;
  /** the dimension value box was closed with Escape: the items picked so far go with it */
  valueClosed?(): void;
  /** OK: true when the tool finished something (a spline, a selection) */
  ok?(host: ToolHost): boolean;
  /** forgets the tool's state */
  reset(): void;
  /** the tool holds a shape under way or a selection it has not confirmed (OK and Cancel end it) */
  busy?(host: ToolHost): boolean;
  /** the drawing stage with measurement boxes, or null */
  stage?(host: ToolHost): DynStage | null;
  /** extra boxes a stage does not give, shown like the measurement boxes */
  boxes?(host: ToolHost): DynBoxSpec[];
  /** dashed polylines of what the next click makes, in sketch coordinates */
  preview?(host: ToolHost): V2[][];
  /** dashed yellow polylines of what a pick would bring into the sketch */
  outline?(host: ToolHost): V2[][];
  /** plain-text labels of the tool (measurements) */
  labels?(host: ToolHost): ToolLabel[];
  /** what the tool waits for */
  prompt(host: ToolHost): SketchPrompt | null;
  /** snapping is off while the tool picks items rather than placing points */
  picksItems?(host: ToolHost): boolean;
  /** the clicks of the shape under way, for tools that draw click by click */
  readonly clicks?: readonly Click[];
  /** the last point of a running line chain (tracking measures from it), or null */
  chainEnd?(): string | null;
}

/** Makes a tool family's handler; each editor makes its own, so tool state is per editor. */
export type ToolFactory = () => ToolHandler;
