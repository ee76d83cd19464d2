// The mechanics of driving a sketch: which dimensions can drive, solving the sketch for a value of
// the chosen one from the last pose (so the mechanism stays on its branch), and the display
// matrices that carry each linked body with its line or point. A link whose body or sketch entity
// no longer exists is skipped and its body stays at rest.
import * as THREE from 'three';
import type { Feature, MotionLink, SketchData, SketchFeature, SkConstraint } from '../../model/types';
import { DIMENSION_KINDS } from '../../model/types';
import { solve } from '../../sketch/solver';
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

  /** The solved sketch for `value`, or null when the sketch cannot follow. */
  pose(value: number): SketchData | null {
    const from = this.last ?? this.rest;
    const draft: SketchData = {
      points: from.points.map((p) => ({ ...p })),
      entities: from.entities,
      constraints: from.constraints.map((c) => (c.id === this.dimId ? { ...c, value, expr: undefined } : c)),
    };
    const solved = solve(draft);
    if (!solved.ok) return null;
    this.last = solved.sketch;
    return solved.sketch;
  }

  reset(): void {
    this.last = null;
  }
}

type P2 = [number, number];

function pointAt(sk: SketchData, id: string): P2 | null {
  const p = sk.points.find((q) => q.id === id);
  return p ? [p.x, p.y] : null;
}

function lineEnds(sk: SketchData, id: string): [P2, P2] | null {
  const e = sk.entities.find((x) => x.id === id);
  if (!e || e.kind !== 'line') return null;
  const a = pointAt(sk, e.p1);
  const b = pointAt(sk, e.p2);
  return a && b ? [a, b] : null;
}

/** The in-plane motion of one link from rest to the solved pose, or null when it cannot be read. */
function linkMotion(rest: SketchData, solved: SketchData, link: MotionLink): THREE.Matrix4 | null {
  if (link.kind === 'point') {
    const a = pointAt(rest, link.ref);
    const b = pointAt(solved, link.ref);
    return a && b ? new THREE.Matrix4().makeTranslation(b[0] - a[0], b[1] - a[1], 0) : null;
  }
  const r = lineEnds(rest, link.ref);
  const s = lineEnds(solved, link.ref);
  if (!r || !s) return null;
  const turn = Math.atan2(s[1][1] - s[0][1], s[1][0] - s[0][0]) - Math.atan2(r[1][1] - r[0][1], r[1][0] - r[0][0]);
  // x → R (x − p1 at rest) + p1 solved
  return new THREE.Matrix4()
    .makeTranslation(s[0][0], s[0][1], 0)
    .multiply(new THREE.Matrix4().makeRotationZ(turn))
    .multiply(new THREE.Matrix4().makeTranslation(-r[0][0], -r[0][1], 0));
}

/** The display matrix of each body by index: M · T · M⁻¹ for linked bodies, null for the rest. */
export function linkMatrices(
  sketch: SketchFeature,
  solved: SketchData,
  links: readonly MotionLink[],
  bodyCount: number,
): (THREE.Matrix4 | null)[] {
  const out: (THREE.Matrix4 | null)[] = Array.from({ length: bodyCount }, () => null);
  const m = planeMatrix(sketch.plane);
  const inv = m.clone().invert();
  for (const link of links) {
    if (!Number.isInteger(link.body) || link.body < 0 || link.body >= bodyCount) continue;
    const t = linkMotion(sketch.sketch, solved, link);
    if (t) out[link.body] = m.clone().multiply(t).multiply(inv);
  }
  return out;
}
