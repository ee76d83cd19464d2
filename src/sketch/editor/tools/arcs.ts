// The arc tools: Three Point Arc (start, end, a point on the arc; started on a free end of a line
// or arc it continues tangentially unless Ctrl is held), Tangent Arc (from the end of a line or
// arc) and Center Point Arc (centre, start, end direction; typed radius and sweep). Arcs are
// stored counter-clockwise.
import type { SketchPrompt, SketchTool } from '../../../model/session';
import type { V2 } from '../../../model/types';
import type { DynStage } from '../../dims';
import { arcPoints } from '../../../model/curves/sampling';
import { add2, dist, mul2, SketchIndex, sub2 } from '../../snap/geom';
import {
  curveEndingAt,
  freeEndCurve,
  leavingDir,
  roundTangentSign,
  tangentArc,
  threePointArc,
  type ArcPlan,
} from './arcGeom';
import { ClickTool, draftOf } from './shapeKit';
import type { Click, Mods, ToolFactory, ToolHandler, ToolHost } from './types';

export const TANGENT_ARC_START = 'Start a tangent arc on the end point of a line or arc';

const ARC_TIP = 'Start on a line end = tangent arc  ·  Ctrl / Cmd = free arc';
const CENTER_TIP = 'The arc runs counter-clockwise from the start point';

/** The curve end an arc continues from, and the point it starts on. */
interface Continue {
  ent: string;
  at: string;
}

function arcPoly(plan: ArcPlan): V2[] {
  return arcPoints(plan.c, plan.from, plan.to, 48);
}

class ArcTools extends ClickTool implements ToolHandler {
  readonly tools: readonly SketchTool[] = ['arc', 'arcTangent', 'arcCenter'];
  private from: Continue | null = null;

  override reset(): void {
    super.reset();
    this.from = null;
  }

  click(host: ToolHost, _p: V2, mods: Mods): void {
    const c = host.here();
    if (host.tool === 'arcCenter') this.centerClick(host, c);
    else if (host.tool === 'arcTangent') {
      if (!this.clicks.length) this.startTangent(host, c);
      else this.finishTangent(host, c);
    } else this.threePointClick(host, c, mods);
  }

  private threePointClick(host: ToolHost, c: Click, mods: Mods): void {
    if (!this.clicks.length) {
      const id = c.snap?.id;
      const ent = id && !mods.ctrl ? freeEndCurve(host.sketch, id) : null;
      this.from = id && ent && leavingDir(host.sketch, ent, id) ? { ent, at: id } : null;
      this.take(host, c);
      return;
    }
    if (this.from) {
      this.finishTangent(host, c);
      return;
    }
    if (this.clicks.length === 1) {
      this.take(host, c);
      return;
    }
    const [a, b] = this.clicks;
    const plan = threePointArc(a.p, b.p, c.p);
    if (!plan) return;
    const d = draftOf(host);
    const start = d.place(a);
    const end = d.place(b);
    if (start === end) return;
    const centre = d.point(plan.c);
    const [p1, p2] = plan.reversed ? [end, start] : [start, end];
    d.entity('a', { kind: 'arc', c: centre, p1, p2 });
    if (d.commit()) this.done(host);
  }

  /** The point a click picks as the start of a tangent arc: the snapped point, else a point under it. */
  private startTangent(host: ToolHost, c: Click): void {
    const hit = host.hit(c.p);
    const id = c.snap?.id ?? (hit?.kind === 'point' ? hit.id : null);
    const ent = id ? curveEndingAt(host.sketch, id) : null;
    if (!id || !ent || !leavingDir(host.sketch, ent, id)) {
      host.toast(TANGENT_ARC_START, 'error');
      return;
    }
    this.from = { ent, at: id };
    this.take(host, c);
  }

  private tangentPlan(host: ToolHost, e: V2): ArcPlan | null {
    const from = this.from;
    if (!from) return null;
    const s = new SketchIndex(host.sketch).pos(from.at);
    const t = leavingDir(host.sketch, from.ent, from.at);
    return s && t ? tangentArc(s, t, e) : null;
  }

