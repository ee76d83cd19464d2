// The 2D sketch solver: places the points of an editable sketch (and the radii of its circles) so
// that its constraints and dimensions hold, moving as little as possible, and counts the degrees
// of freedom left. Every call starts afresh from the coordinates it is given, so its answer
// depends on its input alone (it only remembers the sparsity structure of the last few sketches,
// which a drag repeats on every pointer move); it never throws on dangling references.
import type { SketchData, SkEntity, SkPoint } from '../../model/types';
import { zeros } from './arrays';
import { solvePart, sumSquares } from './lm';
import { splitParts } from './parts';
import { partRank, RankScratch } from './rank';
import { buildSystem } from './system';

export { residuals } from './residuals';
export type { Lookups, Residual } from './residuals';

export interface SolveResult {
  /** the final sum of squared residuals is below 1e-10 */
  ok: boolean;
  /** square root of the final sum of squared residuals */
  residual: number;
  /** free degrees of freedom left */
  dof: number;
  sketch: SketchData;
}

/** Sum of squares below which a solve counts as satisfied. */
export const SOLVED = 1e-10;

/** Solves `sketch`, holding the points named in `lock` where they are. */
export function solve(sketch: SketchData, lock: Iterable<string> = []): SolveResult {
  const sys = buildSystem(sketch, new Set(lock));
  const { n, v, eqs } = sys;
  const { parts, constant } = splitParts(n, eqs);
  const local = zeros(n);
  for (let i = 0; i < parts.length; i++) solvePart(v, parts[i], local);

  let E = sumSquares(constant);
  let rank = 0;
  const scratch = new RankScratch(n);
  for (let i = 0; i < parts.length; i++) {
    E += sumSquares(parts[i].eqs);
    rank += partRank(v, parts[i], scratch);
  }

  const points: SkPoint[] = [];
  for (let i = 0; i < sketch.points.length; i++) {
    const s = sys.pointSlot[i];
    points.push({ ...sketch.points[i], x: v[s], y: v[s + 1] });
  }
  const entities: SkEntity[] = [];
  for (let i = 0; i < sketch.entities.length; i++) {
    const e = sketch.entities[i];
    entities.push(e.kind === 'circle' ? { ...e, r: Math.abs(v[sys.radiusSlot[i]]) } : e);
  }
  return {
    ok: E < SOLVED,
    residual: Math.sqrt(E),
    dof: n - rank,
    sketch: { ...sketch, points, entities, constraints: sketch.constraints },
  };
}
