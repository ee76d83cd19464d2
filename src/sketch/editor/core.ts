// The sketch editor's logic in sketch coordinates, free of the scene: the pointer handed to the
// running tool's handler (`tools/`, Select among them), snapping, the typed measurement boxes,
// the dimension value box, the Escape order and the prompts. The view hands it pointer positions
// already taken into the sketch plane and pixel sizes in sketch units; every change of the sketch
// goes through `commit`.
import { newId } from '../../model/ids';
import { useStore, type StoreState } from '../../model/store';
import type { SketchTool } from '../../model/session';
import type { SketchData, SkConstraint, V2 } from '../../model/types';
import {
  constrain,
  dimLabelAnchor,
  dimLabelAt,
  dynSpec,
  DynBoxes,
  MSG,
  placeDimension,
  placeOffset,
  prepareDims,
  droppedExprMessage,
  editDimensionValue,
  isDimension,
  measure,
  offeredText,
  PreciseInput,
  PRECISE_TOOLS,
  pairAs,
  type DynBoxSpec,
  type DynStage,
  type PairKind,
} from '../dims';
import { hitAt, pointAt, snapAt, type SketchHit, type SnapResult } from '../snap';
import { SketchIndex } from '../snap/geom';
import { setSketch } from './session';
import { deleteSelection } from './pickTools';
import { ToolForm, type FormSpec } from './form';
import { EDITOR_COMMANDS } from './commands';
import {
  TOOL_FACTORIES,
  type Click,
  type ModelView,
  type Mods,
  type ToolHandler,
  type ToolHost,
  type ToolLabel,
} from './tools';
import { Tracking, TRACK_TIP } from './track';

const st = (): StoreState => useStore.getState();
const mk = (prefix: string): string => newId(prefix);

const NO_MODS: Mods = { shift: false, ctrl: false };

/** A dimension waiting for its value. */
export interface ValueBox {
  c: SkConstraint;
  text: string;
  error: string | null;
  /** an existing dimension being edited, rather than a new one being placed */
  edit?: boolean;
  /** the first key typed replaces the offered text */
  fresh?: boolean;
  /** a new point-pair dimension, whose kind the box's buttons change */
  pair?: boolean;
}

/** What a right click found: whether a tool is busy, a selection exists, the selected dimension. */
export interface ContextInfo {
  busy: boolean;
  hasSel: boolean;
  dim: string | null;
}

export const ESCAPE_LAST = 'Click Finish Sketch to leave the sketch';

export class EditorCore implements ToolHost {
  cursor: V2 = [0, 0];
  snap: SnapResult | null = null;
  /** pick tolerance and sketch units per pixel */
  tol = 1;
  wpp = 0.125;
  gridStep: number | undefined;
  value: ValueBox | null = null;
  readonly boxes = new DynBoxes();
  readonly form = new ToolForm();
  /** the X and Y boxes of a typed position */
  readonly precise = new PreciseInput();
  readonly tracking = new Tracking();
  /** the item under the cursor, or null */
  hovered: string | null = null;
  /** clicks land exactly where given, without snapping */
  private exact = false;
  /** a press the active tool family took */
  private toolDrag = false;
  private readonly handlers = new Map<SketchTool, ToolHandler>();
  /** the model in the 3D view (set by the view) */
  model: ModelView | null = null;

  constructor() {
    for (const make of TOOL_FACTORIES) {
      const h = make();
      for (const t of h.tools) this.handlers.set(t, h);
    }
  }

  /** The family running the active tool. */
  handler(): ToolHandler | null {
    return this.handlers.get(this.tool) ?? null;
  }

  /** The clicks of the shape under way, for tools that draw click by click. */
  get clicks(): readonly Click[] {
    return this.handler()?.clicks ?? [];
  }

  /** The last point of a running line chain, or null. */
  get chainLast(): string | null {
    return this.handler()?.chainEnd?.() ?? null;
  }

  // ---- what tools see ----

  get units(): StoreState['units'] {
    return st().units;
  }

  get locks(): DynBoxes['locks'] {
    return this.boxes.locks;
  }

