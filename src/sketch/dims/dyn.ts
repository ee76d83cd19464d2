// Typed measurement boxes: the small inputs that follow the cursor while a shape is drawn. Each
// drawing stage has its boxes (`dynSpec`); typed values are locked by Tab or Enter, hold the
// cursor (`constrain`), and become dimensions of the new geometry when it is placed (`dynDims`).
import type { LenUnit, SketchData, SkConstraint, V2 } from '../../model/types';
import { evalExpr } from '../../model/expr';
import { add2, angleDeg, dist, dot2, footOnLine, mid2, mul2, SketchIndex, sub2 } from '../snap/geom';
import { snapAngleToAxis } from '../snap/inference';
import type { NewId } from '../snap/pointAt';
import { linFrame } from './draw';
import { MSG } from './messages';
import { evalLength } from './value';

export type DynKey = 'len' | 'ang' | 'w' | 'h' | 'd' | 'r' | 'sweep' | 'tlen' | 'tang';

/** A drawing stage that has measurement boxes, with the positions its measurements start from. */
export type DynStage =
  /** Line and Centerline chains; Move and Copy after the base point; Slot and Three Point Rectangle after the first click */
  | { kind: 'polar'; from: V2 }
  /** Rectangle (corner `a`) and Center Rectangle (`center` set, centre `a`) after the first click */
  | { kind: 'rect'; a: V2; center?: boolean }
  /** Circle after the centre */
  | { kind: 'circle'; c: V2 }
  /** Center Point Arc after the centre */
  | { kind: 'arcRadius'; c: V2 }
  /** Center Point Arc after the start */
  | { kind: 'arcSweep'; c: V2; start: V2 }
  /** Slot after the second centre (`half`: the box is twice the distance) and Three Point Rectangle after the second click */
  | { kind: 'width'; a: V2; b: V2; half?: boolean }
  /** a tracking tool before its first point */
  | { kind: 'track'; ref: V2 };

export interface DynBoxSpec {
  key: DynKey;
  angle: boolean;
  /** shown before the value */
  prefix?: 'Ø' | 'R';
  /** the live value: millimetres, or degrees */
  live: number;
}

const ccwDeg = (from: number, to: number) => {
  const d = (((to - from) % 360) + 360) % 360;
  return d === 0 ? 360 : d;
};

/** The boxes of a stage with their live values for the cursor at `p`. */
export function dynSpec(stage: DynStage, p: V2): DynBoxSpec[] {
  switch (stage.kind) {
    case 'polar':
    case 'track': {
      const from = stage.kind === 'polar' ? stage.from : stage.ref;
      const [kl, ka]: DynKey[] = stage.kind === 'polar' ? ['len', 'ang'] : ['tlen', 'tang'];
      return [
        { key: kl, angle: false, live: dist(from, p) },
        { key: ka, angle: true, live: angleDeg(sub2(p, from)) },
      ];
    }
    case 'rect': {
      const k = stage.center ? 2 : 1;
      return [
        { key: 'w', angle: false, live: k * Math.abs(p[0] - stage.a[0]) },
        { key: 'h', angle: false, live: k * Math.abs(p[1] - stage.a[1]) },
      ];
    }
    case 'circle':
      return [{ key: 'd', angle: false, prefix: 'Ø', live: 2 * dist(stage.c, p) }];
    case 'arcRadius':
      return [{ key: 'r', angle: false, prefix: 'R', live: dist(stage.c, p) }];
    case 'arcSweep':
      return [
        { key: 'sweep', angle: true, live: ccwDeg(angleDeg(sub2(stage.start, stage.c)), angleDeg(sub2(p, stage.c))) },
      ];
    case 'width': {
      const d = dist(p, footOnLine(p, stage.a, stage.b));
      return [{ key: 'w', angle: false, live: stage.half ? 2 * d : d }];
    }
  }
}

export type Locks = Partial<Record<DynKey, number>>;

const dirOf = (deg: number): V2 => [Math.cos((deg * Math.PI) / 180), Math.sin((deg * Math.PI) / 180)];
const sgn = (v: number) => (v < 0 ? -1 : 1);

