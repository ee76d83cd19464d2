// The records of the work kinds: construction planes, axes, points and coordinate systems. They
// build no body. The service follows only the model sources of a work plane and a work axis;
// everything else here is the workbench's own, kept up to date by `relink`.
import type { AxisRef, FeatureCommon, GeoSrc, Hideable, Line3, PlaneDef, V3 } from './common';

export interface WorkPlaneFeature extends FeatureCommon<'workPlane'>, Hideable {
  /** absent means "offset" */
  method?: 'offset' | '3points' | 'angle';
  base: PlaneDef;
  offset: number;
  /** the resulting plane */
  plane: PlaneDef;
  /** the three picked points of a "3points" plane */
  pts?: V3[];
  /** the line an "angle" plane turns about */
  axis?: Line3;
  /** id of the work axis that line came from */
  axisFrom?: string;
  baseSrc?: GeoSrc;
  axisSrc?: GeoSrc;
  /** degrees; absent means 45 */
  angle?: number;
}

export interface WorkAxisFeature extends FeatureCommon<'workAxis'>, Hideable {
  origin: V3;
  dir: V3;
  refs?: AxisRef[];
}

export interface WorkPointFeature extends FeatureCommon<'workPoint'>, Hideable {
  point: V3;
}

export interface UcsFeature extends FeatureCommon<'ucs'>, Hideable {
  origin: V3;
  xDir: V3;
  yDir: V3;
}
