// Measure in the sketch: one pick shows the item's size, a second the relation between the two
// (distance, angle); a click on empty space clears and a third pick starts over. The read-out is
// a plain-text label beside the last pick; the sketch never changes.
import type { SketchPrompt } from '../../../model/session';
import type { LenUnit, SketchData, V2 } from '../../../model/types';
import { fmtLen, unitLabel } from '../../../model/units';
import { centreOf, lineAngle } from '../../dims';
import { distToLine, SketchIndex } from '../../snap/geom';
import type { ToolFactory, ToolHost, ToolLabel } from './types';

/** Label offset from the last pick, in pixels. */
const LABEL_PX: V2 = [70, 34];
const PARALLEL = 1e-6;

const deg3 = (a: number): string => String(Math.round(a * 1000) / 1000 || 0);

type Item =
  | { kind: 'point'; p: V2 }
  | { kind: 'line'; a: V2; b: V2 }
  | { kind: 'circle'; c: V2; r: number }
  | { kind: 'arc'; c: V2; r: number; a: V2; b: V2 }
  | { kind: 'ellipse'; c: V2 }
  | { kind: 'other'; name: string };

function itemOf(ix: SketchIndex, id: string): Item | null {
  const p = ix.pos(id);
  if (p) return { kind: 'point', p };
  const e = ix.entities.get(id);
  if (!e) return null;
  if (e.kind === 'point') {
    const q = ix.pos(e.p);
    return q ? { kind: 'point', p: q } : null;
  }
  if (e.kind === 'line') {
    const l = ix.line(id);
    return l ? { kind: 'line', a: l[0], b: l[1] } : null;
  }
  if (e.kind === 'circle' || e.kind === 'arc') {
    const rd = ix.round(id);
    if (!rd) return null;
    return rd.arc
      ? { kind: 'arc', c: rd.c, r: rd.r, a: rd.arc[0], b: rd.arc[1] }
      : { kind: 'circle', c: rd.c, r: rd.r };
  }
  if (e.kind === 'ellipse') {
    const c = centreOf(ix, id);
    return c ? { kind: 'ellipse', c } : null;
  }
  return { kind: 'other', name: e.kind };
}

/** The counter-clockwise sweep of an arc from its start to its end, in degrees (0, 360]. */
function sweepDeg(it: { c: V2; a: V2; b: V2 }): number {
  const a0 = Math.atan2(it.a[1] - it.c[1], it.a[0] - it.c[0]);
  const a1 = Math.atan2(it.b[1] - it.c[1], it.b[0] - it.c[0]);
  let sweep = ((a1 - a0) * 180) / Math.PI;
  while (sweep <= 1e-12) sweep += 360;
  return sweep;
}

/** The read-out of one item. */
function oneText(it: Item, u: LenUnit): string[] {
  const L = (mm: number) => fmtLen(mm, u);
  switch (it.kind) {
    case 'point':
      return ['Point', `X ${L(it.p[0])}   Y ${L(it.p[1])}`];
    case 'line': {
      const dx = it.b[0] - it.a[0];
      const dy = it.b[1] - it.a[1];
      const dir = ((((Math.atan2(dy, dx) * 180) / Math.PI) % 180) + 180) % 180;
      return [
        `Length  ${L(Math.hypot(dx, dy))} ${unitLabel(u)}`,
        `Angle   ${deg3(dir >= 180 - 5e-4 ? 0 : dir)}°`,
        `Δx ${L(dx)}   Δy ${L(dy)}`,
      ];
    }
    case 'circle':
      return ['Circle', `Ø ${L(2 * it.r)}   R ${L(it.r)}`, `Circumference ${L(2 * Math.PI * it.r)}`];
    case 'arc': {
      const sweep = sweepDeg(it);
      return [
        'Arc',
        `R ${L(it.r)}   Ø ${L(2 * it.r)}`,
        `Sweep ${deg3(sweep)}°   Length ${L((it.r * sweep * Math.PI) / 180)}`,
      ];
    }
    case 'ellipse':
    case 'other': {
      const name = it.kind === 'ellipse' ? 'ellipse' : it.name;
      return [`${name[0].toUpperCase()}${name.slice(1)} - pick a second item for distance`];
    }
  }
}

