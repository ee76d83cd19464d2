// Selecting with a box in the sketch: the box shows once the pointer is 6 pixels from the press.
// Drawn left to right it takes the entities lying wholly inside (window), drawn right to left
// those it touches (crossing). Entities are judged by samples along them, which also give the
// ghost of a selection being moved.
import type { SketchData, SkEntity, V2 } from '../../model/types';
import { ellipsePoints } from '../../model/curves/sampling';
import { splinePoles, splineSample } from '../../model/curves/spline';
import { SketchIndex } from '../snap/geom';

/** Pixels the pointer travels from the press before the box counts. */
export const BOX_PX = 6;

function around(c: V2, r: number, a0: number, sweep: number, n: number): V2[] {
  const out: V2[] = [];
  for (let i = 0; i < n; i++) {
    const a = a0 + (sweep * i) / (n - 1);
    out.push([c[0] + r * Math.cos(a), c[1] + r * Math.sin(a)]);
  }
  return out;
}

/** Points along an entity: a line's ends, 49 round a circle, 33 along an arc, a point's anchor … */
export function entitySamples(ix: SketchIndex, e: SkEntity): V2[] {
  const at = (id: string): V2 | null => ix.pos(id);
  switch (e.kind) {
    case 'line':
      return ix.line(e.id) ?? [];
    case 'circle': {
      const c = at(e.c);
      return c ? around(c, e.r, 0, Math.PI * 2, 49) : [];
    }
    case 'arc': {
      const rd = ix.round(e.id);
      if (!rd?.arc) return [];
      const [a, b] = rd.arc;
      const a0 = Math.atan2(a[1] - rd.c[1], a[0] - rd.c[0]);
      let sweep = Math.atan2(b[1] - rd.c[1], b[0] - rd.c[0]) - a0;
      if (sweep <= 0) sweep += Math.PI * 2;
      return around(rd.c, rd.r, a0, sweep, 33);
    }
    case 'ellipse': {
      const c = at(e.c);
      if (!c) return [];
      const pts = ellipsePoints(c, e.r1, e.r2, e.rot, 72);
      return [...pts, pts[0]];
    }
    case 'spline': {
      const pts = e.pts.map(at).filter((q): q is V2 => !!q);
      return pts.length < 2 ? pts : splineSample(splinePoles(pts, e.tangents ?? []));
    }
    case 'point':
    case 'text': {
      const p = at(e.p);
      return p ? [p] : [];
    }
  }
}

interface Rect {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

const inside = (r: Rect, p: V2): boolean => p[0] >= r.x0 && p[0] <= r.x1 && p[1] >= r.y0 && p[1] <= r.y1;

/** True when the segment a–b meets the rectangle (clipped against its slabs). */
function segmentMeets(r: Rect, a: V2, b: V2): boolean {
  let t0 = 0;
  let t1 = 1;
  const d: V2 = [b[0] - a[0], b[1] - a[1]];
  const slabs: [number, number, number, number][] = [
    [d[0], a[0], r.x0, r.x1],
    [d[1], a[1], r.y0, r.y1],
  ];
  for (const [dv, av, lo, hi] of slabs) {
    if (Math.abs(dv) < 1e-15) {
      if (av < lo || av > hi) return false;
      continue;
    }
    let ta = (lo - av) / dv;
    let tb = (hi - av) / dv;
    if (ta > tb) [ta, tb] = [tb, ta];
    t0 = Math.max(t0, ta);
    t1 = Math.min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

/**
 * The entities a box from `from` to `to` selects: left to right (to.x ≥ from.x) those whose
 * samples all lie inside, right to left those with a sample inside or a sample segment crossing it.
 */
export function boxPick(sketch: SketchData, from: V2, to: V2): string[] {
  const r: Rect = {
    x0: Math.min(from[0], to[0]),
    y0: Math.min(from[1], to[1]),
    x1: Math.max(from[0], to[0]),
    y1: Math.max(from[1], to[1]),
  };
  const window = to[0] >= from[0];
  const ix = new SketchIndex(sketch);
  const out: string[] = [];
  for (const e of sketch.entities) {
    const pts = entitySamples(ix, e);
    if (!pts.length) continue;
    const hit = window
      ? pts.every((p) => inside(r, p))
      : pts.some((p) => inside(r, p)) || pts.some((p, i) => i > 0 && segmentMeets(r, pts[i - 1], p));
    if (hit) out.push(e.id);
  }
  return out;
}

/** What a box needs of the editor: the pointer, the pixel size and the selection. */
export interface BoxHost {
  readonly cursor: V2;
  readonly wpp: number;
  readonly sketch: SketchData;
  readonly selection: readonly string[];
  setSelection(ids: readonly string[]): void;
}

/** A selection box from a press on empty space to the pointer. */
export class BoxSelect {
  private from: V2 | null = null;
  private shift = false;

  get active(): boolean {
    return this.from !== null;
  }

  start(p: V2, shift: boolean): void {
    this.from = p;
    this.shift = shift;
  }

  cancel(): void {
    this.from = null;
  }

  private static far(host: BoxHost, f: V2, p: V2): boolean {
    return Math.hypot(p[0] - f[0], p[1] - f[1]) >= BOX_PX * host.wpp;
  }

  /** The box's outline while it shows. */
  preview(host: BoxHost): V2[][] {
    const f = this.from;
    if (!f || !BoxSelect.far(host, f, host.cursor)) return [];
    const [x, y] = host.cursor;
    return [
      [
        [f[0], f[1]],
        [x, f[1]],
        [x, y],
        [f[0], y],
        [f[0], f[1]],
      ],
    ];
  }

  /**
   * The release at `p`: a box far enough selects (Shift adds) and answers 'box'; a release
   * closer than that answers 'click' (with whether Shift was held at the press) for the caller.
   */
  finish(host: BoxHost, p: V2): { kind: 'box' } | { kind: 'click'; shift: boolean } {
    const f = this.from;
    const shift = this.shift;
    this.from = null;
    if (!f || !BoxSelect.far(host, f, p)) return { kind: 'click', shift };
    const picked = boxPick(host.sketch, f, p);
    host.setSelection(shift ? [...host.selection, ...picked.filter((id) => !host.selection.includes(id))] : picked);
    return { kind: 'box' };
  }
}
