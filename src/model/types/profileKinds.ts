// The records of the kinds built from sketches, profiles and paths: the 2D and 3D sketch, and
// extrude, revolve, loft, sweep, patch, stitch, pipe, coil, rib and emboss. `regions` names
// profiles of the kind's sketch by index (empty means all of them); `curves` names its curves for
// surface output (empty means every non-construction curve).
import type {
  Attach,
  FeatureCommon,
  GeomOut,
  Hideable,
  LoftSection,
  Op,
  PathRef,
  PlaneDef,
  RegionOut,
  TargetBody,
  V3,
} from './common';
import type { C3, SketchData } from './sketch';

export interface SketchFeature extends FeatureCommon<'sketch'>, Hideable {
  plane: PlaneDef;
  attach?: Attach;
  /** id of the work plane the sketch lies on */
  onPlane?: string;
  /** the editable sketch; the kernel document carries only its projected entities' sources */
  sketch: SketchData;
  geom: GeomOut[];
  regions: RegionOut[];
}

export interface Sketch3dFeature extends FeatureCommon<'sketch3d'>, Hideable {
  /** world coordinates; segment i joins point i and i + 1 */
  points: V3[];
  constraints?: C3[];
}

/** Extrusions never name a target body: a "join" fuses every body the shape touches. */
export interface ExtrudeFeature extends FeatureCommon<'extrude'> {
  sketch: string;
  regions: number[];
  distance: number;
  distance2: number;
  direction: 'one' | 'symmetric' | 'two';
  through: boolean;
  reverse: boolean;
  operation: Op;
  /** degrees; positive narrows the shape further out */
  taper?: number;
  surface?: boolean;
  curves?: string[];
}

export interface RevolveFeature extends FeatureCommon<'revolve'> {
  sketch: string;
  regions: number[];
  /** id of a line of the same sketch */
  axis: string;
  angle: number;
  reverse: boolean;
  operation: Op;
  surface?: boolean;
  curves?: string[];
}

export interface LoftFeature extends FeatureCommon<'loft'> {
  sections: LoftSection[];
  ruled: boolean;
  operation: Op;
  surface?: boolean;
}

export interface SweepFeature extends FeatureCommon<'sweep'>, TargetBody {
  sketch: string;
  regions: number[];
  path: PathRef;
  operation: Op;
  surface?: boolean;
  curves?: string[];
}

export interface PatchFeature extends FeatureCommon<'patch'> {
  sketch: string;
  regions: number[];
}

export interface StitchFeature extends FeatureCommon<'stitch'> {
  bodies: number[];
  /** mm; absent means 0.01 */
  tolerance?: number;
}

export interface PipeFeature extends FeatureCommon<'pipe'>, TargetBody {
  path: PathRef;
  diameter: number;
  /** 0 makes a solid rod */
  thickness: number;
  operation: Op;
}

export interface CoilFeature extends FeatureCommon<'coil'>, TargetBody {
  sketch: string;
  regions: number[];
  /** id of a line of the same sketch */
  axis: string;
  pitch: number;
  turns: number;
  clockwise: boolean;
  reverse: boolean;
  operation: Op;
}

export interface RibFeature extends FeatureCommon<'rib'> {
  body: number;
  path: PathRef;
  thickness: number;
}

/** A raised emboss joins `body` by the "join" rule; an engraving cuts every body. */
export interface EmbossFeature extends FeatureCommon<'emboss'>, TargetBody {
  sketch: string;
  regions: number[];
  depth: number;
  engrave: boolean;
  reverse: boolean;
}
