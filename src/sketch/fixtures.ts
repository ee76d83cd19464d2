// Small helpers that write sketches compactly and move whole sketches rigidly, shared by the
// sketch tests and the solver benchmark. A rigid move carries the constraints with it: a quarter
// turn swaps horizontal and vertical, and single-line angles turn with the sketch.
import type { SketchData, SkConstraint, SkEntity, SkPoint, V2, ConstraintKind } from '../model/types';

/** A sketch from points by id, entities and constraints (ids "c0", "c1"... given to constraints). */
export function sk(
  points: Record<string, V2 | [number, number, 'fixed']>,
  entities: SkEntity[],
  constraints: (Omit<SkConstraint, 'id'> & { id?: string })[] = [],
): SketchData {
  const pts: SkPoint[] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  for (const [id, p] of Object.entries(points)) {
    if (id === 'o') continue;
    pts.push(p.length === 3 ? { id, x: p[0], y: p[1], fixed: true } : { id, x: p[0], y: p[1] });
  }
  return {
    points: pts,
    entities,
    constraints: constraints.map((c, i) => ({ id: c.id ?? `c${i}`, ...c })),
  };
}

export const line = (id: string, p1: string, p2: string, more: Partial<SkEntity> = {}): SkEntity =>
  ({ id, kind: 'line', p1, p2, ...more }) as SkEntity;
export const circle = (id: string, c: string, r: number, more: Partial<SkEntity> = {}): SkEntity =>
  ({ id, kind: 'circle', c, r, ...more }) as SkEntity;
export const arc = (id: string, c: string, p1: string, p2: string): SkEntity => ({ id, kind: 'arc', c, p1, p2 });
export const con = (
  kind: ConstraintKind,
  refs: string[],
  more: Partial<SkConstraint> = {},
): Omit<SkConstraint, 'id'> => ({
  kind,
  refs,
  ...more,
});

/** The coordinates of a point of a sketch. */
export function pt(s: SketchData, id: string): V2 {
  const p = s.points.find((q) => q.id === id);
  if (!p) throw new Error(`no point ${id}`);
  return [p.x, p.y];
}

/** A rigid motion: turn by `deg` degrees about the origin, then shift by (dx, dy). */
export interface Motion {
  dx: number;
  dy: number;
  deg: number;
}

export function movePoint(m: Motion, [x, y]: V2): V2 {
  const t = (m.deg * Math.PI) / 180;
  const c = Math.cos(t);
  const s = Math.sin(t);
  return [c * x - s * y + m.dx, s * x + c * y + m.dy];
}

export function turnVector(m: Motion, [x, y]: V2): V2 {
  const t = (m.deg * Math.PI) / 180;
  return [Math.cos(t) * x - Math.sin(t) * y, Math.sin(t) * x + Math.cos(t) * y];
}

const AXIS_BOUND: ConstraintKind[] = ['horizontal', 'vertical', 'hDistance', 'vDistance'];

/** Whether the sketch's constraints can follow a turn by `deg` (axis-bound ones need quarter turns). */
export function canTurn(s: SketchData, deg: number): boolean {
  const quarter = Math.abs(deg / 90 - Math.round(deg / 90)) < 1e-12;
  return quarter || !s.constraints.some((c) => AXIS_BOUND.includes(c.kind));
}

/** The sketch moved rigidly, its constraints rewritten to mean the same in the moved frame. */
export function moveSketch(s: SketchData, m: Motion): SketchData {
  const quarters = ((Math.round(m.deg / 90) % 4) + 4) % 4;
  const lines = new Set(s.entities.filter((e) => e.kind === 'line').map((e) => e.id));
  const constraints = s.constraints.map((c) => {
    let { kind, s: sign } = c;
    let value = c.value;
    if (AXIS_BOUND.includes(kind)) {
      if (!canTurn(s, m.deg)) throw new Error('axis-bound constraints need a quarter turn');
      for (let q = 0; q < quarters; q++) {
        // a quarter turn sends x to y and y to −x
        if (kind === 'horizontal') kind = 'vertical';
        else if (kind === 'vertical') kind = 'horizontal';
        else if (kind === 'hDistance') kind = 'vDistance';
        else if (kind === 'vDistance') {
          kind = 'hDistance';
          sign = -(sign ?? 1);
        }
      }
    }
    if (kind === 'angle' && c.refs.length === 1 && lines.has(c.refs[0])) value = (value ?? 0) + (c.s ?? 1) * m.deg;
    return { ...c, kind, s: sign, value };
  });
  const entities = s.entities.map((e): SkEntity => {
    if (e.kind === 'ellipse') return { ...e, rot: e.rot + (m.deg * Math.PI) / 180 };
    if (e.kind === 'spline' && e.tangents)
      return { ...e, tangents: e.tangents.map((t) => (t ? turnVector(m, t) : null)) };
    return e;
  });
  const points = s.points.map((p) => {
    const [x, y] = movePoint(m, [p.x, p.y]);
    return { ...p, x, y };
  });
  return { points, entities, constraints };
}