const centre = (it: Item): V2 | null =>
  it.kind === 'point' ? it.p : it.kind === 'circle' || it.kind === 'arc' || it.kind === 'ellipse' ? it.c : null;

/** The relation of two items, or null when they have none to show. */
function twoText(a: Item, b: Item, u: LenUnit): string[] | null {
  const L = (mm: number) => fmtLen(mm, u);
  const unit = unitLabel(u);
  if (a.kind === 'line' && b.kind === 'line') {
    const ua = [a.b[0] - a.a[0], a.b[1] - a.a[1]];
    const ub = [b.b[0] - b.a[0], b.b[1] - b.a[1]];
    const cross = (ua[0] * ub[1] - ua[1] * ub[0]) / (Math.hypot(ua[0], ua[1]) * Math.hypot(ub[0], ub[1]));
    if (Math.abs(cross) < PARALLEL) return ['Parallel lines', `Distance ${L(distToLine(b.a, a.a, a.b))} ${unit}`];
    const ang = Math.abs(lineAngle([a.a, a.b], [b.a, b.b]));
    return [`Angle ${deg3(ang)}°   (${deg3(180 - ang)}°)`];
  }
  const [line, other] = a.kind === 'line' ? [a, b] : b.kind === 'line' ? [b, a] : [null, null];
  if (line?.kind === 'line' && other) {
    const c = centre(other);
    return c ? [`Distance to line ${L(distToLine(c, line.a, line.b))} ${unit}`] : null;
  }
  const ca = centre(a);
  const cb = centre(b);
  if (!ca || !cb) return null;
  const dx = cb[0] - ca[0];
  const dy = cb[1] - ca[1];
  return [`Distance ${L(Math.hypot(dx, dy))} ${unit}`, `Δx ${L(dx)}   Δy ${L(dy)}`];
}

/** The read-out lines of one or two picked items (ids of points or entities); empty when there is none. */
export function measureText(sketch: SketchData, picks: readonly string[], unit: LenUnit): string[] {
  const ix = new SketchIndex(sketch);
  const items = picks.map((id) => itemOf(ix, id));
  if (!items.length || items.some((it) => !it)) return [];
  const [a, b] = items as Item[];
  return b ? (twoText(a, b, unit) ?? []) : oneText(a, unit);
}

export const measureTool: ToolFactory = () => {
  let picks: string[] = [];
  let at: V2 | null = null;
  return {
    tools: ['measure'],
    picksItems: () => true,
    click(host: ToolHost, p: V2) {
      const hit = host.hit(p);
      if (!hit) {
        picks = [];
        at = null;
        return;
      }
      const next = picks.length === 1 ? [picks[0], hit.id] : [hit.id];
      // a pair without a relation starts over from the new pick
      picks = measureText(host.sketch, next, host.units).length ? next : [hit.id];
      at = p;
    },
    escape() {
      if (!picks.length) return false;
      picks = [];
      at = null;
      return true;
    },
    reset() {
      picks = [];
      at = null;
    },
    labels(host: ToolHost): ToolLabel[] {
      const text = measureText(host.sketch, picks, host.units);
      if (!text.length || !at) return [];
      return [
        {
          at: [at[0] + LABEL_PX[0] * host.wpp, at[1] + LABEL_PX[1] * host.wpp],
          text: text.join('\n'),
          className: 'sk-dim sk-measure',
        },
      ];
    },
    prompt(): SketchPrompt {
      return {
        step: picks.length === 1 ? 'Click a second item for distance / angle' : 'Click a line, circle, arc or point',
        tip: 'Nothing is changed',
      };
    },
  };
};
