// The curve tools: Tangent Circle (three picked lines; the circle starts at their incircle),
// Ellipse (centre, end of the first axis, then the other radius) and Spline (fit points clicked
// one by one; a click on the first point closes it, Enter, OK, Escape or a double click finish).
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import { ellipsePoints, splinePoints } from '../../../model/curves/sampling';
import { dist, distToLine, lineLine, SketchIndex, sub2 } from '../../snap/geom';
import { ClickTool, draftOf } from './shapeKit';
import type { ToolFactory, ToolHandler, ToolHost } from './types';

export const NO_TANGENT_CIRCLE = 'No circle is tangent to those three lines';

/** Smallest radius a tangent circle starts with. */
const MIN_R = 0.1;

/**
 * Where a circle tangent to three lines starts: the incircle of the triangle of their infinite
 * extensions, or, when two are parallel, at `cursor` with its distance to the first line.
 */
export function tangentCircleStart(lines: readonly [V2, V2][], cursor: V2): { c: V2; r: number } {
  const [l1, l2, l3] = lines;
  const A = lineLine(...l2, ...l3)[0];
  const B = lineLine(...l1, ...l3)[0];
  const C = lineLine(...l1, ...l2)[0];
  let c: V2 = cursor;
  if (A && B && C) {
    const a = dist(B, C);
    const b = dist(A, C);
    const k = dist(A, B);
    const sum = a + b + k;
    if (sum > 1e-9) c = [(a * A[0] + b * B[0] + k * C[0]) / sum, (a * A[1] + b * B[1] + k * C[1]) / sum];
  }
  return { c, r: Math.max(MIN_R, distToLine(c, ...l1)) };
}

/** The ellipse of a centre, a first-axis end and a point at the other radius; null when flat. */
export function ellipseOf(c: V2, axisEnd: V2, p: V2): { r1: number; r2: number; rot: number } | null {
  const r1 = dist(c, axisEnd);
  if (r1 < 1e-6) return null;
  const r2 = distToLine(p, c, axisEnd);
  if (r2 < 1e-6) return null;
  const d = sub2(axisEnd, c);
  return { r1, r2, rot: Math.atan2(d[1], d[0]) };
}

