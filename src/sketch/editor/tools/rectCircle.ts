// Two Point Rectangle and Center Point Circle: two clicks (or a press dragged and released) make
// the shape, a rectangle of four lines held horizontal and vertical or a circle about the first
// click. Typed width and height, or the diameter, become dimensions.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SketchData, SkConstraint, SkEntity, V2 } from '../../../model/types';
import { dynDims, MSG, type DynShape, type DynStage } from '../../dims';
import { promptFor } from '../prompts';
import { box, ring, ShapeDrag } from './shapeDrag';
import type { Click, Mods, ToolFactory, ToolHandler, ToolHost } from './types';

interface Made {
  sketch: SketchData;
  shape: DynShape;
  geometry: string[];
}

function rectangle(host: ToolHost, a: Click, b: Click): Made | null {
  const [x0, y0] = a.p;
  const [x1, y1] = b.p;
  if (Math.abs(x1 - x0) < 1e-6 || Math.abs(y1 - y0) < 1e-6) return null;
  const r0 = host.placed(host.sketch, a);
  const r2 = host.placed(r0.sketch, b);
  const p1 = host.newId('p');
  const p3 = host.newId('p');
  const s = r2.sketch;
  const ids = [r0.id, p1, r2.id, p3];
  const lines: SkEntity[] = ids.map((id, i) => ({ id: host.newId('l'), kind: 'line', p1: id, p2: ids[(i + 1) % 4] }));
  const hv: SkConstraint[] = lines.map((l, i) => ({
    id: host.newId('c'),
    kind: i % 2 ? 'vertical' : 'horizontal',
    refs: [l.id],
  }));
  return {
    sketch: {
      points: [...s.points, { id: p1, x: x1, y: y0 }, { id: p3, x: x0, y: y1 }],
      entities: [...s.entities, ...lines],
      constraints: [...s.constraints, ...hv],
    },
    shape: { kind: 'rect', first: lines[0].id, second: lines[1].id },
    geometry: lines.map((l) => l.id),
  };
}

function circle(host: ToolHost, c: Click, at: Click): Made | null {
  const r = Math.hypot(at.p[0] - c.p[0], at.p[1] - c.p[1]);
  if (r < 1e-6) return null;
  const centre = host.placed(host.sketch, c);
  const e: SkEntity = { id: host.newId('ci'), kind: 'circle', c: centre.id, r };
  return {
    sketch: { ...centre.sketch, entities: [...centre.sketch.entities, e] },
    shape: { kind: 'circle', circle: e.id },
    geometry: [e.id],
  };
}

class RectCircleTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['rect', 'circle'];
  clicks: Click[] = [];
  /** the shape drawn by press-drag-release */
  private readonly drag = new ShapeDrag(() => this.clicks);

  reset(): void {
    this.clicks = [];
    this.drag.reset();
  }

  busy(): boolean {
    return this.clicks.length > 0;
  }

  /** Escape drops a shape under way with everything typed for it. */
  escape(host: ToolHost): boolean {
    if (!this.clicks.length) return false;
    host.reset();
    return true;
  }

  /** Every press is kept: released far away it makes the shape from the press to the release. */
  down(host: ToolHost, p: V2): boolean {
    this.drag.down(host, p);
    return true;
  }

  up(host: ToolHost, p: V2, click: boolean, mods: Mods): void {
    if (this.drag.up(host, p, click)) return;
    if (click) host.click(p, mods);
  }

  click(host: ToolHost): void {
    const c = host.here();
    if (!this.clicks.length) {
      this.clicks = [c];
      return;
    }
    const first = this.clicks[0];
    const locks = { ...host.locks };
    const made = host.tool === 'rect' ? rectangle(host, first, c) : circle(host, first, c);
    if (!made) return;
    const dims = dynDims(made.sketch, made.shape, locks, made.geometry, host.wpp, (prefix) => host.newId(prefix));
    const next = { ...made.sketch, constraints: [...made.sketch.constraints, ...dims] };
    if (!host.commit(next)) {
      host.toast(MSG.cannotSolve, 'error');
      return;
    }
    this.clicks = [];
    host.clearBoxes();
  }

  stage(host: ToolHost): DynStage | null {
    const first = this.clicks.length === 1 ? this.clicks[0].p : null;
    if (!first) return null;
    return host.tool === 'rect' ? { kind: 'rect', a: first } : { kind: 'circle', c: first };
  }

  /** The shape a drag would make, and the one from the first click to where the next would land. */
  preview(host: ToolHost): V2[][] {
    const out = this.drag.preview(host);
    const stage = this.stage(host);
    const at = host.where();
    if (stage?.kind === 'rect') out.push(box(stage.a, at));
    else if (stage?.kind === 'circle') out.push(ring(stage.c, Math.hypot(at[0] - stage.c[0], at[1] - stage.c[1])));
    return out;
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor(host.tool, { clicks: this.clicks.length, chain: false, value: false, picks: 0, boxes: 0 });
  }
}

export const rectCircleTool: ToolFactory = () => new RectCircleTool();
