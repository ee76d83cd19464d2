// The records of an assembly document: components (each carrying its part), occurrences (placed
// instances of a component) and joints (ties between a frame on one occurrence and a frame on
// another), with the table of joint types, their labels and their degrees of freedom. Data only:
// the store, the solver and the file reader all speak these records.
import type { RebuildResult } from '../model/report';
import type { Feature, SheetStyle } from '../model/types';

export type V3 = [number, number, number];
/** A 4×4 matrix in column-major order; elements 12, 13 and 14 are the translation. */
export type M4 = number[];

/** The part a component carries: the design file's part fields. */
export interface PartData {
  features: Feature[];
  appearances?: Record<string, string>;
  hiddenBodies?: number[];
  sheet?: SheetStyle;
  marker?: number | null;
  material?: string;
  /** the mesh bodies its features use, in the design file's form */
  meshes?: unknown[];
}

export interface AsmComponent {
  id: string;
  name: string;
  /** a linked part: its file and the hash of the file's text when last read */
  source?: { path: string; hash: string };
  part: PartData;
}

export interface Occurrence {
  id: string;
  comp: string;
  name: string;
  T: M4;
  grounded?: boolean;
  hidden?: boolean;
}

export type SnapKind = 'planeCenter' | 'cylAxis' | 'circle' | 'edgePoint' | 'vertex' | 'faceCenter' | 'point';

export interface SnapRef {
  kind: SnapKind;
  body: number;
  pos?: 'bottom' | 'middle' | 'top' | 'start' | 'mid' | 'end';
  radius?: number;
}

/** A frame on an occurrence, in its component's own coordinates. */
export interface JointOrigin {
  occ: string;
  o: V3;
  z: V3;
  x: V3;
  snap?: SnapRef;
}

export interface DofLimit {
  min?: number;
  max?: number;
  rest?: number;
}

export type JointType = 'rigid' | 'revolute' | 'slider' | 'cylindrical' | 'pinSlot' | 'planar' | 'ball';
export type Axis = 'x' | 'y' | 'z';

export interface Joint {
  id: string;
  name: string;
  type: JointType;
  /** the frame on component 1, the one moved onto component 2 */
  a: JointOrigin;
  b: JointOrigin;
  flip?: boolean;
  offset: V3;
  angle: number;
  rotAxis?: Axis;
  slideAxis?: Axis;
  /** degrees for rotations, mm for slides, in the order of the type's degrees of freedom */
  values: number[];
  limits?: (DofLimit | null)[];
  suppressed?: boolean;
  asBuilt?: boolean;
}

export interface AsmDoc {
  components: AsmComponent[];
  occurrences: Occurrence[];
  joints: Joint[];
}

export interface AsmSel {
  kind: 'occ' | 'joint';
  id: string;
}

export interface CompResult {
  key: string;
  res: RebuildResult | null;
  error?: string;
}

/** The file as written: these keys in this order, compact. */
export interface AssemblyFile {
  format: 'plovex-assembly';
  version: number;
  name: string;
  units: 'mm' | 'in';
  components: AsmComponent[];
  occurrences: Occurrence[];
  joints: Joint[];
  drawings?: unknown[];
}

/** The joint types in menu order. */
export const JOINT_TYPES: readonly JointType[] = [
  'rigid',
  'revolute',
  'slider',
  'cylindrical',
  'pinSlot',
  'planar',
  'ball',
];

export const JOINT_LABEL: Readonly<Record<JointType, string>> = {
  rigid: 'Rigid',
  revolute: 'Revolute',
  slider: 'Slider',
  cylindrical: 'Cylindrical',
  pinSlot: 'Pin-Slot',
  planar: 'Planar',
  ball: 'Ball',
};

export interface Dof {
  name: string;
  rot: boolean;
}

const rot = (name: string): Dof => ({ name, rot: true });
const slide = (name: string): Dof => ({ name, rot: false });

export const DOFS: Readonly<Record<JointType, readonly Dof[]>> = {
  rigid: [],
  revolute: [rot('Rotation')],
  slider: [slide('Slide')],
  cylindrical: [rot('Rotation'), slide('Slide')],
  pinSlot: [rot('Rotation'), slide('Slide')],
  planar: [slide('Slide 1'), slide('Slide 2'), rot('Rotation')],
  ball: [rot('Pitch'), rot('Yaw'), rot('Roll')],
};
