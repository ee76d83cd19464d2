// The records of the kinds that work on bodies already built: derived part, fillet, chamfer,
// shell, face draft, thread, split, combine, move bodies, thicken/offset, delete face, hole and
// mirror. Edges and faces are picked as `SubRef`s and found again after each rebuild.
import type { FeatureCommon, Op, SubRef, TapData, ThreadStandard, V3 } from './common';

export interface DeriveFeature extends FeatureCommon<'derive'> {
  /** absolute path of a design file or a STEP file */
  path: string;
}

export interface FilletFeature extends FeatureCommon<'fillet'> {
  edges: SubRef[];
  radius: number;
}

export interface ChamferFeature extends FeatureCommon<'chamfer'> {
  edges: SubRef[];
  distance: number;
}

export interface ShellFeature extends FeatureCommon<'shell'> {
  /** the faces left open */
  faces: SubRef[];
  thickness: number;
}

export interface DraftFeature extends FeatureCommon<'draft'> {
  faces: SubRef[];
  pull: V3;
  angle: number;
  fixedOrigin: V3;
  fixedNormal: V3;
}

export interface ThreadFeature extends FeatureCommon<'thread'> {
  body: number;
  origin: V3;
  axis: V3;
  radius: number;
  pitch: number;
  length: number;
  external: boolean;
  /** false: only drawn, the body is not changed */
  modeled: boolean;
  /** the full designation with class, empty until a cylinder is picked */
  designation: string;
  /** absent in older documents, which count as ISO metric */
  standard?: ThreadStandard;
  size?: string;
  series?: string;
  cls?: string;
}

export interface SplitFeature extends FeatureCommon<'split'> {
  body: number;
  origin: V3;
  normal: V3;
  keep: 'both' | 'positive' | 'negative';
}

export interface CombineFeature extends FeatureCommon<'combine'> {
  base: number;
  tools: number[];
  operation: Op;
  keepTools: boolean;
}

export interface MoveBodyFeature extends FeatureCommon<'moveBody'> {
  body: number;
  translate: V3;
  rotateAxis: V3;
  rotateOrigin: V3;
  angle: number;
  copy: boolean;
}

export interface ThickenFeature extends FeatureCommon<'thicken'> {
  /** face mode: the faces thickened */
  faces: SubRef[];
  /** body mode: the body offset */
  body: number;
  distance: number;
  mode: 'face' | 'body';
}

export interface DeleteFaceFeature extends FeatureCommon<'deleteFace'> {
  faces: SubRef[];
}

export interface HoleFeature extends FeatureCommon<'hole'> {
  body: number;
  /** a sketch whose points are the centres; then `positions` is not used */
  sketch?: string;
  positions: V3[];
  normal: V3;
  diameter: number;
  depth: number;
  through: boolean;
  holeType: 'simple' | 'counterbore' | 'countersink';
  cbDiameter: number;
  cbDepth: number;
  csDiameter: number;
  csAngle: number;
  drillPoint: boolean;
  tap?: TapData;
}

export interface MirrorFeature extends FeatureCommon<'mirror'> {
  /** mirrored whole when `features` is empty */
  body: number;
  origin: V3;
  normal: V3;
  merge: boolean;
  features: string[];
}
