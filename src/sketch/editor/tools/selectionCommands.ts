// The sketch editor's operations on the selection (or the whole sketch): Auto Constrain, Delete
// Constraints and the Construction, Centerline and Center Point switches. Each answers the new
// sketch (or none when nothing changes) and what to tell the user.
import { newId } from '../../../model/ids';
import type { SketchData, SkConstraint, SkEntity } from '../../../model/types';
import { isDimension, trySolve } from '../../dims';
import { autoMergePairs, SketchOps } from '../../ops';
import { SketchIndex } from '../../snap/geom';

export interface CommandResult {
  sketch: SketchData | null;
  message: string;
  level: 'info' | 'error';
}

export const NOTHING_SELECTED = 'Select sketch geometry first';
export const NOTHING_TO_CONSTRAIN = 'Nothing to constrain';
export const NOTHING_TO_ADD = 'Auto Constrain: nothing to add';
export const NO_CONSTRAINTS = 'No geometric constraints on the selection';

/** Points merged within this share of the pick tolerance. */
const MERGE_SHARE = 0.75;
/** Lines within this many degrees of horizontal or vertical are made so. */
const HV_DEG = 2;

const plural = (n: number) => (n > 1 ? 's' : '');

/** The points Auto Constrain looks at on an entity: ends, centres and point entities. */
function relevantPoints(e: SkEntity): string[] {
  switch (e.kind) {
    case 'line':
      return [e.p1, e.p2];
    case 'arc':
      return [e.p1, e.p2, e.c];
    case 'circle':
    case 'ellipse':
      return [e.c];
    case 'spline':
      return e.pts.length ? [e.pts[0], e.pts[e.pts.length - 1]] : [];
    case 'point':
      return [e.p];
    default:
      return [];
  }
}

/** Horizontal or vertical when the line's direction lies within 2° of it, else null. */
function hvOf(s: SketchData, id: string): 'horizontal' | 'vertical' | null {
  const l = new SketchIndex(s).line(id);
  if (!l) return null;
  const deg = (Math.atan2(l[1][1] - l[0][1], l[1][0] - l[0][0]) * 180) / Math.PI;
  const folded = ((deg % 180) + 180) % 180;
  if (Math.min(folded, 180 - folded) <= HV_DEG) return 'horizontal';
  if (Math.abs(folded - 90) <= HV_DEG) return 'vertical';
  return null;
}

/**
 * Auto Constrain on the selected entities (all when nothing is selected): merges points lying
 * within 0.75 × the pick tolerance, then makes nearly horizontal and vertical lines exactly so.
 */
export function autoConstrain(
  sketch: SketchData,
  selection: readonly string[],
  pickTol: number,
  mk: (prefix: string) => string = newId,
): CommandResult {
  const sel = new Set(selection);
  const chosen = sel.size ? sketch.entities.filter((e) => sel.has(e.id)) : sketch.entities;
  if (!chosen.length) return { sketch: null, message: NOTHING_TO_CONSTRAIN, level: 'info' };
  const ops = new SketchOps(sketch, mk);
  let added = 0;
  for (const [keep, drop] of autoMergePairs(sketch, chosen.flatMap(relevantPoints), MERGE_SHARE * pickTol)) {
    if (ops.mergePoints(keep, drop)) added++;
  }
  let s = ops.clean();
  const ruled = new Set(
    s.constraints
      .filter((c) => c.kind === 'horizontal' || c.kind === 'vertical' || c.kind === 'angle')
      .flatMap((c) => (c.refs.length === 1 ? c.refs : [])),
  );
  for (const e of chosen) {
    if (e.kind !== 'line' || ruled.has(e.id)) continue;
    const kind = hvOf(s, e.id);
    if (!kind) continue;
    const solved = trySolve(s, [{ id: mk('c'), kind, refs: [e.id] }]);
    if (!solved) continue;
    s = solved;
    added++;
  }
  if (!added) return { sketch: null, message: NOTHING_TO_ADD, level: 'info' };
  return { sketch: s, message: `Auto Constrain: added ${added} constraint${plural(added)}`, level: 'info' };
}

/** Whether a constraint is selected or refers to a selected entity, one of its points, or a selected point. */
function touchesSelection(s: SketchData, sel: ReadonlySet<string>): (c: SkConstraint) => boolean {
  const touched = new Set(sel);
  for (const e of s.entities) {
    if (!sel.has(e.id)) continue;
    for (const p of relevantPointsAll(e)) touched.add(p);
  }
  return (c) => sel.has(c.id) || c.refs.some((r) => touched.has(r));
}

function relevantPointsAll(e: SkEntity): string[] {
  if (e.kind === 'spline') return [...e.pts];
  if (e.kind === 'text') return [e.p];
  return relevantPoints(e);
}

/** Delete Constraints: every geometric constraint on the selection goes; dimensions stay. */
export function deleteConstraints(sketch: SketchData, selection: readonly string[]): CommandResult {
  if (!selection.length) return { sketch: null, message: NOTHING_SELECTED, level: 'info' };
  const hits = touchesSelection(sketch, new Set(selection));
  const gone = sketch.constraints.filter((c) => !isDimension(c) && hits(c));
  if (!gone.length) return { sketch: null, message: NO_CONSTRAINTS, level: 'info' };
  const ids = new Set(gone.map((c) => c.id));
  return {
    sketch: { ...sketch, constraints: sketch.constraints.filter((c) => !ids.has(c.id)) },
    message: `Deleted ${gone.length} constraint${plural(gone.length)}`,
    level: 'info',
  };
}

/** Answers the sketch with `flip` applied to the entities it changes, or null when it changes none. */
function switched(sketch: SketchData, flip: (e: SkEntity) => SkEntity | null): SketchData | null {
  let changed = false;
  const entities = sketch.entities.map((e) => {
    const next = flip(e);
    if (!next) return e;
    changed = true;
    return next;
  });
  return changed ? { ...sketch, entities } : null;
}

const done = (sketch: SketchData | null): CommandResult =>
  sketch ? { sketch, message: '', level: 'info' } : { sketch: null, message: NOTHING_SELECTED, level: 'info' };

/** Construction on and off for each selected entity. */
export function toggleConstruction(sketch: SketchData, selection: readonly string[]): CommandResult {
  const sel = new Set(selection);
  return done(
    switched(sketch, (e) => {
      if (!sel.has(e.id)) return null;
      const next = { ...e };
      if (e.construction) delete next.construction;
      else next.construction = true;
      return next;
    }),
  );
}

/** Centerline on and off for each selected line; its construction state follows. */
export function toggleCenterline(sketch: SketchData, selection: readonly string[]): CommandResult {
  const sel = new Set(selection);
  return done(
    switched(sketch, (e) => {
      if (e.kind !== 'line' || !sel.has(e.id)) return null;
      if (e.centerline) {
        const next = { ...e };
        delete next.centerline;
        delete next.construction;
        return next;
      }
      return { ...e, centerline: true, construction: true };
    }),
  );
}

/** Centre point on and off for point entities that are selected or stand on a selected point. */
export function toggleCenterPoint(sketch: SketchData, selection: readonly string[]): CommandResult {
  const sel = new Set(selection);
  return done(
    switched(sketch, (e) => {
      if (e.kind !== 'point' || !(sel.has(e.id) || sel.has(e.p))) return null;
      const next = { ...e };
      if (e.center) delete next.center;
      else next.center = true;
      return next;
    }),
  );
}
