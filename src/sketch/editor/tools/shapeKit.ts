// What the shape-drawing tools share: placing the clicked points into a sketch copy, adding the
// new entities and constraints, turning the typed measurement values into dimensions and handing
// the result to the editor's commit step (with the editor's message when it cannot be solved).
import type { SketchData, SkConstraint, SkEntity, SkPoint, V2 } from '../../../model/types';
import { dynDims, MSG, type DynShape, type Locks } from '../../dims';
import type { Click, ToolHost } from './types';

/** A sketch copy being built up by a tool before it is committed. */
export class Draft {
  constructor(
    private readonly host: ToolHost,
    public sketch: SketchData,
  ) {}

  /** The point for a click: the snapped point, or a new one tied to the curve under it. */
  place(c: Click): string {
    const r = this.host.placed(this.sketch, c);
    this.sketch = r.sketch;
    return r.id;
  }

  /** A new free point at p (no ties to curves under it). */
  point(p: V2): string {
    const pt: SkPoint = { id: this.host.newId('p'), x: p[0], y: p[1] };
    this.sketch = { ...this.sketch, points: [...this.sketch.points, pt] };
    return pt.id;
  }

  /** Adds an entity (its id made with `prefix`) and answers its id. */
  entity(prefix: string, e: DistributiveOmit<SkEntity, 'id'>): string {
    const id = this.host.newId(prefix);
    this.sketch = { ...this.sketch, entities: [...this.sketch.entities, { ...e, id } as SkEntity] };
    return id;
  }

  line(p1: string, p2: string, construction = false): string {
    return this.entity('l', { kind: 'line', p1, p2, ...(construction ? { construction: true } : {}) });
  }

  constraint(c: Omit<SkConstraint, 'id'>): void {
    this.sketch = { ...this.sketch, constraints: [...this.sketch.constraints, { id: this.host.newId('c'), ...c }] };
  }

  /**
   * Adds the dimensions the typed values give (`shape`, `geometry`: the new entities) and commits;
   * false (with the editor's message) when the sketch cannot be solved.
   */
  commit(locks: Locks = {}, shape?: DynShape, geometry: readonly string[] = []): boolean {
    let next = this.sketch;
    if (shape) {
      const dims = dynDims(next, shape, locks, geometry, this.host.wpp, (p) => this.host.newId(p));
      next = { ...next, constraints: [...next.constraints, ...dims] };
    }
    if (this.host.commit(next)) return true;
    this.host.toast(MSG.cannotSolve, 'error');
    return false;
  }
}

type DistributiveOmit<T, K extends PropertyKey> = T extends unknown ? Omit<T, K> : never;

/** The typed values locked so far, kept across the stages of one shape. */
export const keepLocks = (host: ToolHost, kept: Locks): Locks => ({ ...kept, ...host.locks });

/** A sketch copy of the host's sketch. */
export const draftOf = (host: ToolHost): Draft => new Draft(host, host.sketch);

/**
 * The state every click-by-click drawing family keeps: the clicks of the shape being drawn and
 * the typed values locked at earlier stages. Escape and OK drop an unfinished shape.
 */
export abstract class ClickTool {
  clicks: Click[] = [];
  kept: Locks = {};

  reset(): void {
    this.clicks = [];
    this.kept = {};
  }

  /** Takes a click, keeping the values typed for it, and clears the boxes for the next stage. */
  protected take(host: ToolHost, c: Click): void {
    this.clicks = [...this.clicks, c];
    this.kept = keepLocks(host, this.kept);
    host.clearBoxes();
  }

  /** Ends the shape: clicks and kept values go, the boxes clear. */
  protected done(host: ToolHost): void {
    this.reset();
    host.clearBoxes();
  }

  busy(): boolean {
    return this.clicks.length > 0;
  }

  escape(): boolean {
    if (!this.clicks.length) return false;
    this.reset();
    return true;
  }

  ok(): boolean {
    return this.escape();
  }
}
