// The records of the pattern kinds: copies of features, or of a whole body when `features` is
// empty, in rows and columns, around an axis, or at the points of a sketch.
import type { FeatureCommon, V3 } from './common';

interface PatternCommon {
  body: number;
  /** ids of the features whose result is copied; empty copies the whole body */
  features: string[];
}

export interface PatternRectFeature extends FeatureCommon<'patternRect'>, PatternCommon {
  dir1: V3;
  count1: number;
  spacing1: number;
  dir2: V3;
  count2: number;
  spacing2: number;
}

export interface PatternCircFeature extends FeatureCommon<'patternCirc'>, PatternCommon {
  origin: V3;
  axis: V3;
  count: number;
  /** total angle; 360 spreads the copies evenly round the full turn */
  angle: number;
}

export interface PatternSketchFeature extends FeatureCommon<'patternSketch'>, PatternCommon {
  sketch: string;
}
