// The rectangle tools beyond the two-corner one: Two Point Center Rectangle (centre, then a
// corner; a construction diagonal holds the centre at its middle) and Three Point Rectangle (a
// first side, then the width on either side of it). Typed sizes become dimensions.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import type { DynStage } from '../../dims';
import { add2, cross2, dist, mul2, sub2 } from '../../snap/geom';
import { ClickTool, draftOf } from './shapeKit';
import type { Click, ToolFactory, ToolHandler, ToolHost } from './types';

/** The corners of a centre rectangle, starting opposite the clicked corner; null when flat. */
export function centerRectCorners(centre: V2, corner: V2): V2[] | null {
  const hx = corner[0] - centre[0];
  const hy = corner[1] - centre[1];
  if (Math.abs(hx) < 1e-6 || Math.abs(hy) < 1e-6) return null;
  const [x0, y0] = [centre[0] - hx, centre[1] - hy];
  const [x1, y1] = corner;
  return [
    [x0, y0],
    [x1, y0],
    [x1, y1],
    [x0, y1],
  ];
}

/** The corners a, b, b + w·n, a + w·n of a three-point rectangle; null when a side is below 1e-6. */
export function threePointCorners(a: V2, b: V2, p: V2): V2[] | null {
  const d = sub2(b, a);
  const l = Math.hypot(d[0], d[1]);
  if (l < 1e-6) return null;
  const n: V2 = [-d[1] / l, d[0] / l];
  const w = cross2(d, sub2(p, a)) / l;
  if (Math.abs(w) < 1e-6) return null;
  return [a, b, add2(b, mul2(n, w)), add2(a, mul2(n, w))];
}

const closed = (pts: V2[]): V2[] => [...pts, pts[0]];

class RectTools extends ClickTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['rectCenter', 'rect3'];

  click(host: ToolHost): void {
    const c = host.here();
    const last = this.clicks[this.clicks.length - 1];
    if (last && dist(last.p, c.p) < 1e-9) return;
    if (host.tool === 'rectCenter') {
      if (!this.clicks.length) this.take(host, c);
      else this.centerRect(host, c);
    } else if (this.clicks.length < 2) this.take(host, c);
    else this.threePoint(host, c);
  }

  private centerRect(host: ToolHost, c: Click): void {
    const corners = centerRectCorners(this.clicks[0].p, c.p);
    if (!corners) return;
    const d = draftOf(host);
    const centre = d.place(this.clicks[0]);
    const ids = corners.map((q) => d.point(q));
    const lines = ids.map((id, i) => d.line(id, ids[(i + 1) % 4]));
    lines.forEach((l, i) => d.constraint({ kind: i % 2 ? 'vertical' : 'horizontal', refs: [l] }));
    const diagonal = d.line(ids[0], ids[2], true);
    d.constraint({ kind: 'midpoint', refs: [centre, diagonal] });
    const locks = { ...this.kept, ...host.locks };
    if (d.commit(locks, { kind: 'rect', first: lines[0], second: lines[1] }, [...lines, diagonal])) this.done(host);
  }

  private threePoint(host: ToolHost, c: Click): void {
    const [a, b] = this.clicks;
    const corners = threePointCorners(a.p, b.p, c.p);
    if (!corners) return;
    const d = draftOf(host);
    const ia = d.place(a);
    const ib = d.place(b);
    if (ia === ib) return;
    const ids = [ia, ib, d.point(corners[2]), d.point(corners[3])];
    const [s1, s2, s3, s4] = ids.map((id, i) => d.line(id, ids[(i + 1) % 4]));
    d.constraint({ kind: 'perpendicular', refs: [s1, s2] });
    d.constraint({ kind: 'parallel', refs: [s1, s3] });
    d.constraint({ kind: 'parallel', refs: [s2, s4] });
    const locks = { ...this.kept, ...host.locks };
    if (d.commit(locks, { kind: 'rect', first: s1, second: s2, threePoint: true }, [s1, s2, s3, s4])) this.done(host);
  }

  stage(host: ToolHost): DynStage | null {
    const [a, b] = this.clicks;
    if (host.tool === 'rectCenter') return a ? { kind: 'rect', a: a.p, center: true } : null;
    if (b) return { kind: 'width', a: a.p, b: b.p };
    return a ? { kind: 'polar', from: a.p } : null;
  }

  preview(host: ToolHost): V2[][] {
    const at = host.where();
    const [a, b] = this.clicks;
    if (!a) return [];
    if (host.tool === 'rectCenter') {
      const corners = centerRectCorners(a.p, at);
      return corners ? [closed(corners), [corners[0], corners[2]]] : [];
    }
    if (!b) return [[a.p, at]];
    const corners = threePointCorners(a.p, b.p, at);
    return corners ? [closed(corners)] : [[a.p, b.p]];
  }

  prompt(host: ToolHost): SketchPrompt {
    const n = this.clicks.length;
    if (host.tool === 'rectCenter') {
      return { step: n ? 'Click a corner  ·  or type width, Tab, height' : 'Click the centre' };
    }
    const steps = [
      'Click the first corner',
      'Click the end of the first side  ·  or type length, Tab, angle',
      'Click to set the width  ·  or type it',
    ];
    return { step: steps[Math.min(n, 2)] };
  }
}

export const rectTools: ToolFactory = () => new RectTools();
