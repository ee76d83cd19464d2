// The Slot tool: two centres, then the width. Two lines and two half circles tangent to each
// other, the half circles equal, and a construction line between the centres that carries the
// length and angle typed at the second centre.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import type { DynStage } from '../../dims';
import { arcPoints } from '../../../model/curves/sampling';
import { add2, cross2, dist, mul2, sub2 } from '../../snap/geom';
import { ClickTool, draftOf } from './shapeKit';
import type { ToolFactory, ToolHandler, ToolHost } from './types';

/** The slot's corners a1, a2, b2, b1 (centres ± r·n) for half width r; null when too small. */
export function slotCorners(c1: V2, c2: V2, p: V2): { a1: V2; a2: V2; b2: V2; b1: V2; r: number } | null {
  const d = sub2(c2, c1);
  const l = Math.hypot(d[0], d[1]);
  if (l < 1e-6) return null;
  const n: V2 = [-d[1] / l, d[0] / l];
  const r = Math.abs(cross2(d, sub2(p, c1))) / l;
  if (r < 1e-6) return null;
  const up = mul2(n, r);
  return { a1: add2(c1, up), a2: add2(c2, up), b2: sub2(c2, up), b1: sub2(c1, up), r };
}

class SlotTool extends ClickTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['slot'];

  click(host: ToolHost): void {
    const c = host.here();
    if (this.clicks.length < 2) {
      if (this.clicks.length === 1 && dist(this.clicks[0].p, c.p) < 1e-6) return;
      this.take(host, c);
      return;
    }
    const [first, second] = this.clicks;
    const k = slotCorners(first.p, second.p, c.p);
    if (!k) return;
    const d = draftOf(host);
    const c1 = d.place(first);
    const c2 = d.place(second);
    if (c1 === c2) return;
    const [a1, a2, b2, b1] = [k.a1, k.a2, k.b2, k.b1].map((q) => d.point(q));
    const top = d.line(a1, a2);
    const bottom = d.line(b2, b1);
    const end2 = d.entity('a', { kind: 'arc', c: c2, p1: b2, p2: a2 });
    const end1 = d.entity('a', { kind: 'arc', c: c1, p1: a1, p2: b1 });
    const axis = d.line(c1, c2, true);
    for (const line of [top, bottom])
      for (const arc of [end2, end1]) d.constraint({ kind: 'tangent', refs: [line, arc] });
    d.constraint({ kind: 'equal', refs: [end2, end1] });
    const locks = { ...this.kept, ...host.locks };
    const all = [top, bottom, end2, end1, axis];
    if (d.commit(locks, { kind: 'slot', centerLine: axis, arc: end2, all }, all)) this.done(host);
  }

  stage(): DynStage | null {
    const [a, b] = this.clicks;
    if (b) return { kind: 'width', a: a.p, b: b.p, half: true };
    return a ? { kind: 'polar', from: a.p } : null;
  }

  preview(host: ToolHost): V2[][] {
    const at = host.where();
    const [a, b] = this.clicks;
    if (!a) return [];
    if (!b) return [[a.p, at]];
    const k = slotCorners(a.p, b.p, at);
    if (!k) return [[a.p, b.p]];
    return [[k.a1, k.a2], [k.b2, k.b1], arcPoints(b.p, k.b2, k.a2, 24), arcPoints(a.p, k.a1, k.b1, 24)];
  }

  prompt(): SketchPrompt {
    const steps = [
      'Click the first centre',
      'Click the second centre  ·  or type length, Tab, angle',
      'Click to set the width  ·  or type it',
    ];
    return { step: steps[Math.min(this.clicks.length, 2)] };
  }
}

export const slotTool: ToolFactory = () => new SlotTool();
