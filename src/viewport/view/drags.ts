// The value-arrow and move-gizmo drags of the 3D view: the drag steps of the document unit, the
// value an arrow drag gives, and what a gizmo drag writes into the draft.
import type { Command } from '../../model/session';
import type { Feature, V3 } from '../../model/types';
import { ARROW_MIN, arrowValue, type ValueArrow } from '../rules';

/** The drag step in millimetres: coarse 1 mm or 1/16 in, fine (Shift) 0.1 mm or 0.01 in. */
export function dragStep(units: string, fine: boolean): number {
  if (units === 'in') return fine ? 0.254 : 1.5875;
  return fine ? 0.1 : 1;
}

const round4 = (v: number) => Math.round(v * 10000) / 10000;

/**
 * The value of an arrow dragged `t` along its direction from where it was pressed: the start
 * value plus t / k, on the drag step, to 4 decimals, kept within the arrow's limit.
 */
export function arrowDragValue(
  arrow: Pick<ValueArrow, 'k' | 'signed'>,
  start: number,
  t: number,
  step: number,
): number {
  const free = start + t / arrow.k;
  const v = round4(Math.round(free / step) * step);
  // a drag that rounds to zero from below stays on its side
  return arrowValue(arrow, v === 0 && free < 0 ? -ARROW_MIN : v);
}

/**
 * What a gizmo drag that moved the point from `p0` to `p` writes: the selected point of a 3D
 * sketch, or the translation of a body move (its start translation plus the move).
 */
export function gizmoPatch(cmd: Command, p0: V3, p: V3, startTranslation: V3): Partial<Feature> | null {
  const draft = cmd.draft;
  if (draft.type === 'sketch3d' && cmd.sel !== undefined) {
    const points = draft.points.map((q, i) => (i === cmd.sel ? ([...p] as V3) : q));
    return { points } as Partial<Feature>;
  }
  if (draft.type === 'moveBody') {
    const translate = startTranslation.map((c, i) => round4(c + p[i] - p0[i])) as V3;
    return { translate } as Partial<Feature>;
  }
  return null;
}

/** The parameter along the line through `point` with unit direction `dir` nearest to the ray; 0 when parallel. */
export function lineParam(ray: { origin: V3; dir: V3 }, point: V3, dir: V3): number {
  const dot = (a: V3, b: V3) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const b = dot(ray.dir, dir);
  const denom = 1 - b * b;
  if (denom < 1e-6) return 0;
  const w: V3 = [ray.origin[0] - point[0], ray.origin[1] - point[1], ray.origin[2] - point[2]];
  return (dot(dir, w) - b * dot(ray.dir, w)) / denom;
}

/** The step a plane drag's offset snaps to: 0.5 mm (0.1 mm with Shift), or 0.02 in (0.005 in). */
export function planeStep(units: string, fine: boolean): number {
  if (units === 'in') return fine ? 0.127 : 0.508;
  return fine ? 0.1 : 0.5;
}

/** A plane drag's offset: the start offset plus the travel along the normal, on the step, to 4 decimals. */
export function planeDragOffset(startOffset: number, travel: number, step: number): number {
  return round4(Math.round((startOffset + travel) / step) * step) + 0;
}