/** The cursor held to the locked values of the stage. */
export function constrain(stage: DynStage, p: V2, locks: Locks): V2 {
  switch (stage.kind) {
    case 'polar':
    case 'track': {
      const from = stage.kind === 'polar' ? stage.from : stage.ref;
      const L = stage.kind === 'polar' ? locks.len : locks.tlen;
      const A = stage.kind === 'polar' ? locks.ang : locks.tang;
      if (L === undefined && A === undefined) return p;
      let ang = A ?? angleDeg(sub2(p, from));
      if (A === undefined) ang = snapAngleToAxis(ang);
      const len = L ?? (A !== undefined ? Math.max(0, dot2(sub2(p, from), dirOf(ang))) : dist(from, p));
      return exactAlong(from, ang, len);
    }
    case 'rect': {
      const k = stage.center ? 0.5 : 1;
      const dx = locks.w !== undefined ? sgn(p[0] - stage.a[0]) * locks.w * k : p[0] - stage.a[0];
      const dy = locks.h !== undefined ? sgn(p[1] - stage.a[1]) * locks.h * k : p[1] - stage.a[1];
      return [stage.a[0] + dx, stage.a[1] + dy];
    }
    case 'circle':
    case 'arcRadius': {
      const v = stage.kind === 'circle' ? locks.d : locks.r;
      if (v === undefined) return p;
      const r = stage.kind === 'circle' ? v / 2 : v;
      const d = dist(p, stage.c);
      const u: V2 = d < 1e-12 ? [1, 0] : mul2(sub2(p, stage.c), 1 / d);
      return add2(stage.c, mul2(u, r));
    }
    case 'arcSweep': {
      if (locks.sweep === undefined) return p;
      const a0 = angleDeg(sub2(stage.start, stage.c));
      return add2(stage.c, mul2(dirOf(a0 + locks.sweep), dist(stage.start, stage.c)));
    }
    case 'width': {
      if (locks.w === undefined) return p;
      const f = footOnLine(p, stage.a, stage.b);
      const d = sub2(stage.b, stage.a);
      const l = Math.hypot(d[0], d[1]) || 1;
      const n: V2 = [-d[1] / l, d[0] / l];
      const w = stage.half ? locks.w / 2 : locks.w;
      return add2(f, mul2(n, sgn(dot2(sub2(p, f), n)) * w));
    }
  }
}

/** The point at `len` from `from` at `deg` degrees, exact along the axes. */
function exactAlong(from: V2, deg: number, len: number): V2 {
  const q = (((deg % 360) + 360) % 360) / 90;
  if (Number.isInteger(q)) {
    const d: V2 = (
      [
        [1, 0],
        [0, 1],
        [-1, 0],
        [0, -1],
      ] as V2[]
    )[q];
    return [from[0] + d[0] * len, from[1] + d[1] * len];
  }
  return add2(from, mul2(dirOf(deg), len));
}

