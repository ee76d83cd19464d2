// The records of the kinds whose body comes from outside the feature history: a STEP file, a
// closed triangle mesh of the document, and a form body made from a subdivision control cage.
import type { FeatureCommon, PlaneDef, V3 } from './common';

export interface ImportFeature extends FeatureCommon<'import'> {
  path: string;
}

export interface MeshSolidFeature extends FeatureCommon<'meshSolid'> {
  /** id of a mesh body */
  mesh: string;
}

/** Mirror flags across the frame's YZ, XZ and XY planes, and circular copies about its z axis. */
export interface FormSymmetry {
  mirror: [boolean, boolean, boolean];
  circular?: number;
}

export interface FormFeature extends FeatureCommon<'form'> {
  verts: V3[];
  /** vertex indices, counter-clockwise seen from outside */
  faces: number[][];
  creases?: [number, number][];
  /** editing aids of the form environment; the service does not read them */
  frame?: PlaneDef;
  symmetry?: FormSymmetry;
}
