// Select: a press on an item selects it (Shift adds or removes it) and drags it, its points held
// where the solver lets them go, or a circle's radius; a press on a spline's tangent handle drags
// the handle, and a double click on one frees it; a press on empty space draws a selection box;
// a click on a dimension's value label selects it and, without Shift, opens its value.
import type { SketchTool } from '../../../model/session';
import type { SketchData, V2 } from '../../../model/types';
import type { SketchHit } from '../../snap';
import { SketchIndex } from '../../snap/geom';
import { solve } from '../../solver';
import { BoxSelect } from '../boxSelect';
import { HandleDrag } from '../handleDrag';
import type { Mods, ToolHandler, ToolHost } from './types';

/** The smallest radius a circle can be dragged to. */
const MIN_DRAG_RADIUS = 1e-3;

interface Drag {
  ids: string[];
  start: V2;
  from: Map<string, V2>;
  /** a circle whose radius follows the cursor instead */
  circle?: string;
  /** the drag's undo step is recorded */
  recorded: boolean;
}

/** The points a press on an item drags. */
function pointsOf(sketch: SketchData, hit: SketchHit): string[] {
  if (hit.kind === 'point') return [hit.id];
  const e = sketch.entities.find((x) => x.id === hit.id);
  if (!e) return [];
  if (e.kind === 'line') return [e.p1, e.p2];
  if (e.kind === 'arc') return [e.c, e.p1, e.p2];
  if (e.kind === 'point' || e.kind === 'text') return [e.p];
  if (e.kind === 'spline') return [...e.pts];
  return [e.c];
}

/** Whether solving `s` without holding anything leaves some of `ids` more than 1e-9 from where they are now. */
function slides(host: ToolHost, s: SketchData, ids: readonly string[]): boolean {
  const r = solve(s);
  if (!r.ok) return !host.solved;
  const now = new SketchIndex(host.sketch);
  const after = new SketchIndex(r.sketch);
  return ids.some((id) => {
    const a = now.pos(id);
    const b = after.pos(id);
    return !!a && !!b && Math.hypot(a[0] - b[0], a[1] - b[1]) > 1e-9;
  });
}

export class SelectTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['select'];
  private drag: Drag | null = null;
  /** a spline's tangent handle held */
  private readonly handleDrag = new HandleDrag();
  private readonly selBox = new BoxSelect();

  get draggingSketch(): boolean {
    return this.drag !== null;
  }

  reset(): void {
    this.drag = null;
    this.handleDrag.reset();
  }

  picksItems(): boolean {
    return true;
  }

  down(host: ToolHost, p: V2, mods: Mods): boolean {
    if (this.handleDrag.start(host, p)) return true;
    // a press on a dimension's label is a click on it when released (neither drag nor box)
    if (host.labelHit(p)) return true;
    const hit = host.hit(p);
    if (!hit) {
      this.selBox.start(p, mods.shift);
      return true;
    }
    const sel = host.selection;
    host.setSelection(
      mods.shift ? (sel.includes(hit.id) ? sel.filter((x) => x !== hit.id) : [...sel, hit.id]) : [hit.id],
    );
    const ix = new SketchIndex(host.sketch);
    if (hit.kind === 'entity' && ix.entities.get(hit.id)?.kind === 'circle') {
      this.drag = { ids: [], start: p, from: new Map(), circle: hit.id, recorded: false };
      return true;
    }
    const ids = pointsOf(host.sketch, hit);
    const from = new Map<string, V2>();
    for (const id of ids) {
      const q = ix.pos(id);
      if (q) from.set(id, q);
    }
    this.drag = { ids, start: p, from, recorded: false };
    return true;
  }

  follow(host: ToolHost, p: V2): boolean {
    if (this.handleDrag.active) this.handleDrag.to(host, p);
    else if (this.drag?.circle) this.dragRadius(host, this.drag, this.drag.circle, p);
    else if (this.drag) this.dragPoints(host, this.drag, p);
    else return false;
    return true;
  }

  up(host: ToolHost, p: V2, click: boolean, mods: Mods): void {
    if (this.handleDrag.end()) return;
    if (this.drag) {
      this.drag = null;
      return;
    }
    if (this.selBox.active) {
      const r = this.selBox.finish(host, p);
      if (r.kind === 'click' && !r.shift) host.setSelection([]);
      return;
    }
    if (click) host.click(p, mods);
  }

  click(host: ToolHost, p: V2, mods: Mods): void {
    host.clickLabel(p, mods.shift);
  }

  doubleClick(host: ToolHost, p: V2): void {
    this.handleDrag.free(host, p);
  }

  preview(host: ToolHost): V2[][] {
    return this.selBox.preview(host);
  }

  prompt(): null {
    return null;
  }

  /** Moves the dragged points by the cursor's offset: held if possible, else sliding. */
  private dragPoints(host: ToolHost, d: Drag, p: V2): void {
    const sketch = host.sketch;
    const dx = p[0] - d.start[0];
    const dy = p[1] - d.start[1];
    const fixed = new Set(sketch.points.filter((q) => q.fixed).map((q) => q.id));
    const free = d.ids.filter((id) => !fixed.has(id));
    if (!free.length) return;
    const moved = (ox: number, oy: number): SketchData => ({
      ...sketch,
      points: sketch.points.map((q) => {
        const f = d.from.get(q.id);
        return f && !fixed.has(q.id) ? { ...q, x: f[0] + ox, y: f[1] + oy } : q;
      }),
    });
    const record = !d.recorded;
    const tries: [SketchData, string[]][] = [
      [moved(dx, dy), free],
      [moved(dx, dy), []],
      Math.abs(dx) >= Math.abs(dy) ? [moved(dx, 0), free] : [moved(0, dy), free],
      Math.abs(dx) >= Math.abs(dy) ? [moved(0, dy), free] : [moved(dx, 0), free],
    ];
    for (const [i, [s, lock]] of tries.entries()) {
      // unheld, the move counts only when the solver lets a dragged point go somewhere
      if (i === 1 && !slides(host, s, free)) continue;
      if (host.commit(s, lock, record)) {
        d.recorded = true;
        return;
      }
    }
  }

  /** The circle's radius becomes the cursor's distance from its centre, the centre held if it can be. */
  private dragRadius(host: ToolHost, d: Drag, id: string, p: V2): void {
    const ix = new SketchIndex(host.sketch);
    const e = ix.entities.get(id);
    const c = e?.kind === 'circle' ? ix.pos(e.c) : null;
    if (!e || e.kind !== 'circle' || !c) return;
    const r = Math.max(MIN_DRAG_RADIUS, Math.hypot(p[0] - c[0], p[1] - c[1]));
    const next: SketchData = {
      ...host.sketch,
      entities: host.sketch.entities.map((x) => (x.id === id ? { ...x, r } : x)),
    };
    const record = !d.recorded;
    if (host.commit(next, [e.c], record) || host.commit(next, [], record)) d.recorded = true;
  }
}

export const selectTool = (): SelectTool => new SelectTool();
