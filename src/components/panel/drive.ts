// The mechanics of driving a sketch: which dimensions can drive, solving the sketch for a value of
// the chosen one from the last pose (so the mechanism stays on its branch) by the environment that
// solves sketches, and the display matrices that carry each linked body with its line or point. A
// link whose body or sketch entity no longer exists is skipped and its body stays at rest.
import * as THREE from 'three';
import type { Feature, MotionLink, SketchData, SketchFeature, SkConstraint, SkPoint } from '../../model/types';
import { DIMENSION_KINDS } from '../../model/types';
import { solvedSketch } from '../../model/input';
import { planeMatrix } from '../../viewport/scene/sketches';

export interface DrivingDim {
  key: string;
  sketch: SketchFeature;
  dim: SkConstraint;
}

/** The dimensions that can drive: undriven dimensions of unsuppressed sketches, keyed "sketch/id". */
export function drivingDims(features: readonly Feature[]): DrivingDim[] {
  const out: DrivingDim[] = [];
  for (const f of features) {
    if (f.type !== 'sketch' || f.suppressed) continue;
    for (const c of f.sketch.constraints) {
      if (DIMENSION_KINDS.includes(c.kind) && !c.driven) out.push({ key: `${f.id}/${c.id}`, sketch: f, dim: c });
    }
  }
  return out;
}

/** The dimension the panel opens with: the motion sketch's angle, else any angle, else the first. */
export function openingDim(dims: readonly DrivingDim[], motionSketch?: string): DrivingDim | undefined {
  const angle = (d: DrivingDim) => d.dim.kind === 'angle';
  return dims.find((d) => angle(d) && d.sketch.id === motionSketch) ?? dims.find(angle) ?? dims[0];
}

/** Solves a sketch again and again for values of one dimension, each from the last pose. */
export class Poser {
  private last: SketchData | null = null;
  constructor(
    private readonly rest: SketchData,
    private readonly dimId: string,
  ) {}

  /** The solved sketch for `value`, or null when the sketch cannot follow (or nothing solves sketches). */
  pose(value: number): SketchData | null {
    const from = this.last ?? this.rest;
    // the solver copies the points it places, so the last pose's own serve as the start
    const draft: SketchData = {
      points: from.points,
      entities: from.entities,
      constraints: from.constraints.map((c) => (c.id === this.dimId ? { ...c, value, expr: undefined } : c)),
    };
    const solved = solvedSketch(draft);
    if (solved) this.last = solved;
    return solved;
  }

  reset(): void {
    this.last = null;
  }
}

/** What every frame reads of the sketch at rest: its plane's matrices, and where its points and lines are. */
interface Rest {
  m: THREE.Matrix4;
  inv: THREE.Matrix4;
  /** point id → its index in the sketch's points, which every solved pose keeps */
  index: ReadonlyMap<string, number>;
  lines: ReadonlyMap<string, [string, string]>;
}

const rests = new WeakMap<SketchFeature, Rest>();

function restOf(sketch: SketchFeature): Rest {
  let r = rests.get(sketch);
  if (!r) {
    const m = planeMatrix(sketch.plane);
    const lines = new Map<string, [string, string]>();
    for (const e of sketch.sketch.entities) if (e.kind === 'line') lines.set(e.id, [e.p1, e.p2]);
    const index = new Map(sketch.sketch.points.map((p, i) => [p.id, i]));
    r = { m, inv: m.clone().invert(), index, lines };
    rests.set(sketch, r);
  }
  return r;
}

/** A point of a pose by id, found at its place at rest (or searched for, should the order differ). */
function pointIn(sk: SketchData, rest: Rest, id: string): SkPoint | null {
  const i = rest.index.get(id);
  if (i === undefined) return null;
  return (sk.points[i]?.id === id ? sk.points[i] : sk.points.find((q) => q.id === id)) ?? null;
}

/**
 * The in-plane motion of one link from rest to the solved pose, or null when it cannot be read: a
 * line's turn about its first end, then that end's move (x → R (x − p1 at rest) + p1 solved); a
 * point's move.
 */
function linkMotion(rest: Rest, at: SketchData, now: SketchData, link: MotionLink): THREE.Matrix4 | null {
  const ends = link.kind === 'point' ? ([link.ref, link.ref] as const) : rest.lines.get(link.ref);
  if (!ends) return null;
  const r0 = pointIn(at, rest, ends[0]);
  const n0 = pointIn(now, rest, ends[0]);
  if (!r0 || !n0) return null;
  let c = 1;
  let s = 0;
  if (link.kind !== 'point') {
    const r1 = pointIn(at, rest, ends[1]);
    const n1 = pointIn(now, rest, ends[1]);
    if (!r1 || !n1) return null;
    const turn = Math.atan2(n1.y - n0.y, n1.x - n0.x) - Math.atan2(r1.y - r0.y, r1.x - r0.x);
    c = Math.cos(turn);
    s = Math.sin(turn);
  }
  const tx = n0.x - (c * r0.x - s * r0.y);
  const ty = n0.y - (s * r0.x + c * r0.y);
  return new THREE.Matrix4().set(c, -s, 0, tx, s, c, 0, ty, 0, 0, 1, 0, 0, 0, 0, 1);
}

/** The display matrix of each body by index: M · T · M⁻¹ for linked bodies, null for the rest. */
export function linkMatrices(
  sketch: SketchFeature,
  solved: SketchData,
  links: readonly MotionLink[],
  bodyCount: number,
): (THREE.Matrix4 | null)[] {
  const out: (THREE.Matrix4 | null)[] = Array.from({ length: bodyCount }, () => null);
  const rest = restOf(sketch);
  for (const link of links) {
    if (!Number.isInteger(link.body) || link.body < 0 || link.body >= bodyCount) continue;
    const t = linkMotion(rest, sketch.sketch, solved, link);
    if (t) out[link.body] = t.premultiply(rest.m).multiply(rest.inv);
  }
  return out;
}