  get solved(): boolean {
    return st().solveOk;
  }

  get selection(): readonly string[] {
    return st().sketchSel;
  }

  setSelection(ids: readonly string[]): void {
    st().setSketchSel([...ids]);
  }

  clearBoxes(): void {
    this.boxes.clear();
  }

  openForm(spec: FormSpec): void {
    this.form.show(spec);
  }

  toast(text: string, level: 'info' | 'error' = 'info'): void {
    st().toast(text, level);
  }

  newId(prefix: string): string {
    return mk(prefix);
  }

  setTool(tool: SketchTool): void {
    st().setSketchTool(tool);
  }

  /** Runs a named editor operation (Auto Constrain, Delete, OK …); unknown names do nothing. */
  op(name: string): void {
    EDITOR_COMMANDS[name]?.(this);
  }

  get sketch(): SketchData {
    return st().sketch!;
  }

  get tool(): SketchTool {
    return st().sketchTool;
  }

  /** Every change of the sketch: dimensions named, expressions evaluated, solved and recorded. */
  commit(sketch: SketchData, lock: readonly string[] = [], record = true): boolean {
    const prepared = prepareDims(sketch);
    if (!prepared.ok) return false;
    const ok = setSketch(prepared.sketch, lock, record);
    const dropped = droppedExprMessage(prepared.dropped);
    if (ok && dropped) st().toast(dropped);
    return ok;
  }

  /** Forgets the tool state (a new tool, a finished shape, Escape). */
  reset(): void {
    this.value = null;
    this.boxes.clear();
    this.form.close();
    this.toolDrag = false;
    this.precise.close();
    this.tracking.abandon();
    for (const h of new Set(this.handlers.values())) h.reset();
  }

  /** A tool is under way: something placed or picked that OK or Cancel would end. */
  get busy(): boolean {
    return this.value !== null || this.form.open || (this.handler()?.busy?.(this) ?? false);
  }

  /** A drag of the sketch's points (or a circle's radius) is running. */
  get dragging(): boolean {
    return this.handler()?.draggingSketch ?? false;
  }

  // ---- typed boxes ----

  private pos(id: string | null): V2 | null {
    return id ? new SketchIndex(this.sketch).pos(id) : null;
  }

  /** The drawing stage with measurement boxes, or null. */
  stage(): DynStage | null {
    const t = this.tool;
    const own = this.handler()?.stage?.(this) ?? null;
    if (own || this.precise.open) return own;
    const ref = this.tracking.refAt(this.sketch, t, !this.busy);
    return ref ? { kind: 'track', ref } : null;
  }

  /** The boxes of the stage with their live values, or none. */
  spec(): DynBoxSpec[] {
    if (this.form.open) return [];
    const stage = this.stage();
    const extra = this.handler()?.boxes?.(this) ?? [];
    if (!stage) return extra;
    this.boxes.begin(`${this.tool}:${stage.kind}`);
    return [...dynSpec(stage, this.where()), ...extra];
  }

  /** Where the next click lands: held to the typed values, else the snapped cursor. */
  where(): V2 {
    const stage = this.stage();
    if (stage && Object.keys(this.boxes.locks).length) return constrain(stage, this.cursor, this.boxes.locks);
    return this.snap?.p ?? this.cursor;
  }

  params(): Record<string, number> {
    const out: Record<string, number> = {};
    for (const c of this.sketch.constraints) if (c.name && c.value !== undefined) out[c.name] = c.value;
    return out;
  }

  // ---- pointer ----

  /** The cursor moved to `p` (sketch coordinates). */
  move(p: V2): void {
    this.cursor = p;
    const h = this.handler();
    if (this.toolDrag && h?.follow?.(this, p)) return;
    const s = st();
    const stage = this.stage();
    const anchor =
      stage?.kind === 'polar'
        ? (this.pos(this.chainLast) ?? stage.from)
        : stage && 'a' in stage
          ? stage.a
          : stage && 'c' in stage
            ? stage.c
            : null;
    this.hovered = this.hit(p)?.id ?? null;
    this.snap =
      this.exact || h?.picksItems?.(this)
        ? null
        : snapAt({
            sketch: this.sketch,
            cursor: p,
            tol: this.tol,
            options: s.options.snap,
            anchor,
            gridStep: this.gridStep,
          });
    h?.move?.(this, p, this.toolDrag);
  }

