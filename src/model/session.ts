// The working state around a part document that the design store holds besides the document:
// environments, the running command and its pick mode, the selection, sketch tools, the
// measurement, messages and requests to the 3D view.
import type { ConstraintKind, Feature, FeatureType, PlaneDef, V3 } from './types';

export { ENVS, type Env } from './environmentIds';

/** What the 3D view lets the user click. */
export type PickMode =
  | 'none'
  | 'region'
  | 'axis'
  | 'path'
  | 'curves'
  | 'edge'
  | 'face'
  | 'facePoint'
  | 'plane'
  | 'sketchPlane'
  | 'fixedPlane'
  | 'cylinder'
  | 'point3d'
  | 'axisRef'
  | 'edit3d';

/** The kinds that run as commands: every kind but those made by their own actions. */
export type CommandKind = Exclude<FeatureType, 'sketch' | 'import' | 'derive' | 'meshSolid' | 'form'>;

/** The running command. */
export interface Command {
  kind: CommandKind;
  /** the feature being made or edited */
  draft: Feature;
  /** id of the feature being edited; absent for a new feature */
  editId?: string;
  pick: PickMode;
  /** in 3D-sketch edit mode, the index of the selected point */
  sel?: number;
  /** the draft as the command started */
  start?: Feature;
  /** 3D-sketch draft history: older first, and next first */
  hist?: Feature[];
  fut?: Feature[];
}

/** One selected item outside commands. */
export interface Sel {
  kind: 'face' | 'edge' | 'plane' | 'region';
  body?: number;
  index?: number;
  sketch?: string;
  point?: V3;
  normal?: V3;
  plane?: PlaneDef;
  label?: string;
  work?: string;
}

type DimensionKind = 'distance' | 'hDistance' | 'vDistance' | 'radius' | 'diameter' | 'angle';

/** The sketch tools: drawing and modify tools, and every constraint that is not a dimension. */
export type SketchTool =
  | 'select'
  | 'line'
  | 'centerline'
  | 'rect'
  | 'rectCenter'
  | 'rect3'
  | 'circle'
  | 'circleTangent'
  | 'ellipse'
  | 'arc'
  | 'arcCenter'
  | 'arcTangent'
  | 'slot'
  | 'spline'
  | 'point'
  | 'centerPoint'
  | 'sketchFillet'
  | 'sketchChamfer'
  | 'text'
  | 'project'
  | 'move'
  | 'copy'
  | 'rotate'
  | 'trim'
  | 'extend'
  | 'split'
  | 'scale'
  | 'stretch'
  | 'offset'
  | 'skPatternRect'
  | 'skPatternCirc'
  | 'skMirror'
  | 'dimension'
  | 'driven'
  | 'smooth'
  | 'measure'
  | Exclude<ConstraintKind, DimensionKind>;

/** The tools that take the current sketch selection as their input. */
export const KEEP_SEL: readonly SketchTool[] = [
  'move',
  'copy',
  'rotate',
  'scale',
  'stretch',
  'offset',
  'skPatternRect',
  'skPatternCirc',
  'skMirror',
];

export interface MeasurePoint {
  p: V3;
  label: string;
  normal?: V3;
}
export interface Measure {
  pts: MeasurePoint[];
}

export interface Message {
  text: string;
  level: 'info' | 'error';
}

export interface ViewRequest {
  name: string;
  n: number;
}

export interface SketchPrompt {
  step: string;
  tip?: string;
}

export type Analysis = null | 'zebra' | 'draft' | 'curvature' | 'section';