/** True for the keys that start typing into a box (or open precise input). */
export const isStartKey = (key: string): boolean => /^[0-9.,\-(]$/.test(key);

/** The value of a box's text: `{ value }` (mm or degrees) or `{ error }` with the message. */
export function evalBox(
  text: string,
  angle: boolean,
  params: Record<string, number>,
  unit: LenUnit,
): { value: number } | { error: string } {
  if (angle) {
    const v = evalExpr(text, params, 1);
    return v === null ? { error: MSG.angle } : { value: v };
  }
  const v = evalLength(text, params, unit);
  return v === null || !(v > 0) ? { error: MSG.positive } : { value: v };
}

/**
 * The state of a stage's boxes: the typed texts, the locked values and the active box. Fresh for
 * every stage (`begin` with a new stage key), cleared by a new tool or Escape (`clear`).
 */
export class DynBoxes {
  stageKey = '';
  active = 0;
  texts: Partial<Record<DynKey, string>> = {};
  locks: Locks = {};
  /** the active box is being typed into (a following character appends) */
  typing = false;
  error: string | null = null;

  /** Starts a stage; the typed values are kept only while the stage key stays the same. */
  begin(stageKey: string): void {
    if (stageKey !== this.stageKey) {
      this.clear();
      this.stageKey = stageKey;
    }
  }

  clear(): void {
    this.active = 0;
    this.texts = {};
    this.locks = {};
    this.typing = false;
    this.error = null;
  }

  /** True when anything was typed or locked. */
  get busy(): boolean {
    return Object.keys(this.texts).length > 0 || Object.keys(this.locks).length > 0;
  }

  /**
   * A key while drawing with the boxes `spec`: typing, Backspace, Tab and Shift+Tab. Returns true
   * when the key went into the boxes. Enter is the caller's (`lockActive`, then place).
   */
  key(
    key: string,
    shift: boolean,
    spec: readonly DynBoxSpec[],
    params: Record<string, number>,
    unit: LenUnit,
  ): boolean {
    if (!spec.length) return false;
    this.active = Math.min(this.active, spec.length - 1);
    const box = spec[this.active];
    if (key === 'Tab') {
      if (this.lockActive(spec, params, unit)) {
        this.active = (this.active + (shift ? spec.length - 1 : 1)) % spec.length;
        this.typing = false;
      }
      return true;
    }
    if (key === 'Backspace' && this.typing) {
      this.texts[box.key] = (this.texts[box.key] ?? '').slice(0, -1);
      return true;
    }
    if (!this.typing && isStartKey(key)) {
      this.texts[box.key] = key === ',' ? '.' : key;
      delete this.locks[box.key];
      this.typing = true;
      this.error = null;
      return true;
    }
    if (this.typing && key.length === 1) {
      this.texts[box.key] = (this.texts[box.key] ?? '') + key;
      return true;
    }
    return false;
  }

  /** Locks the active box when it holds typed text; false (with `error` set) when the text is refused. */
  lockActive(spec: readonly DynBoxSpec[], params: Record<string, number>, unit: LenUnit): boolean {
    const box = spec[Math.min(this.active, spec.length - 1)];
    if (!box) return true;
    const text = this.texts[box.key];
    if (text === undefined) return true;
    const r = evalBox(text, box.angle, params, unit);
    if ('error' in r) {
      this.error = r.error;
      delete this.locks[box.key];
      return false;
    }
    this.error = null;
    this.locks[box.key] = r.value;
    this.typing = false;
    return true;
  }
}

/** The new geometry whose typed values become dimensions. */
export type DynShape =
  | { kind: 'line'; line: string }
  | { kind: 'rect'; first: string; second: string; threePoint?: boolean }
  | { kind: 'circle'; circle: string }
  | { kind: 'arc'; arc: string }
  | { kind: 'slot'; centerLine: string; arc: string; all: string[] };

const PLACE_PX = 18;

/** Ids of the points of the given entities. */
function pointsOf(sketch: SketchData, ids: readonly string[]): V2[] {
  const ix = new SketchIndex(sketch);
  const out: V2[] = [];
  for (const id of ids) {
    const e = ix.entities.get(id);
    if (!e) continue;
    const refs =
      e.kind === 'line' ? [e.p1, e.p2] : e.kind === 'arc' ? [e.c, e.p1, e.p2] : e.kind === 'circle' ? [e.c] : [];
    for (const r of refs) {
      const p = ix.pos(r);
      if (p) out.push(p);
    }
  }
  return out;
}

/**
 * The dimensions the locked values give the new geometry, each placed on the far side of it from
 * its centre. `geometry` lists every entity of the new shape; `wpp` is sketch units per pixel.
 */
export function dynDims(
  sketch: SketchData,
  shape: DynShape,
  locks: Locks,
  geometry: readonly string[],
  wpp: number,
  mk: NewId,
): SkConstraint[] {
  const pts = pointsOf(sketch, geometry);
  const centre: V2 = pts.length
    ? mul2(
        pts.reduce((s, p) => add2(s, p), [0, 0] as V2),
        1 / pts.length,
      )
    : [0, 0];
  const ix = new SketchIndex(sketch);
  const out: SkConstraint[] = [];
  const linear = (refs: string[], value: number): void => {
    const c: SkConstraint = { id: mk('d'), kind: 'distance', refs, value };
    const f = linFrame(sketch, c);
    if (f) {
      const m = mid2(f.a, f.b);
      const side = dot2(sub2(m, centre), f.n) < -1e-9 ? -1 : 1;
      const far = Math.max(0, ...pts.map((p) => side * dot2(sub2(p, f.a), f.n)));
      c.off = [side * (far + PLACE_PX * wpp), 0];
    }
    out.push(c);
  };
  const round = (kind: 'radius' | 'diameter', id: string, value: number): void => {
    const rd = ix.round(id);
    const c: SkConstraint = { id: mk('d'), kind, refs: [id], value };
    if (rd) c.off = mul2([Math.SQRT1_2, Math.SQRT1_2], rd.r + PLACE_PX * wpp);
    out.push(c);
  };
  const lineDims = (line: string, len?: number, ang?: number): void => {
    if (len !== undefined) linear([line], len);
    if (ang === undefined) return;
    const q180 = ang / 180;
    const q90 = ang / 90;
    if (Math.abs(q180 - Math.round(q180)) <= 1e-9) out.push({ id: mk('c'), kind: 'horizontal', refs: [line] });
    else if (Math.abs(q90 - Math.round(q90)) <= 1e-9) out.push({ id: mk('c'), kind: 'vertical', refs: [line] });
    else out.push({ id: mk('d'), kind: 'angle', refs: [line], s: 1, value: ((ang % 360) + 360) % 360 });
  };
  switch (shape.kind) {
    case 'line':
      lineDims(shape.line, locks.len, locks.ang);
      break;
    case 'rect': {
      const wv = shape.threePoint ? locks.len : locks.w;
      const hv = shape.threePoint ? locks.w : locks.h;
      if (wv !== undefined) linear([shape.first], wv);
      if (hv !== undefined) linear([shape.second], hv);
      break;
    }
    case 'circle':
      if (locks.d !== undefined) round('diameter', shape.circle, locks.d);
      break;
    case 'arc':
      if (locks.r !== undefined) round('radius', shape.arc, locks.r);
      break;
    case 'slot':
      lineDims(shape.centerLine, locks.len, locks.ang);
      if (locks.w !== undefined) round('radius', shape.arc, locks.w / 2);
      break;
  }
  return out;
}

/** The point typed as X and Y (document unit), or the message when either does not evaluate. */
export function evalPrecise(
  x: string,
  y: string,
  params: Record<string, number>,
  unit: LenUnit,
): { p: V2 } | { error: string } {
  const vx = evalLength(x, params, unit);
  const vy = evalLength(y, params, unit);
  return vx === null || vy === null ? { error: MSG.preciseXY } : { p: [vx, vy] };
}