  /** A left press at `p`; true when the editor took it (a drag may follow). */
  down(p: V2, shift: boolean, mods: Mods = { ...NO_MODS, shift }): boolean {
    this.move(p);
    const h = this.handler();
    if (!h?.down || this.form.open) return false;
    this.toolDrag = h.down(this, p, mods);
    return this.toolDrag;
  }

  /** The release; `click` when it stayed close to the press. */
  up(p: V2, click: boolean, mods: Mods = NO_MODS): void {
    if (this.toolDrag) {
      this.toolDrag = false;
      this.handler()?.up?.(this, p, click, mods);
      return;
    }
    if (click) this.click(p, mods);
  }

  get toolDragging(): boolean {
    return this.toolDrag;
  }

  /** A double click: opens a dimension's value on its label; ends a line chain, or whatever the tool family ends with it. */
  doubleClick(p: V2): void {
    if (this.labelsTakeClicks()) {
      const dim = this.labelHit(p);
      if (dim && this.editDimension(dim)) return;
    }
    const h = this.handler();
    if (h?.doubleClick) h.doubleClick(this, p);
    else if (this.chainLast) this.reset();
  }

  hit(p: V2): SketchHit | null {
    return hitAt(this.sketch, p, this.tol);
  }

  /** The dimension whose value label lies under `p`, or null. */
  labelHit(p: V2): string | null {
    return dimLabelAt(this.sketch, p, this.wpp, st().units);
  }

  /** Select, and the Dimension tool between dimensions, take clicks on value labels; drawing tools click through them. */
  private labelsTakeClicks(): boolean {
    return this.tool === 'select' || (this.tool === 'dimension' && !this.busy);
  }

  /**
   * A click on a dimension's label: the dimension is selected (Shift adds or removes it) and,
   * without Shift, a driving one opens for editing. False when no label lies under `p`.
   */
  clickLabel(p: V2, shift: boolean): boolean {
    const dim = this.labelHit(p);
    if (!dim) return false;
    const sel = st().sketchSel;
    st().setSketchSel(shift ? (sel.includes(dim) ? sel.filter((x) => x !== dim) : [...sel, dim]) : [dim]);
    if (!shift) this.editDimension(dim);
    return true;
  }

  // ---- clicks ----

  click(p: V2, mods: Mods = NO_MODS): void {
    const waiting = !this.busy;
    const tool = this.tool;
    const tlen = this.stage()?.kind === 'track' ? this.boxes.locks.tlen : undefined;
    this.move(p);
    if (this.form.open) return;
    this.tracking.beforeClick(this.sketch, tool, waiting, this.where(), tlen);
    this.toolClick(p, mods);
    if (this.tool !== tool || !st().sketch) return;
    const dimmed = this.tracking.afterClick(this.sketch, tool, this.busy, this.chainLast, mk);
    if (dimmed) this.commit(dimmed, [], false);
  }

  /** A click that lands exactly at `p`, without snapping (typed positions). */
  clickExact(p: V2): void {
    this.exact = true;
    try {
      this.click(p);
    } finally {
      this.exact = false;
    }
  }

  private toolClick(p: V2, mods: Mods): void {
    this.handler()?.click(this, p, mods);
  }

  /** A point id for a click, with the sketch that holds it. */
  placed(sketch: SketchData, c: Click): { sketch: SketchData; id: string } {
    return pointAt({ sketch, p: c.p, snapId: c.snap?.id ?? null, lastSnap: c.snap, tol: this.tol, newId: mk });
  }

  here(): Click {
    const typed = Object.keys(this.boxes.locks).length > 0;
    return { p: this.where(), snap: typed ? null : this.snap };
  }

  /** Delete: the selected entities and constraints, and what they leave orphaned; false when nothing is selected. */
  deleteSelection(): boolean {
    const next = deleteSelection(this.sketch, st().sketchSel);
    if (!next) return false;
    if (this.commit(next)) st().setSketchSel([]);
    return true;
  }

