// Adding dimensions to a sketch and switching them between driving and driven. A dimension the
// sketch cannot be solved with is never forced in: a new one is kept as a driven (reference)
// dimension, and one made driving again is refused.
import type { SketchData, SkConstraint } from '../../model/types';
import { solve } from '../solver';
import { measure } from './measure';
import { MSG } from './messages';

export interface Added {
  sketch: SketchData;
  /** "info" message to show, when the dimension was placed as driven */
  info?: string;
}

const withConstraint = (s: SketchData, c: SkConstraint): SketchData => ({ ...s, constraints: [...s.constraints, c] });

/**
 * Solves with the extra constraints; the solved sketch, or null when it cannot be solved or the
 * extra constraints over-constrain it (they remove no freedom: a redundant dimension would
 * conflict with the first change of either value).
 */
export function trySolve(sketch: SketchData, extra: SkConstraint[] = []): SketchData | null {
  const r = solve(extra.length ? { ...sketch, constraints: [...sketch.constraints, ...extra] } : sketch);
  if (!r.ok) return null;
  if (extra.some((c) => !c.driven)) {
    const before = solve(sketch);
    if (r.dof >= before.dof) return null;
  }
  return r.sketch;
}

/** Adds a driving dimension, or when the sketch cannot be solved with it, adds it driven. */
export function addDimension(sketch: SketchData, c: SkConstraint): Added {
  const solved = trySolve(sketch, [c]);
  if (solved) return { sketch: solved };
  const driven: SkConstraint = { ...c, driven: true };
  delete driven.name;
  delete driven.expr;
  delete driven.exprUnit;
  driven.value = measure(sketch, driven) ?? c.value;
  return { sketch: withConstraint(sketch, driven), info: MSG.overConstrained };
}

/** Adds each constraint on its own, skipping any the sketch cannot be solved with. */
export function addEach(sketch: SketchData, cs: readonly SkConstraint[]): { sketch: SketchData; added: string[] } {
  let s = sketch;
  const added: string[] = [];
  for (const c of cs) {
    const solved = trySolve(s, [c]);
    if (!solved) continue;
    s = solved;
    added.push(c.id);
  }
  return { sketch: s, added };
}

/**
 * Toggles a dimension between driving and driven. Becoming driven stores the measured value;
 * becoming driving is refused when the sketch cannot be solved with it.
 */
export function toggleDriven(
  sketch: SketchData,
  id: string,
): { ok: true; sketch: SketchData } | { ok: false; error: string } {
  const i = sketch.constraints.findIndex((c) => c.id === id);
  if (i < 0) return { ok: true, sketch };
  const c = sketch.constraints[i];
  const cons = [...sketch.constraints];
  if (!c.driven) {
    cons[i] = { ...c, driven: true, value: measure(sketch, c) ?? c.value };
    return { ok: true, sketch: { ...sketch, constraints: cons } };
  }
  const next: SkConstraint = { ...c };
  delete next.driven;
  const rest = sketch.constraints.filter((k) => k.id !== id);
  const solved = trySolve({ ...sketch, constraints: rest }, [next]);
  if (!solved) return { ok: false, error: MSG.drivingOver };
  return { ok: true, sketch: { ...solved, constraints: sketch.constraints.map((k) => (k.id === id ? next : k)) } };
}
