// The editable sketch as the sketcher holds it: points, entities and constraints, and the
// constraints of a 3D sketch. The service never reads these; it reads the solved curves and
// profiles a sketch feature stores beside them, and the model sources of projected entities.
import type { ModelSrc, V2 } from './common';

export interface SkPoint {
  id: string;
  x: number;
  y: number;
  fixed?: boolean;
}

interface SkEntityBase {
  id: string;
  construction?: boolean;
}
export interface SkLine extends SkEntityBase {
  kind: 'line';
  p1: string;
  p2: string;
  centerline?: boolean;
  src3?: { sketch: string; seg: number };
  srcM?: ModelSrc;
}
export interface SkCircle extends SkEntityBase {
  kind: 'circle';
  c: string;
  r: number;
  srcM?: ModelSrc;
}
export interface SkArc extends SkEntityBase {
  kind: 'arc';
  c: string;
  p1: string;
  p2: string;
  srcM?: ModelSrc;
}
export interface SkPointEntity extends SkEntityBase {
  kind: 'point';
  p: string;
  center?: boolean;
  src3?: { sketch: string; vertex: number };
  srcM?: ModelSrc;
}
export interface SkEllipse extends SkEntityBase {
  kind: 'ellipse';
  c: string;
  r1: number;
  r2: number;
  /** radians */
  rot: number;
}
export interface SkSpline extends SkEntityBase {
  kind: 'spline';
  pts: string[];
  tangents?: (V2 | null)[];
}
export interface SkText extends SkEntityBase {
  kind: 'text';
  p: string;
  text: string;
  size: number;
}
export type SkEntity = SkLine | SkCircle | SkArc | SkPointEntity | SkEllipse | SkSpline | SkText;
export type SkEntityKind = SkEntity['kind'];

export const CONSTRAINT_KINDS = [
  'coincident',
  'horizontal',
  'vertical',
  'parallel',
  'perpendicular',
  'equal',
  'tangent',
  'pointOnLine',
  'pointOnCircle',
  'midpoint',
  'fix',
  'distance',
  'hDistance',
  'vDistance',
  'radius',
  'diameter',
  'angle',
  'collinear',
  'concentric',
  'symmetric',
] as const;
export type ConstraintKind = (typeof CONSTRAINT_KINDS)[number];

/** The constraint kinds that are dimensions (they carry a value). */
export const DIMENSION_KINDS: readonly ConstraintKind[] = [
  'distance',
  'hDistance',
  'vDistance',
  'radius',
  'diameter',
  'angle',
];

export interface SkConstraint {
  id: string;
  kind: ConstraintKind;
  refs: string[];
  /** mm, or degrees for "angle" */
  value?: number;
  s?: number;
  off?: V2;
  driven?: boolean;
  name?: string;
  expr?: string;
  exprUnit?: 'in';
}

export interface SketchData {
  points: SkPoint[];
  entities: SkEntity[];
  constraints: SkConstraint[];
}

/** A new empty sketch: only the fixed origin point "o". */
export function emptySketch(): SketchData {
  return { points: [{ id: 'o', x: 0, y: 0, fixed: true }], entities: [], constraints: [] };
}

/** A constraint of a 3D sketch; `a` and `b` are point or segment indices. */
export interface C3 {
  id: string;
  kind: 'fix' | 'axisX' | 'axisY' | 'axisZ' | 'length' | 'parallel' | 'perpendicular' | 'equal';
  a: number;
  b?: number;
  value?: number;
}
