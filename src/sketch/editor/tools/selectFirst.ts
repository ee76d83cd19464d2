// The flow the modify and pattern tools share: first the selection (a click adds or removes an
// item, a drag on empty space draws a box), confirmed with Enter or OK, then the tool's own steps.
// A tool chosen while the selection already holds an entity starts confirmed.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SketchData, V2 } from '../../../model/types';
import { pointsOf } from '../../ops/work';
import type { SketchHit } from '../../snap';
import { SketchIndex } from '../../snap/geom';
import { BoxSelect, entitySamples } from '../boxSelect';
import type { Mods, ToolHandler, ToolHost } from './types';

export const NOTHING_SELECTED = 'Nothing selected';

/** What each selection tool does, as its first prompt names it. */
const VERBS: Partial<Record<SketchTool, string>> = {
  move: 'move',
  copy: 'copy',
  rotate: 'rotate',
  scale: 'scale',
  stretch: 'stretch',
  offset: 'offset',
  skPatternRect: 'pattern',
  skPatternCirc: 'pattern',
  skMirror: 'mirror',
};

const DRAG_TIP = '  ·  or press on it and drag it to the new place';

/** The prompt while the selection is being made. */
export function selectionPrompt(tool: SketchTool, selected: number): SketchPrompt {
  const drag = tool === 'move' || tool === 'copy' ? DRAG_TIP : '';
  if (selected > 0) {
    return {
      step: `Step 1: ${selected} selected  ·  click more, or press OK / Enter to continue`,
      tip: `Shift+box adds${drag}`,
    };
  }
  const how = tool === 'offset' ? 'click it (a whole loop is taken)' : 'click it';
  return {
    step: `Step 1: select what to ${VERBS[tool] ?? 'change'}  ·  ${how}, or drag a box`,
    tip: `Box left→right = fully inside, right→left = touching${drag}`,
  };
}

/** The selected entities (the operations act on entities only). */
export function selectedEntities(host: ToolHost): string[] {
  const ids = new Set(host.sketch.entities.map((e) => e.id));
  return host.selection.filter((id) => ids.has(id));
}

/** The points the given entities move, fixed points and the origin left out. */
export function movablePoints(sketch: SketchData, ids: readonly string[]): string[] {
  const ix = new SketchIndex(sketch);
  const out = new Set<string>();
  for (const id of ids) {
    const e = ix.entities.get(id);
    if (!e) continue;
    for (const p of pointsOf(e)) if (p !== 'o' && !ix.points.get(p)?.fixed) out.add(p);
  }
  return [...out];
}

/** Outlines of the entities mapped through `f`; a lone point as a small cross. */
export function ghostOf(sketch: SketchData, ids: readonly string[], f: (p: V2) => V2, wpp: number): V2[][] {
  const ix = new SketchIndex(sketch);
  const out: V2[][] = [];
  for (const id of ids) {
    const e = ix.entities.get(id);
    if (!e) continue;
    const pts = entitySamples(ix, e).map(f);
    if (pts.length > 1) out.push(pts);
    else if (pts.length === 1) {
      const [x, y] = pts[0];
      const h = 4 * wpp;
      out.push(
        [
          [x - h, y],
          [x + h, y],
        ],
        [
          [x, y - h],
          [x, y + h],
        ],
      );
    }
  }
  return out;
}

/** The base of every selection-first tool family: step 1 here, the later steps in the family. */
export abstract class SelectFirst implements ToolHandler {
  abstract readonly tools: readonly SketchTool[];
  /** null until the first look after a reset, when a selection holding an entity confirms it */
  protected confirmed: boolean | null = null;
  protected readonly box = new BoxSelect();

  protected isConfirmed(host: ToolHost): boolean {
    if (this.confirmed === null) {
      this.confirmed = false;
      if (selectedEntities(host).length) this.confirm(host);
    }
    return this.confirmed;
  }

  /** Enter or OK: the selection is taken when it holds an entity or a point. */
  protected confirm(host: ToolHost): void {
    const ix = new SketchIndex(host.sketch);
    if (!host.selection.some((id) => ix.entities.has(id) || ix.points.has(id))) {
      host.toast(NOTHING_SELECTED, 'error');
      return;
    }
    this.confirmed = true;
    this.confirmedNow?.(host);
  }

