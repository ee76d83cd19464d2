// The sketch editor's edit operations on a working copy of a sketch, free of the 3D view: each
// answers whether it changed the copy and leaves the copy as it was when it did not. The editor
// cleans the copy, solves it and commits it as one step.
import type { SketchData, V2 } from '../../model/types';
import { closestOn, type Curve } from './geom';
import { chamfer, fillet } from './corner';
import { offset } from './offset';
import { project, projectPoint } from './project';
import { transform, type TransformOptions } from './transform';
import { extend, hits, split, trim, type Hit } from './trim';
import { SketchWork, type IdMaker } from './work';

export { circum, fitCircle, tidy } from './geom';
export type { Curve } from './geom';
export type { Hit } from './trim';
export type { TransformOptions } from './transform';
export type { IdMaker } from './work';
export { autoMergePairs } from './merge';

export class SketchOps extends SketchWork {
  constructor(sketch: SketchData, mk?: IdMaker) {
    super(sketch, mk);
  }

  trim(id: string, click: V2): boolean {
    return this.attempt(() => trim(this, id, click));
  }

  split(id: string, click: V2): boolean {
    return this.attempt(() => split(this, id, click));
  }

  extend(id: string, click: V2): boolean {
    return this.attempt(() => extend(this, id, click));
  }

  offset(ids: string[], d: number): boolean {
    return this.attempt(() => offset(this, ids, d));
  }

  fillet(corner: string, r: number): boolean {
    return this.attempt(() => fillet(this, corner, r));
  }

  chamfer(corner: string, d1: number, d2 = d1, along?: string): boolean {
    return this.attempt(() => chamfer(this, corner, d1, d2, along));
  }

  transform(ids: string[], f: (p: V2) => V2, options: TransformOptions = {}): boolean {
    return this.attempt(() => transform(this, ids, f, options));
  }

  project(polyline: V2[], centre?: V2, radius?: number): boolean {
    return this.attempt(() => project(this, polyline, centre, radius));
  }

  projectPoint(p: V2): boolean {
    return this.attempt(() => projectPoint(this, p));
  }

  mergePoints(keep: string, drop: string): boolean {
    return this.attempt(() => super.mergePoints(keep, drop));
  }

  hits(id: string, unbounded = false): Hit[] {
    return hits(this, id, unbounded);
  }

  /** Nearest point on a line segment, or the radial projection onto an arc's or circle's circle. */
  closest(id: string, p: V2): V2 | null {
    const cv: Curve | null = this.curve(this.entity(id));
    return cv ? closestOn(cv, p) : null;
  }
}
