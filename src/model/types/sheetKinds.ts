// The records of the sheet-metal kinds: a plate from sketch profiles, a flange bent up from an
// edge, a contour flange along open lines, a lofted flange between rails, and a cut through the
// sheet. Thickness, bend radius and K-factor start from the document's sheet-metal style; the
// ranges of their numbers are those the service takes.
import type { FeatureCommon, PathRef, SubRef } from './common';

export interface SmFaceFeature extends FeatureCommon<'smFace'> {
  sketch: string;
  regions: number[];
  thickness: number;
  bendRadius: number;
  kFactor: number;
  reverse: boolean;
}

export interface SmFlangeFeature extends FeatureCommon<'smFlange'> {
  /** null while no edge is picked; such a draft never reaches the service */
  edge: SubRef | null;
  angle: number;
  length: number;
  /** absent: the sheet's bend radius */
  bendRadius?: number;
  hem?: boolean;
}

export interface SmContourFeature extends FeatureCommon<'smContour'> {
  path: PathRef;
  width: number;
  thickness: number;
  bendRadius: number;
  kFactor: number;
  flip: boolean;
}

export interface SmLoftFeature extends FeatureCommon<'smLoft'> {
  path: PathRef;
  path2: PathRef;
  mids?: PathRef[];
  thickness: number;
  flip: boolean;
  /** which rail the next picked curves go to */
  rail?: 1 | 2;
}

export interface SmCutFeature extends FeatureCommon<'smCut'> {
  sketch: string;
  regions: number[];
}

/**
 * The numbers the service's sheet model takes, as the fields' ranges: a field refuses a value
 * outside its range, so the rebuild never meets one. Flange lengths and contour widths share
 * the least thickness; a flange bends at most a full turn either way.
 */
export const SHEET_RANGE = {
  thickness: { min: 0.01 },
  bendRadius: { min: 0 },
  kFactor: { min: 0, max: 1 },
  length: { min: 0.01 },
  angle: { min: -360, max: 360 },
} as const;