  private finishTangent(host: ToolHost, c: Click): void {
    const from = this.from!;
    const plan = this.tangentPlan(host, c.p);
    if (!plan) return;
    const d = draftOf(host);
    const end = d.place(c);
    if (end === from.at) return;
    const centre = d.point(plan.c);
    const [p1, p2] = plan.reversed ? [end, from.at] : [from.at, end];
    const arc = d.entity('a', { kind: 'arc', c: centre, p1, p2 });
    const ix = new SketchIndex(d.sketch);
    const other = ix.round(from.ent);
    if (other) {
      const s = roundTangentSign(other, { c: plan.c, r: dist(plan.c, plan.from) });
      d.constraint({ kind: 'tangent', refs: [from.ent, arc], s });
    } else d.constraint({ kind: 'tangent', refs: [from.ent, arc] });
    if (d.commit()) this.done(host);
  }

  private centerClick(host: ToolHost, c: Click): void {
    if (this.clicks.length < 2) {
      if (this.clicks.length === 1 && dist(this.clicks[0].p, c.p) < 1e-6) return;
      this.take(host, c);
      return;
    }
    const [centre, start] = this.clicks;
    const end = this.centerEnd(c.p);
    if (!end || dist(end, start.p) < 1e-9) return;
    const d = draftOf(host);
    const cId = d.place(centre);
    const sId = d.place(start);
    const snapped = c.snap?.id ? new SketchIndex(d.sketch).pos(c.snap.id) : null;
    const eId = c.snap?.id && snapped && dist(snapped, end) <= 1e-9 ? c.snap.id : d.point(end);
    if (eId === sId || cId === sId) return;
    const arc = d.entity('a', { kind: 'arc', c: cId, p1: sId, p2: eId });
    if (d.commit(this.kept, { kind: 'arc', arc }, [arc])) this.done(host);
  }

  /** The end of a centre arc: at the radius, in the direction of p from the centre. */
  private centerEnd(p: V2): V2 | null {
    const [centre, start] = this.clicks;
    const r = dist(centre.p, start.p);
    const l = dist(p, centre.p);
    if (r < 1e-6 || l < 1e-12) return null;
    return add2(centre.p, mul2(sub2(p, centre.p), r / l));
  }

  stage(host: ToolHost): DynStage | null {
    if (host.tool !== 'arcCenter') return null;
    if (this.clicks.length === 1) return { kind: 'arcRadius', c: this.clicks[0].p };
    if (this.clicks.length === 2) return { kind: 'arcSweep', c: this.clicks[0].p, start: this.clicks[1].p };
    return null;
  }

  preview(host: ToolHost): V2[][] {
    const at = host.where();
    const n = this.clicks.length;
    if (!n) return [];
    if (this.from) {
      const plan = this.tangentPlan(host, at);
      return plan ? [arcPoly(plan)] : [];
    }
    if (host.tool === 'arcCenter') {
      const c = this.clicks[0].p;
      if (n === 1) {
        const r = dist(c, at);
        return r > 1e-9 ? [[c, at], arcPoints(c, add2(c, [r, 0]), add2(c, [r, 0]), 72)] : [];
      }
      const end = this.centerEnd(at);
      const start = this.clicks[1].p;
      return end && dist(end, start) > 1e-9 ? [[start, c, end], arcPoints(c, start, end, 48)] : [[c, start]];
    }
    if (n === 1) return [[this.clicks[0].p, at]];
    const plan = threePointArc(this.clicks[0].p, this.clicks[1].p, at);
    return plan ? [arcPoly(plan)] : [[this.clicks[0].p, this.clicks[1].p]];
  }

  prompt(host: ToolHost): SketchPrompt {
    const n = this.clicks.length;
    if (host.tool === 'arcCenter') {
      const steps = [
        'Click the centre',
        'Click the start point  ·  or type the radius',
        'Click the end point  ·  or type the angle',
      ];
      return { step: steps[Math.min(n, 2)], tip: CENTER_TIP };
    }
    if (host.tool === 'arcTangent') {
      return { step: n ? 'Click the end point' : 'Click the end of a line or arc to continue from' };
    }
    if (!n) return { step: 'Click the start point', tip: ARC_TIP };
    if (this.from) return { step: 'Click the end point  ·  the arc continues smoothly from the line' };
    return { step: n === 1 ? 'Click the end point' : 'Click a point on the arc' };
  }
}

export const arcTools: ToolFactory = () => new ArcTools();