  get valueOpen(): boolean {
    return this.value !== null;
  }

  /** The value box of a new dimension, placed by the cursor and offering what it measures now. */
  openNewDimension(c: SkConstraint, at: V2, pair = false): void {
    const off = placeOffset(this.sketch, c, at);
    const placed = off ? { ...c, off } : c;
    const now = measure(this.sketch, placed);
    const text = now === null ? '' : offeredText(placed, now, st().units);
    this.value = { c: placed, text, error: null, fresh: true, ...(pair ? { pair } : {}) };
  }

  /**
   * Aligned, Horiz. or Vert. on a new point pair's value box: the dimension measures that way, its
   * label kept where it was, and offers the new measure unless a value was typed.
   */
  setValueKind(kind: PairKind): boolean {
    const v = this.value;
    if (!v?.pair || v.edit) return false;
    const at = dimLabelAnchor(this.sketch, v.c, this.wpp);
    const as = pairAs(this.sketch, v.c.refs, kind);
    const next: SkConstraint = { ...v.c, kind: as.kind };
    if (as.s) next.s = as.s;
    else delete next.s;
    const off = at ? placeOffset(this.sketch, next, at) : null;
    const c = off ? { ...next, off } : next;
    const now = measure(this.sketch, c);
    const text = v.fresh && now !== null ? offeredText(c, now, st().units) : v.text;
    this.value = { ...v, c, text, error: null };
    return true;
  }

  /** Applies the dimension value box: false (box kept, message shown) when refused. */
  applyValue(): boolean {
    const v = this.value;
    if (!v) return true;
    const r = v.edit
      ? editDimensionValue(this.sketch, v.c.id, v.text, st().units)
      : placeDimension(this.sketch, v.c, v.text, st().units);
    if (!r.ok) {
      v.error = r.error;
      st().toast(r.error, 'error');
      return false;
    }
    if (!this.commit(r.sketch)) {
      v.error = MSG.cannotSolve;
      st().toast(MSG.cannotSolve, 'error');
      return false;
    }
    if (r.info) st().toast(r.info);
    this.value = null;
    return true;
  }

  // ---- keys ----

  /** A key while the sketch is open; true when the editor used it. */
  key(key: string, shift: boolean): boolean {
    if (this.value) {
      if (key === 'Enter') this.applyValue();
      else if (key === 'Escape') this.escape();
      else if (key === 'Backspace') this.value = { ...this.value, text: this.value.text.slice(0, -1), fresh: false };
      else if (key.length === 1)
        this.value = { ...this.value, text: this.value.fresh ? key : this.value.text + key, fresh: false };
      else return false;
      return true;
    }
    if (this.form.open) {
      const r = this.form.key(key, shift);
      if (r.error) st().toast(r.error, 'error');
      return r.used;
    }
    if (key === 'Escape') {
      this.escape();
      return true;
    }
    if (this.precise.open) return this.preciseKey(key);
    if ((key === 'Delete' || key === 'Backspace') && !this.boxes.busy && st().sketchSel.length) {
      return this.deleteSelection();
    }
    const spec = this.spec();
    if (!spec.length && PRECISE_TOOLS.has(this.tool) && this.precise.start(key, this.cursor, st().units)) return true;
    if (!spec.length) return this.handler()?.key?.(this, key, shift) ?? false;
    if (key === 'Enter') {
      if (!this.boxes.lockActive(spec, this.params(), st().units)) {
        st().toast(this.boxes.error!, 'error');
        return true;
      }
      if (!this.boxes.busy) return false;
      this.click(this.cursor);
      return true;
    }
    const used = this.boxes.key(key, shift, spec, this.params(), st().units);
    if (used && this.boxes.error) st().toast(this.boxes.error, 'error');
    return used;
  }

  /** A key while the X and Y boxes are open: Enter clicks exactly at the typed position. */
  private preciseKey(key: string): boolean {
    if (key !== 'Enter') return this.precise.key(key);
    const p = this.precise.commit(this.params(), st().units);
    if (!p) st().toast(this.precise.error!, 'error');
    else this.clickExact(p);
    return true;
  }

