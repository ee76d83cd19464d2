// The line tool's tangent lines: a chain's next line that ends on a circle or leaves one along its
// tangent (from the inference), a press on a circle or arc dragged away (a tangent from that
// curve, to the release point or to a second curve), and a press-drag-release line whose release
// lies over a circle or arc (it ends where it touches the curve). Each tangent line gets
// "pointOnCircle" on its touch points and "tangent" to its curves.
import type { V2 } from '../../../model/types';
import { lineTangent } from '../../snap/inference';
import { add2, dist, mul2, onRoundSweep, SketchIndex, sub2 } from '../../snap/geom';
import { draftOf } from './shapeKit';
import type { Click, ToolHost } from './types';

export const TANGENT_FAILED = 'Could not place the tangent line';
export const DRAG_AWAY = 'Drag away from the circle to draw a tangent line';

/** The line tool's running chain: its first and last point. */
export interface LineChain {
  start: string | null;
  last: string | null;
}

interface Round {
  id: string;
  c: V2;
  r: number;
}

/** The circle or arc under p (within tol of its curve, on an arc's sweep), nearest first. */
export function roundUnder(sketch: SketchIndex['sketch'], p: V2, tol: number, except?: string): Round | null {
  const ix = new SketchIndex(sketch);
  let best: (Round & { d: number }) | null = null;
  for (const e of sketch.entities) {
    if ((e.kind !== 'circle' && e.kind !== 'arc') || e.id === except) continue;
    const rd = ix.round(e.id);
    if (!rd || rd.r < 1e-9 || !onRoundSweep(p, rd)) continue;
    const d = Math.abs(dist(p, rd.c) - rd.r);
    if (d <= tol && (!best || d < best.d)) best = { id: e.id, c: rd.c, r: rd.r, d };
  }
  return best && { id: best.id, c: best.c, r: best.r };
}

/** The touch points of the two tangents from outside point a to a circle (none from inside). */
export function touchPoints(a: V2, c: V2, r: number): V2[] {
  const d = dist(a, c);
  if (d <= r * 1.0001) return [];
  const u = mul2(sub2(a, c), 1 / d);
  const cos = r / d;
  const sin = Math.sqrt(Math.max(0, 1 - cos * cos));
  return [1, -1].map((s) => add2(c, mul2([u[0] * cos - s * u[1] * sin, u[1] * cos + s * u[0] * sin], r)));
}

/** The outer and inner common tangents of two circles, as touch point pairs [on the first, on the second]. */
export function commonTangents(c1: V2, r1: number, c2: V2, r2: number): [V2, V2][] {
  const D = dist(c1, c2);
  if (D < 1e-12) return [];
  const u = mul2(sub2(c2, c1), 1 / D);
  const out: [V2, V2][] = [];
  for (const s of [1, -1]) {
    // unit normals n with n·c1 + k = r1 and n·c2 + k = s·r2
    const q = (s * r2 - r1) / D;
    if (Math.abs(q) > 1) continue;
    const h = Math.sqrt(Math.max(0, 1 - q * q));
    for (const sign of h < 1e-12 ? [1] : [1, -1]) {
      const n: V2 = [u[0] * q - sign * u[1] * h, u[1] * q + sign * u[0] * h];
      out.push([sub2(c1, mul2(n, r1)), sub2(c2, mul2(n, s * r2))]);
    }
  }
  return out;
}

/**
 * Runs `make`, a line drawn outside the editor's click path, so that tracking takes it like a
 * clicked line: its reference moves to the chain's end or the new point nearest `first`.
 */
function tracked<T>(host: ToolHost, chain: LineChain, first: V2, make: () => T): T {
  host.tracking.beforeClick(host.sketch, host.tool, !host.busy, first, undefined);
  const made = make();
  const dimmed = host.tracking.afterClick(host.sketch, host.tool, host.busy, chain.last, (k) => host.newId(k));
  if (dimmed) host.commit(dimmed, [], false);
  return made;
}

