// Line and Centerline: a chain of lines, each click adding the next one from the chain's last
// point. A line within a few degrees of horizontal or vertical is put exactly there with the
// relation; typed length and angle become dimensions; the chain ends on a point it snaps to
// (closing the shape) or after a centerline. The tangent lines (inferred, pressed on a circle,
// released over one) come from `LineTangents`.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { SketchData, SkConstraint, SkEntity, V2 } from '../../../model/types';
import { dynDims, MSG, type DynStage } from '../../dims';
import { inferHV } from '../../snap';
import { SketchIndex } from '../../snap/geom';
import { promptFor } from '../prompts';
import { LineTangents, type LineChain } from './lineTangents';
import type { Mods, ToolFactory, ToolHandler, ToolHost } from './types';

class LineTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['line', 'centerline'];
  private readonly chain: LineChain = { start: null, last: null };
  private readonly tangents = new LineTangents();

  reset(): void {
    this.chain.start = this.chain.last = null;
    this.tangents.reset();
  }

  chainEnd(): string | null {
    return this.chain.last;
  }

  busy(): boolean {
    return this.chain.last !== null;
  }

  /** Escape ends a running chain with everything typed for it. */
  escape(host: ToolHost): boolean {
    if (!this.chain.last) return false;
    host.reset();
    return true;
  }

  /** Every press is kept: released far away it draws a line (or a tangent from the pressed curve). */
  down(host: ToolHost, p: V2): boolean {
    this.tangents.down(host, this.chain, p);
    return true;
  }

  up(host: ToolHost, p: V2, click: boolean, mods: Mods): void {
    if (this.tangents.up(host, this.chain, p, click)) return;
    if (click) host.click(p, mods);
  }

  click(host: ToolHost): void {
    const c = host.here();
    const chain = this.chain;
    if (!chain.last) {
      // the start point is committed on its own
      const r = host.placed(host.sketch, c);
      if (r.sketch !== host.sketch && !host.commit(r.sketch)) return;
      chain.start = chain.last = r.id;
      return;
    }
    const from = new SketchIndex(host.sketch).pos(chain.last)!;
    const locks = { ...host.locks };
    if (this.tangents.inferClick(host, chain, c)) return;
    const constraints: SkConstraint[] = [];
    let end = c;
    if (!c.snap?.id && locks.ang === undefined) {
      const hv = inferHV(from, c.p);
      if (hv) {
        end = { p: hv.p, snap: null };
        constraints.push({ id: host.newId('c'), kind: hv.kind, refs: [] });
      }
    }
    if (Math.hypot(end.p[0] - from[0], end.p[1] - from[1]) < 1e-6) return;
    const r = host.placed(host.sketch, end);
    const centerline = host.tool === 'centerline';
    const line: SkEntity = {
      id: host.newId('l'),
      kind: 'line',
      p1: chain.last,
      p2: r.id,
      ...(centerline ? { construction: true, centerline: true } : {}),
    };
    const dims = dynDims(
      { ...r.sketch, entities: [...r.sketch.entities, line] },
      { kind: 'line', line: line.id },
      locks,
      [line.id],
      host.wpp,
      (prefix) => host.newId(prefix),
    );
    const hvFromDims = dims.some((k) => k.kind === 'horizontal' || k.kind === 'vertical');
    const extra = hvFromDims ? [] : constraints.map((k) => ({ ...k, refs: [line.id] }));
    const next: SketchData = {
      ...r.sketch,
      entities: [...r.sketch.entities, line],
      constraints: [...r.sketch.constraints, ...extra, ...dims],
    };
    if (!host.commit(next)) {
      host.toast(MSG.cannotSolve, 'error');
      return;
    }
    host.clearBoxes();
    const snappedToPoint = !!c.snap?.id && host.sketch.points.some((q) => q.id === c.snap!.id);
    if (centerline || snappedToPoint || r.id === chain.start) chain.start = chain.last = null;
    else chain.last = r.id;
  }

  stage(host: ToolHost): DynStage | null {
    const from = this.chain.last ? new SketchIndex(host.sketch).pos(this.chain.last) : null;
    return from ? { kind: 'polar', from } : null;
  }

  /** The tangent line under way, and the next line from the chain's end to where the click would land. */
  preview(host: ToolHost): V2[][] {
    const out = this.tangents.preview(host, this.chain);
    const stage = this.stage(host);
    return stage?.kind === 'polar' ? [...out, [stage.from, host.where()]] : out;
  }

  prompt(host: ToolHost): SketchPrompt | null {
    return promptFor(host.tool, { clicks: 0, chain: this.chain.last !== null, value: false, picks: 0, boxes: 0 });
  }
}

export const lineTool: ToolFactory = () => new LineTool();