  /** Escape, one step at a time; never leaves the sketch. */
  escape(): void {
    if (this.precise.open) {
      this.precise.close();
      return;
    }
    if (this.boxes.busy) {
      this.boxes.clear();
      return;
    }
    if (this.value) {
      this.value = null;
      this.handler()?.valueClosed?.();
      return;
    }
    if (this.form.open) {
      this.form.cancel();
      return;
    }
    if (this.handler()?.escape?.(this)) return;
    if (this.tool !== 'select') {
      st().setSketchTool('select');
      return;
    }
    if (st().sketchSel.length) {
      st().setSketchSel([]);
      return;
    }
    st().toast(ESCAPE_LAST);
  }

  /**
   * Enter from the marking menu: open boxes and typed values are applied, and the tool finishes
   * what it holds (a spline, a selection to confirm); true when something was.
   */
  enter(): boolean {
    if (this.value) {
      this.applyValue();
      return true;
    }
    if (this.form.open || this.precise.open || (this.boxes.busy && this.spec().length)) {
      this.key('Enter', false);
      return true;
    }
    return this.handler()?.ok?.(this) ?? false;
  }

  /** OK: Enter; else the shape under way ends; else back to Select. */
  ok(): void {
    if (this.enter()) return;
    if (this.busy) this.reset();
    else if (this.tool !== 'select') st().setSketchTool('select');
  }

  /** Opens the value box on the only selected driving dimension, holding its expression or value; false without one. */
  editSelectedDimension(): boolean {
    const sel = st().sketchSel;
    return sel.length === 1 && this.editDimension(sel[0]);
  }

  /**
   * Opens the value box on driving dimension `id`, holding its expression or value; a box already
   * open on it stays as typed. False when `id` is no driving dimension.
   */
  editDimension(id: string): boolean {
    if (this.value?.edit && this.value.c.id === id) return true;
    const c = this.sketch.constraints.find((k) => k.id === id);
    if (!c || !isDimension(c) || c.driven) return false;
    this.value = { c, text: offeredText(c, c.value ?? 0, st().units), error: null, edit: true, fresh: true };
    return true;
  }

  /** Cancel: the value box closes, the tool state goes and Select is back. */
  cancel(): void {
    this.value = null;
    this.form.close();
    this.reset();
    if (this.tool !== 'select') st().setSketchTool('select');
  }

  /**
   * A right click at `p`: unless a tool is busy, the item there becomes the selection when it is
   * not selected already; tells what the marking menu needs.
   */
  contextAt(p: V2): ContextInfo {
    const busy = this.busy;
    if (!busy) {
      const hit = this.labelHit(p) ?? this.hit(p)?.id;
      if (hit && !st().sketchSel.includes(hit)) st().setSketchSel([hit]);
    }
    const sel = st().sketchSel;
    const only = sel.length === 1 ? this.sketch.constraints.find((c) => c.id === sel[0]) : undefined;
    return { busy, hasSel: sel.length > 0, dim: only && isDimension(only) ? only.id : null };
  }

  /** Dashed polylines of what the next click makes. */
  previewPolys(): V2[][] {
    return this.form.open ? [] : (this.handler()?.preview?.(this) ?? []);
  }

  /** Dashed yellow polylines of what a pick would bring in. */
  outlinePolys(): V2[][] {
    return this.form.open ? [] : (this.handler()?.outline?.(this) ?? []);
  }

  /** The tool family's labels and the open value boxes. */
  toolLabels(): (ToolLabel & { title?: string })[] {
    return [...(this.handler()?.labels?.(this) ?? []), ...this.form.labels(this.wpp)];
  }

  /** What the tool waits for, or null with Select. */
  prompt(): StoreState['sketchPrompt'] {
    if (this.form.open) return this.form.prompt();
    const own = this.toolPrompt();
    return own && this.stage()?.kind === 'track' ? { ...own, tip: TRACK_TIP } : own;
  }

  private toolPrompt(): StoreState['sketchPrompt'] {
    return this.handler()?.prompt(this) ?? null;
  }
}