const nearest = (pts: V2[], to: V2): V2 | null =>
  pts.reduce<V2 | null>((b, q) => (!b || dist(q, to) < dist(b, to) ? q : b), null);

/** A tangent line from a pressed circle: to a second curve, or from its touch point to the release. */
type DragPlan =
  | { kind: 'two'; a: Round; b: Round; ta: V2; tb: V2 }
  | { kind: 'one'; a: Round; t: V2; end: Click }
  | { kind: 'inside' };

export class LineTangents {
  private press: { p: V2; round: Round | null } | null = null;

  reset(): void {
    this.press = null;
  }

  /** A press with the line tools; a press on a circle or arc with no chain may become a tangent line. */
  down(host: ToolHost, chain: LineChain, p: V2): void {
    const onCurve = host.tool === 'line' && !chain.last && !host.snap?.id;
    this.press = { p, round: onCurve ? roundUnder(host.sketch, p, host.tol) : null };
  }

  /**
   * The release of a press; true when it drew a line (a tangent from the pressed curve, or a
   * dragged line), false when it is an ordinary click.
   */
  up(host: ToolHost, chain: LineChain, p: V2, click: boolean): boolean {
    const press = this.press;
    this.press = null;
    if (!press) return false;
    const round = press.round;
    if (round && dist(p, press.p) > host.tol) {
      host.move(p);
      tracked(host, chain, press.p, () => this.fromCurve(host, chain, round, press.p));
      return true;
    }
    if (click) return false;
    if (!chain.last) host.click(press.p);
    if (!chain.last) return true;
    host.move(p);
    if (!tracked(host, chain, press.p, () => this.endOnCurve(host, chain))) host.click(p);
    return true;
  }

  /** A chain click that the inference turns into a tangent line; true when it took the click. */
  inferClick(host: ToolHost, chain: LineChain, c: Click): boolean {
    const plan = this.inferred(host, chain, c);
    if (!plan) return false;
    const d = draftOf(host);
    let end: string;
    if (plan.atEnd) {
      end = d.point(plan.p);
      d.constraint({ kind: 'pointOnCircle', refs: [end, plan.ent] });
    } else end = d.place({ p: plan.p, snap: null });
    const line = d.line(chain.last!, end);
    d.constraint({ kind: 'tangent', refs: [line, plan.ent] });
    if (!host.commit(d.sketch)) {
      host.toast(TANGENT_FAILED, 'error');
      return true;
    }
    host.clearBoxes();
    chain.last = end;
    return true;
  }

  private inferred(host: ToolHost, chain: LineChain, c: Click): ReturnType<typeof lineTangent> {
    if (host.tool !== 'line' || !chain.last || c.snap?.id || Object.keys(host.locks).length) return null;
    return lineTangent(host.sketch, chain.last, c.p, host.tol, host.tol);
  }

  /** The tangent from the pressed curve for the release where the cursor is now. */
  private dragPlan(host: ToolHost, a: Round, pressAt: V2): DragPlan {
    const end = host.here();
    const b = end.snap?.id ? null : roundUnder(host.sketch, end.p, host.tol, a.id);
    if (b) {
      const pairs = commonTangents(a.c, a.r, b.c, b.r);
      const best = pairs.reduce<[V2, V2] | null>(
        (m, q) => (!m || dist(q[0], pressAt) + dist(q[1], end.p) < dist(m[0], pressAt) + dist(m[1], end.p) ? q : m),
        null,
      );
      if (best) return { kind: 'two', a, b, ta: best[0], tb: best[1] };
    }
    const t = nearest(touchPoints(end.p, a.c, a.r), pressAt);
    return t ? { kind: 'one', a, t, end } : { kind: 'inside' };
  }