class CurveTools extends ClickTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['circleTangent', 'ellipse', 'spline'];
  /** lines picked by Tangent Circle */
  picks: string[] = [];

  override reset(): void {
    super.reset();
    this.picks = [];
  }

  click(host: ToolHost, p: V2): void {
    if (host.tool === 'circleTangent') this.pickLine(host, p);
    else if (host.tool === 'ellipse') this.ellipseClick(host);
    else this.splineClick(host);
  }

  override busy(): boolean {
    return this.clicks.length > 0 || this.picks.length > 0;
  }

  picksItems(host: ToolHost): boolean {
    return host.tool === 'circleTangent';
  }

  // ---- Tangent Circle ----

  private pickLine(host: ToolHost, p: V2): void {
    const hit = host.hit(p);
    if (hit?.kind !== 'entity' || this.picks.includes(hit.id)) return;
    if (host.sketch.entities.find((e) => e.id === hit.id)?.kind !== 'line') return;
    this.picks = [...this.picks, hit.id];
    if (this.picks.length < 3) return;
    const ix = new SketchIndex(host.sketch);
    const lines = this.picks.map((id) => ix.line(id)!);
    const picks = this.picks;
    this.picks = [];
    const start = tangentCircleStart(lines, p);
    const d = draftOf(host);
    const centre = d.point(start.c);
    const circle = d.entity('ci', { kind: 'circle', c: centre, r: start.r });
    for (const l of picks) d.constraint({ kind: 'tangent', refs: [l, circle] });
    if (!host.commit(d.sketch)) host.toast(NO_TANGENT_CIRCLE, 'error');
  }

  // ---- Ellipse ----

  private ellipseClick(host: ToolHost): void {
    const c = host.here();
    if (this.clicks.length < 2) {
      if (this.clicks.length === 1 && dist(this.clicks[0].p, c.p) < 1e-6) return;
      this.take(host, c);
      return;
    }
    const [centre, axis] = this.clicks;
    const el = ellipseOf(centre.p, axis.p, c.p);
    if (!el) return;
    const d = draftOf(host);
    d.entity('el', { kind: 'ellipse', c: d.place(centre), ...el });
    if (d.commit()) this.done(host);
  }

  // ---- Spline ----

  private splineClick(host: ToolHost): void {
    const c = host.here();
    const n = this.clicks.length;
    const first = this.clicks[0];
    if (n >= 2 && (dist(c.p, first.p) <= host.tol || (!!c.snap?.id && c.snap.id === first.snap?.id))) {
      this.finishSpline(host, true);
      return;
    }
    // the second click of a double click lands where the first did
    if (n && dist(c.p, this.clicks[n - 1].p) <= 0.5 * host.tol) return;
    this.take(host, c);
  }

  /** Makes the spline from the clicked fit points (at least two), closed on the first when asked. */
  private finishSpline(host: ToolHost, close = false): void {
    const clicks = this.clicks;
    this.done(host);
    if (clicks.length < 2) return;
    const d = draftOf(host);
    const ids: string[] = [];
    for (const c of clicks) {
      const id = d.place(c);
      if (ids[ids.length - 1] !== id) ids.push(id);
    }
    if (close && ids[0] !== ids[ids.length - 1]) ids.push(ids[0]);
    if (ids.length < 2) return;
    d.entity('sp', { kind: 'spline', pts: ids });
    d.commit();
  }

  override escape(host?: ToolHost): boolean {
    if (host?.tool === 'circleTangent' && this.picks.length) {
      this.picks = [];
      return true;
    }
    if (host?.tool !== 'spline' || !this.clicks.length) return super.escape();
    this.finishSpline(host);
    return true;
  }

  override ok(host?: ToolHost): boolean {
    return this.escape(host);
  }

  key(host: ToolHost, key: string): boolean {
    if (host.tool !== 'spline' || key !== 'Enter' || !this.clicks.length) return false;
    this.finishSpline(host);
    return true;
  }

  doubleClick(host: ToolHost): void {
    if (host.tool === 'spline' && this.clicks.length) this.finishSpline(host);
  }

  // ---- drawing and prompts ----

  preview(host: ToolHost): V2[][] {
    const at = host.where();
    const n = this.clicks.length;
    if (host.tool === 'circleTangent') {
      const ix = new SketchIndex(host.sketch);
      return this.picks.map((id) => ix.line(id)).filter((l): l is [V2, V2] => !!l);
    }
    if (!n) return [];
    if (host.tool === 'spline') return [splinePoints([...this.clicks.map((c) => c.p), at])];
    const [centre, axis] = this.clicks;
    if (!axis) return [[centre.p, at]];
    const el = ellipseOf(centre.p, axis.p, at);
    if (!el) return [[centre.p, axis.p]];
    const ring = ellipsePoints(centre.p, el.r1, el.r2, el.rot, 72);
    return [
      [...ring, ring[0]],
      [centre.p, axis.p],
    ];
  }

  prompt(host: ToolHost): SketchPrompt {
    const n = this.clicks.length;
    if (host.tool === 'circleTangent') {
      return { step: `Click line ${this.picks.length + 1} of 3`, tip: 'The circle touches all three lines' };
    }
    if (host.tool === 'ellipse') {
      return {
        step: ['Click the centre', 'Click the end of the long axis', 'Click to set the short radius'][Math.min(n, 2)],
      };
    }
    return {
      step: n ? `Click point ${n + 1}` : 'Click the first point',
      tip: 'OK / Enter finishes  ·  click the first point to close',
    };
  }
}

export const curveTools: ToolFactory = () => new CurveTools();