  /** The items a click on `hit` adds or removes. */
  protected itemsOf(_host: ToolHost, hit: SketchHit): string[] {
    return [hit.id];
  }

  protected toggle(host: ToolHost, hit: SketchHit): void {
    const items = this.itemsOf(host, hit);
    const sel = host.selection;
    host.setSelection(
      sel.includes(hit.id)
        ? sel.filter((id) => !items.includes(id))
        : [...sel, ...items.filter((id) => !sel.includes(id))],
    );
  }

  click(host: ToolHost, p: V2, mods: Mods): void {
    if (this.isConfirmed(host)) {
      this.act(host, p, mods);
      return;
    }
    const hit = host.hit(p);
    if (hit) this.toggle(host, hit);
  }

  down(host: ToolHost, p: V2, mods: Mods): boolean {
    if (this.isConfirmed(host)) return this.pressConfirmed?.(host, p) ?? false;
    const hit = host.hit(p);
    if (hit) return this.pressItem?.(host, p, hit, mods) ?? false;
    this.box.start(p, mods.shift);
    return true;
  }

  up(host: ToolHost, p: V2, click: boolean, mods: Mods): void {
    if (!this.box.active) {
      this.release?.(host, p, click, mods);
      return;
    }
    const r = this.box.finish(host, p);
    if (r.kind === 'click') this.emptyClick?.(host, r.shift);
  }

  key(host: ToolHost, key: string): boolean {
    if (key !== 'Enter' || this.isConfirmed(host)) return false;
    this.confirm(host);
    return true;
  }

  ok(host: ToolHost): boolean {
    if (this.isConfirmed(host)) return false;
    this.confirm(host);
    return true;
  }

  escape(host: ToolHost): boolean {
    return this.isConfirmed(host) && (this.dropStage?.() ?? false);
  }

  /** Busy while a selection waits to be confirmed or a later step has begun. */
  busy(host: ToolHost): boolean {
    return this.isConfirmed(host) ? (this.underWay?.() ?? false) : host.selection.length > 0;
  }

  reset(): void {
    this.confirmed = null;
    this.box.cancel();
    this.resetStage?.();
  }

  picksItems(host: ToolHost): boolean {
    return this.isConfirmed(host) ? (this.picksAfter?.(host) ?? false) : !this.dragging?.();
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return this.isConfirmed(host) ? this.stepPrompt(host) : selectionPrompt(host.tool, host.selection.length);
  }

  preview(host: ToolHost): V2[][] {
    if (this.box.active) return this.box.preview(host);
    this.isConfirmed(host);
    return this.ghost?.(host) ?? [];
  }

  // ---- what a family adds ----

  /** A click once the selection is confirmed. */
  protected abstract act(host: ToolHost, p: V2, mods: Mods): void;
  /** The prompt once the selection is confirmed. */
  protected abstract stepPrompt(host: ToolHost): SketchPrompt | null;
  /** The selection was just confirmed (tools that go straight to their values open them here). */
  protected confirmedNow?(host: ToolHost): void;
  /** A press on an item before confirming; true takes the press (its release comes to `release`). */
  protected pressItem?(host: ToolHost, p: V2, hit: SketchHit, mods: Mods): boolean;
  /** A press once confirmed; true takes it. */
  protected pressConfirmed?(host: ToolHost, p: V2): boolean;
  /** The release of a press the family took. */
  protected release?(host: ToolHost, p: V2, click: boolean, mods: Mods): void;
  /** A box released too near its press: a click on empty space. */
  protected emptyClick?(host: ToolHost, shift: boolean): void;
  /** Escape: true when a later step was dropped. */
  protected dropStage?(): boolean;
  protected resetStage?(): void;
  /** A later step has begun (a base point is placed). */
  protected underWay?(): boolean;
  /** Once confirmed, the tool picks items (snapping off) rather than placing points. */
  protected picksAfter?(host: ToolHost): boolean;
  /** A press of the family is being dragged. */
  protected dragging?(): boolean;
  protected ghost?(host: ToolHost): V2[][];
}