  private fromCurve(host: ToolHost, chain: LineChain, a: Round, pressAt: V2): void {
    const plan = this.dragPlan(host, a, pressAt);
    if (plan.kind === 'inside') {
      host.toast(DRAG_AWAY, 'error');
      return;
    }
    const d = draftOf(host);
    if (plan.kind === 'two') {
      const ta = d.point(plan.ta);
      const tb = d.point(plan.tb);
      const line = d.line(ta, tb);
      for (const [pt, curve] of [
        [ta, plan.a.id],
        [tb, plan.b.id],
      ]) {
        d.constraint({ kind: 'pointOnCircle', refs: [pt, curve] });
        d.constraint({ kind: 'tangent', refs: [line, curve] });
      }
      if (!host.commit(d.sketch)) host.toast(TANGENT_FAILED, 'error');
      return;
    }
    const t = d.point(plan.t);
    d.constraint({ kind: 'pointOnCircle', refs: [t, plan.a.id] });
    const endId = d.place(plan.end);
    const line = d.line(t, endId);
    d.constraint({ kind: 'tangent', refs: [line, plan.a.id] });
    if (!host.commit(d.sketch)) {
      host.toast(TANGENT_FAILED, 'error');
      return;
    }
    const toPoint = !!plan.end.snap?.id && plan.end.snap.id === endId;
    chain.start = toPoint ? null : t;
    chain.last = toPoint ? null : endId;
  }

  /** Where a dragged line from the chain's end touches the circle or arc the release is over. */
  private touchEnd(host: ToolHost, chain: LineChain): { p: V2; ent: string } | null {
    if (host.tool !== 'line' || !chain.last || host.snap?.id) return null;
    const a = new SketchIndex(host.sketch).pos(chain.last);
    const at = host.cursor;
    const round = a && roundUnder(host.sketch, at, host.tol);
    if (!a || !round || dist(a, round.c) <= 1.0001 * round.r) return null;
    const t = nearest(touchPoints(a, round.c, round.r), at);
    return t && { p: t, ent: round.id };
  }

  /** A dragged line released over a circle or arc ends tangent on it; true when it did. */
  private endOnCurve(host: ToolHost, chain: LineChain): boolean {
    const touch = this.touchEnd(host, chain);
    if (!touch) return false;
    const d = draftOf(host);
    const end = d.point(touch.p);
    d.constraint({ kind: 'pointOnCircle', refs: [end, touch.ent] });
    const line = d.line(chain.last!, end);
    d.constraint({ kind: 'tangent', refs: [line, touch.ent] });
    if (!host.commit(d.sketch)) host.toast(TANGENT_FAILED, 'error');
    else chain.last = end;
    return true;
  }

  /** The tangent line the press, drag or next click would make, and the "tan" mark at its touch point. */
  preview(host: ToolHost, chain: LineChain): V2[][] {
    if (host.tool !== 'line') return [];
    const press = this.press;
    if (press?.round) {
      if (dist(host.cursor, press.p) <= host.tol) return [];
      const plan = this.dragPlan(host, press.round, press.p);
      if (plan.kind === 'two')
        return [[plan.ta, plan.tb], ...tanMark(plan.ta, host.wpp), ...tanMark(plan.tb, host.wpp)];
      if (plan.kind === 'one') return [[plan.t, plan.end.p], ...tanMark(plan.t, host.wpp)];
      return [];
    }
    const a = chain.last ? new SketchIndex(host.sketch).pos(chain.last) : null;
    if (press && a) {
      const touch = this.touchEnd(host, chain);
      if (touch) return [[a, touch.p], ...tanMark(touch.p, host.wpp)];
    }
    if (press && !a) return [[press.p, host.where()]];
    const inf = a ? this.inferred(host, chain, host.here()) : null;
    return inf && a ? [[a, inf.p], ...tanMark(inf.glyph, host.wpp)] : [];
  }
}

/** The "tan" mark: a small circle standing on a short line, 6 pixels across. */
function tanMark(p: V2, wpp: number): V2[][] {
  const r = 3 * wpp;
  const ring: V2[] = [];
  for (let i = 0; i <= 16; i++) {
    const t = (i / 16) * Math.PI * 2;
    ring.push([p[0] + r * Math.cos(t), p[1] + r + r * Math.sin(t)]);
  }
  return [ring, [add2(p, [-2 * r, 0]), add2(p, [2 * r, 0])]];
}
