// The records of object snapping: what a snap found, the options that switch snap kinds on and
// off, and the part edges that lie in the sketch plane. Everything here is plain data in sketch
// coordinates (millimetres in the sketch plane's 2D frame), so snapping runs without a scene.
import type { ModelSrc, V2, V3 } from '../../model/types';

export type { SnapOptions } from '../../model/options';

export type SnapKind = 'point' | 'mid' | 'int' | 'quad' | 'on' | 'tan' | 'center' | 'align' | 'grid' | 'ortho';

/** A dashed alignment guide from the aligning sketch point to the snapped position. */
export interface Guide {
  a: V2;
  b: V2;
}

export interface SnapResult {
  /** the snapped position */
  p: V2;
  kind: SnapKind;
  /** an existing sketch point at `p` */
  id?: string;
  /** sketch curves the position lies on */
  ents?: string[];
  /** alignment guides */
  guides?: Guide[];
  /** index of the part edge involved (into the `modelEdges` list) */
  model?: number;
}

/** A part edge lying in the sketch plane, in sketch coordinates. */
export interface ModelEdge {
  pts: V2[];
  /** more than 3 points and first and last within 1e-4 */
  closed: boolean;
  /** not closed and every point within 1e-4 of the chord */
  straight: boolean;
  /** the circle the (curved) edge lies on, when one fits */
  circle?: { c: V2; r: number };
  /** the edge as a projected entity's source */
  src: ModelSrc;
  /** the edge's 3D end points */
  ends: [V3, V3];
}
