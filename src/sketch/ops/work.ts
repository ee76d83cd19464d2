// The working copy the edit operations change, with the look-ups and small edits they share:
// points and curves by id, new ids, cut points where two curves meet, and the clean-up that
// removes what an edit left orphaned.
import { newId } from '../../model/ids';
import type { SketchData, SkConstraint, SkEntity, SkPoint, V2 } from '../../model/types';
import { angleOf, dist, spanOf, type Curve } from './geom';

export type IdMaker = (prefix: string) => string;

/** Every point id an entity uses. */
export function pointsOf(e: SkEntity): string[] {
  switch (e.kind) {
    case 'line':
      return [e.p1, e.p2];
    case 'arc':
      return [e.c, e.p1, e.p2];
    case 'circle':
    case 'ellipse':
      return [e.c];
    case 'spline':
      return [...e.pts];
    case 'point':
    case 'text':
      return [e.p];
  }
}

/** The entity with every point reference passed through `f`. */
export function mapPoints(e: SkEntity, f: (id: string) => string): SkEntity {
  switch (e.kind) {
    case 'line':
      return { ...e, p1: f(e.p1), p2: f(e.p2) };
    case 'arc':
      return { ...e, c: f(e.c), p1: f(e.p1), p2: f(e.p2) };
    case 'circle':
    case 'ellipse':
      return { ...e, c: f(e.c) };
    case 'spline':
      return { ...e, pts: e.pts.map(f) };
    case 'point':
    case 'text':
      return { ...e, p: f(e.p) };
  }
}

export class SketchWork {
  sk: SketchData;
  readonly mk: IdMaker;

  constructor(sketch: SketchData, mk: IdMaker = newId) {
    this.sk = structuredClone(sketch);
    this.mk = mk;
  }

  /** Runs an edit; when it answers false the copy is put back as it was. */
  protected attempt(edit: () => boolean): boolean {
    const before = structuredClone(this.sk);
    const done = edit();
    if (!done) this.sk = before;
    return done;
  }

  point(id: string): SkPoint | undefined {
    return this.sk.points.find((p) => p.id === id);
  }

  at(id: string): V2 {
    const p = this.point(id);
    return p ? [p.x, p.y] : [0, 0];
  }

  entity(id: string): SkEntity | undefined {
    return this.sk.entities.find((e) => e.id === id);
  }

  addPoint(p: V2, fixed = false): string {
    const id = this.mk('p');
    this.sk.points.push(fixed ? { id, x: p[0], y: p[1], fixed: true } : { id, x: p[0], y: p[1] });
    return id;
  }

  addConstraint(c: Omit<SkConstraint, 'id'> & { id?: string }, prefix = 'c'): SkConstraint {
    const full: SkConstraint = { ...c, id: this.mk(prefix) };
    this.sk.constraints.push(full);
    return full;
  }

  /** The resolved geometry of a line, arc or circle; null for other entities. */
  curve(e: SkEntity | undefined, at: (id: string) => V2 = (id) => this.at(id)): Curve | null {
    if (!e) return null;
    if (e.kind === 'line') return { kind: 'line', a: at(e.p1), b: at(e.p2) };
    if (e.kind === 'circle') return { kind: 'circle', c: at(e.c), r: e.r };
    if (e.kind === 'arc') {
      const c = at(e.c);
      const a0 = angleOf(c, at(e.p1));
      return { kind: 'arc', c, r: dist(c, at(e.p1)), a0, span: spanOf(a0, angleOf(c, at(e.p2))) };
    }
    return null;
  }

  /** A position reader over an index of the points as they are now. */
  indexed(): (id: string) => V2 {
    const byId = new Map(this.sk.points.map((p) => [p.id, p]));
    return (id) => {
      const p = byId.get(id);
      return p ? [p.x, p.y] : [0, 0];
    };
  }

  /**
   * The point where a curve being cut meets `other` at `p`: an end of `other` there, or a point
   * cut on `other` earlier; otherwise a new point tied onto `other`.
   */
  cut(p: V2, other: SkEntity): string {
    if (other.kind === 'line' || other.kind === 'arc') {
      for (const id of [other.p1, other.p2]) if (dist(this.at(id), p) < 1e-6) return id;
    }
    for (const c of this.sk.constraints) {
      if ((c.kind === 'pointOnLine' || c.kind === 'pointOnCircle') && c.refs[1] === other.id) {
        if (this.point(c.refs[0]) && dist(this.at(c.refs[0]), p) < 1e-6) return c.refs[0];
      }
    }
    const id = this.addPoint(p);
    this.addConstraint({ kind: other.kind === 'line' ? 'pointOnLine' : 'pointOnCircle', refs: [id, other.id] });
    return id;
  }

  /** The position of a point, or the centre of a circle, arc or ellipse. */
  centreOf(id: string): V2 {
    const e = this.entity(id);
    if (e && (e.kind === 'circle' || e.kind === 'arc' || e.kind === 'ellipse')) return this.at(e.c);
    return this.at(id);
  }

  /**
   * Merges `drop` into `keep`: every reference to `drop` now names `keep` and `drop` goes. The
   * origin is never the one dropped and a fixed point outlives a free one; two fixed points that
   * lie apart are not merged (answers false).
   */
  mergePoints(keep: string, drop: string): boolean {
    if (keep === drop) return false;
    const pk = this.point(keep);
    const pd = this.point(drop);
    if (!pk || !pd) return false;
    const anchored = (p: SkPoint): boolean => p.id === 'o' || !!p.fixed;
    if (anchored(pk) && anchored(pd) && dist([pk.x, pk.y], [pd.x, pd.y]) > 1e-9) return false;
    if (pd.id === 'o' || (pd.fixed && !pk.fixed && pk.id !== 'o')) [keep, drop] = [drop, keep];
    const f = (id: string): string => (id === drop ? keep : id);
    this.sk.entities = this.sk.entities.map((e) => mapPoints(e, f));
    this.sk.constraints = this.sk.constraints
      .map((c) => (c.refs.includes(drop) ? { ...c, refs: c.refs.map(f) } : c))
      .filter((c) => !(c.kind === 'coincident' && c.refs[0] === c.refs[1]));
    this.sk.points = this.sk.points.filter((p) => p.id !== drop);
    return true;
  }

  /** Drops "distance" and "midpoint" constraints that name the entity. */
  dropSizes(entityId: string): void {
    this.sk.constraints = this.sk.constraints.filter(
      (c) => !((c.kind === 'distance' || c.kind === 'midpoint') && c.refs.includes(entityId)),
    );
  }

  removeEntity(id: string): void {
    this.sk.entities = this.sk.entities.filter((e) => e.id !== id);
  }

  /** Removes self-ties, unused points (never the origin) and constraints on what no longer exists. */
  clean(): SketchData {
    const sk = this.sk;
    const ents = new Map(sk.entities.map((e) => [e.id, e]));
    sk.constraints = sk.constraints.filter((c) => {
      if (c.kind !== 'pointOnLine' && c.kind !== 'pointOnCircle') return true;
      const e = ents.get(c.refs[1]);
      return !(e && (e.kind === 'line' || e.kind === 'arc') && (e.p1 === c.refs[0] || e.p2 === c.refs[0]));
    });
    const used = new Set<string>(['o']);
    for (const e of sk.entities) for (const p of pointsOf(e)) used.add(p);
    sk.points = sk.points.filter((p) => used.has(p.id));
    const known = new Set<string>([...sk.points.map((p) => p.id), ...ents.keys()]);
    sk.constraints = sk.constraints.filter((c) => c.refs.every((r) => known.has(r)));
    return sk;
  }
}
