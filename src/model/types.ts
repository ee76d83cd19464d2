// The records of a part document as the workbench holds them and as the design file (.plovex)
// stores them: features of the 40 kinds, the editable sketch, the records shared between kinds,
// the sheet-metal style, the drive mechanism, drawing sheets and mesh bodies. The kernel document
// carries the same feature records; the service reads only part of each and skips the rest.
// Lengths are millimetres and angles degrees unless a field says otherwise.

export type V2 = [number, number];
export type V3 = [number, number, number];

/** Document length unit. */
export type LenUnit = 'mm' | 'in';

/** How a feature's new shape meets the bodies already built. */
export type Op = 'new' | 'join' | 'cut' | 'intersect';
export const OPS: readonly Op[] = ['new', 'join', 'cut', 'intersect'];

/** A plane with its frame; the frame's y axis is normal × xDir. */
export interface PlaneDef {
  origin: V3;
  xDir: V3;
  normal: V3;
}

/** The model face a sketch was started on. */
export interface Attach {
  point: V3;
  normal: V3;
  offset?: number;
}

/** An edge or face picked on a body, found again after each rebuild. */
export interface SubRef {
  body: number;
  p: V3;
  d?: V3;
}

/** Model geometry: an edge, face or vertex of a body, found again by the service. */
export interface ModelGeoSrc {
  el: 'edge' | 'face' | 'vertex';
  body?: number;
  p?: V3;
  d?: V3;
}
/** A point (`vertex`) or segment (`seg`, from point seg to seg + 1) of a 3D sketch. */
export interface Sk3GeoSrc {
  el: 'sk3';
  sketch: string;
  vertex?: number;
  seg?: number;
}
/** A solved line of a 2D sketch. */
export interface SketchLineGeoSrc {
  el: 'sketchLine';
  sketch: string;
  geom: string;
}
/** A work axis or work point of the feature list. */
export interface WorkGeoSrc {
  el: 'workAxis' | 'workPoint';
  id: string;
}
/** Where a work-feature reference was picked. Model sources are followed by the service, the rest by `relink`. */
export type GeoSrc = ModelGeoSrc | Sk3GeoSrc | SketchLineGeoSrc | WorkGeoSrc;

/** The model geometry a sketch entity was projected from. */
export interface ModelSrc {
  el: 'edge' | 'vertex';
  body: number;
  p: V3;
  d?: V3;
  at?: 'center' | 'mid';
}

/** One pick of a work axis. */
export type AxisRef =
  | { kind: 'point'; p: V3; src?: GeoSrc }
  | { kind: 'line'; origin: V3; dir: V3; what?: string; src?: GeoSrc }
  | { kind: 'plane'; plane: PlaneDef; at: V3; src?: GeoSrc };

/** A path made of sketch curves; an empty `geom` takes every non-construction curve. */
export interface PathRef {
  sketch: string;
  geom: string[];
}

/** One section of a loft. */
export interface LoftSection {
  sketch: string;
  region: number;
}

/** A line in space. */
export interface Line3 {
  origin: V3;
  dir: V3;
}

// ---------------------------------------------------------------------------------------------
// Stored sketch results (what the service reads of a sketch)

export type GeomKind = 'line' | 'arc' | 'circle' | 'ellipse' | 'spline' | 'point' | 'text';

/** One solved curve or point of a sketch. */
export interface GeomOut {
  id: string;
  k: GeomKind;
  a?: V2;
  b?: V2;
  c?: V2;
  r?: number;
  r2?: number;
  rot?: number;
  pts?: V2[];
  poles?: V2[];
  construction?: boolean;
  center?: boolean;
  /** a line drawn as a centreline, usable as a revolve axis */
  axis?: boolean;
  /** the text of a "text" entity */
  text?: string;
}

export type SegKind = 'line' | 'arc' | 'circle' | 'ellipse' | 'spline';

/** One oriented segment of a profile loop; an arc is given by its ends and a point `m` between them. */
export interface SegOut {
  k: SegKind;
  a?: V2;
  b?: V2;
  m?: V2;
  c?: V2;
  r?: number;
  r2?: number;
  rot?: number;
  pts?: V2[];
  poles?: V2[];
}

/** One closed profile: the first loop bounds it, the others are holes. */
export interface RegionOut {
  loops: SegOut[][];
  area?: number;
  poly?: V2[];
  holes?: V2[][];
  island?: boolean;
}

// ---------------------------------------------------------------------------------------------
// The editable sketch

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
export const DIMENSION_KINDS: readonly ConstraintKind[] = ['distance', 'hDistance', 'vDistance', 'radius', 'diameter', 'angle'];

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

// ---------------------------------------------------------------------------------------------
// Feature kinds

/** The kind tags in kind-index order, each with its display label. */
export const FEATURE_LABEL = {
  sketch: 'Sketch',
  sketch3d: '3D Sketch',
  extrude: 'Extrusion',
  revolve: 'Revolution',
  loft: 'Loft',
  sweep: 'Sweep',
  patch: 'Patch',
  stitch: 'Stitch',
  pipe: 'Pipe',
  coil: 'Coil',
  rib: 'Rib',
  emboss: 'Emboss',
  derive: 'Derived Part',
  fillet: 'Fillet',
  chamfer: 'Chamfer',
  shell: 'Shell',
  draft: 'Face Draft',
  thread: 'Thread',
  split: 'Split',
  combine: 'Combine',
  moveBody: 'Move Bodies',
  thicken: 'Thicken/Offset',
  deleteFace: 'Delete Face',
  hole: 'Hole',
  mirror: 'Mirror',
  patternRect: 'Rectangular Pattern',
  patternCirc: 'Circular Pattern',
  patternSketch: 'Sketch Driven Pattern',
  import: 'Imported Body',
  meshSolid: 'Mesh to Solid',
  form: 'Form',
  smFace: 'Face',
  smFlange: 'Flange',
  smContour: 'Contour Flange',
  smLoft: 'Lofted Flange',
  smCut: 'Cut',
  workPlane: 'Work Plane',
  workAxis: 'Work Axis',
  workPoint: 'Work Point',
  ucs: 'UCS',
} as const;

export type FeatureType = keyof typeof FEATURE_LABEL;
export const FEATURE_TYPES = Object.keys(FEATURE_LABEL) as FeatureType[];

/** Kinds that may carry the `hidden` flag (they are drawn but build nothing). */
export const HIDEABLE_TYPES: readonly FeatureType[] = ['sketch', 'sketch3d', 'workPlane', 'workAxis', 'workPoint', 'ucs'];

/** The fields every feature record has. */
export interface FeatureBase {
  id: string;
  name: string;
  type: FeatureType;
  suppressed?: boolean;
  hidden?: boolean;
  body?: number;
}

/**
 * A feature record of any kind: the common fields and the kind's own fields inline. Kind fields
 * are loosely typed here; the kind-specific interfaces below narrow the kinds the model itself
 * works on.
 */
export interface Feature extends FeatureBase {
  [field: string]: any;
}

export interface SketchFeature extends FeatureBase {
  type: 'sketch';
  plane: PlaneDef;
  attach?: Attach;
  /** id of the work plane the sketch lies on */
  onPlane?: string;
  sketch: SketchData;
  geom: GeomOut[];
  regions: RegionOut[];
}

/** A constraint of a 3D sketch; `a` and `b` are point or segment indices. */
export interface C3 {
  id: string;
  kind: 'fix' | 'axisX' | 'axisY' | 'axisZ' | 'length' | 'parallel' | 'perpendicular' | 'equal';
  a: number;
  b?: number;
  value?: number;
}

export interface Sketch3dFeature extends FeatureBase {
  type: 'sketch3d';
  /** world coordinates; segment i joins point i and i + 1 */
  points: V3[];
  constraints?: C3[];
}

export interface WorkPlaneFeature extends FeatureBase {
  type: 'workPlane';
  method?: 'offset' | '3points' | 'angle';
  base: PlaneDef;
  offset: number;
  plane: PlaneDef;
  pts?: V3[];
  axis?: Line3;
  axisFrom?: string;
  baseSrc?: GeoSrc;
  axisSrc?: GeoSrc;
  /** degrees; absent means 45 */
  angle?: number;
}

export interface WorkAxisFeature extends FeatureBase {
  type: 'workAxis';
  origin: V3;
  dir: V3;
  refs?: AxisRef[];
}

export interface WorkPointFeature extends FeatureBase {
  type: 'workPoint';
  point: V3;
}

export interface UcsFeature extends FeatureBase {
  type: 'ucs';
  origin: V3;
  xDir: V3;
  yDir: V3;
}

export type ThreadStandard = 'iso' | 'ansi';

/** The tapped-hole record of a hole feature; the service reads `pitch`, `length` and `modeled`. */
export interface TapData {
  standard: ThreadStandard;
  size: string;
  series: string;
  cls: string;
  designation: string;
  pitch: number;
  major: number;
  /** thread depth; 0 threads the whole hole */
  length?: number;
  modeled?: boolean;
}

export interface HoleFeature extends FeatureBase {
  type: 'hole';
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

/** Mirror flags across the frame's YZ, XZ and XY planes, and circular copies about its z axis. */
export interface FormSymmetry {
  mirror: [boolean, boolean, boolean];
  circular?: number;
}

export interface FormFeature extends FeatureBase {
  type: 'form';
  verts: V3[];
  /** vertex indices, counter-clockwise seen from outside */
  faces: number[][];
  creases?: [number, number][];
  frame?: PlaneDef;
  symmetry?: FormSymmetry;
}

// ---------------------------------------------------------------------------------------------
// The records of the other kinds. Fields the service reads with a default may be absent in older
// files; the records declare what the workbench writes.

export interface ExtrudeFeature extends FeatureBase {
  type: 'extrude';
  sketch: string;
  regions: number[];
  distance: number;
  distance2: number;
  direction: 'one' | 'symmetric' | 'two';
  through: boolean;
  reverse: boolean;
  operation: Op;
  taper?: number;
  surface?: boolean;
  curves?: string[];
}

export interface RevolveFeature extends FeatureBase {
  type: 'revolve';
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

export interface LoftFeature extends FeatureBase {
  type: 'loft';
  sections: LoftSection[];
  ruled: boolean;
  operation: Op;
  surface?: boolean;
}

export interface SweepFeature extends FeatureBase {
  type: 'sweep';
  sketch: string;
  regions: number[];
  path: PathRef;
  operation: Op;
  surface?: boolean;
  curves?: string[];
}

export interface PatchFeature extends FeatureBase {
  type: 'patch';
  sketch: string;
  regions: number[];
}

export interface StitchFeature extends FeatureBase {
  type: 'stitch';
  bodies: number[];
  tolerance?: number;
}

export interface PipeFeature extends FeatureBase {
  type: 'pipe';
  path: PathRef;
  diameter: number;
  thickness: number;
  operation: Op;
}

export interface CoilFeature extends FeatureBase {
  type: 'coil';
  sketch: string;
  regions: number[];
  axis: string;
  pitch: number;
  turns: number;
  clockwise: boolean;
  reverse: boolean;
  operation: Op;
}

export interface RibFeature extends FeatureBase {
  type: 'rib';
  body: number;
  path: PathRef;
  thickness: number;
}

export interface EmbossFeature extends FeatureBase {
  type: 'emboss';
  sketch: string;
  regions: number[];
  depth: number;
  engrave: boolean;
  reverse: boolean;
}

export interface DeriveFeature extends FeatureBase {
  type: 'derive';
  path: string;
}

export interface FilletFeature extends FeatureBase {
  type: 'fillet';
  edges: SubRef[];
  radius: number;
}

export interface ChamferFeature extends FeatureBase {
  type: 'chamfer';
  edges: SubRef[];
  distance: number;
}

export interface ShellFeature extends FeatureBase {
  type: 'shell';
  faces: SubRef[];
  thickness: number;
}

export interface DraftFeature extends FeatureBase {
  type: 'draft';
  faces: SubRef[];
  pull: V3;
  angle: number;
  fixedOrigin: V3;
  fixedNormal: V3;
}

export interface ThreadFeature extends FeatureBase {
  type: 'thread';
  body: number;
  origin: V3;
  axis: V3;
  radius: number;
  pitch: number;
  length: number;
  external: boolean;
  modeled: boolean;
  /** the full designation with class, empty until a cylinder is picked */
  designation: string;
  standard?: ThreadStandard;
  size?: string;
  series?: string;
  cls?: string;
}

export interface SplitFeature extends FeatureBase {
  type: 'split';
  body: number;
  origin: V3;
  normal: V3;
  keep: 'both' | 'positive' | 'negative';
}

export interface CombineFeature extends FeatureBase {
  type: 'combine';
  base: number;
  tools: number[];
  operation: Op;
  keepTools: boolean;
}

export interface MoveBodyFeature extends FeatureBase {
  type: 'moveBody';
  body: number;
  translate: V3;
  rotateAxis: V3;
  rotateOrigin: V3;
  angle: number;
  copy: boolean;
}

export interface ThickenFeature extends FeatureBase {
  type: 'thicken';
  faces: SubRef[];
  body: number;
  distance: number;
  mode: 'face' | 'body';
}

export interface DeleteFaceFeature extends FeatureBase {
  type: 'deleteFace';
  faces: SubRef[];
}

export interface MirrorFeature extends FeatureBase {
  type: 'mirror';
  body: number;
  origin: V3;
  normal: V3;
  merge: boolean;
  features: string[];
}

export interface PatternRectFeature extends FeatureBase {
  type: 'patternRect';
  body: number;
  features: string[];
  dir1: V3;
  count1: number;
  spacing1: number;
  dir2: V3;
  count2: number;
  spacing2: number;
}

export interface PatternCircFeature extends FeatureBase {
  type: 'patternCirc';
  body: number;
  features: string[];
  origin: V3;
  axis: V3;
  count: number;
  angle: number;
}

export interface PatternSketchFeature extends FeatureBase {
  type: 'patternSketch';
  body: number;
  features: string[];
  sketch: string;
}

export interface ImportFeature extends FeatureBase {
  type: 'import';
  path: string;
}

export interface MeshSolidFeature extends FeatureBase {
  type: 'meshSolid';
  /** id of a mesh body */
  mesh: string;
}

export interface SmFaceFeature extends FeatureBase {
  type: 'smFace';
  sketch: string;
  regions: number[];
  thickness: number;
  bendRadius: number;
  kFactor: number;
  reverse: boolean;
}

export interface SmFlangeFeature extends FeatureBase {
  type: 'smFlange';
  /** null while no edge is picked; such a draft never reaches the service */
  edge: SubRef | null;
  angle: number;
  length: number;
  bendRadius?: number;
  hem?: boolean;
}

export interface SmContourFeature extends FeatureBase {
  type: 'smContour';
  path: PathRef;
  width: number;
  thickness: number;
  bendRadius: number;
  kFactor: number;
  flip: boolean;
}

export interface SmLoftFeature extends FeatureBase {
  type: 'smLoft';
  path: PathRef;
  path2: PathRef;
  mids?: PathRef[];
  thickness: number;
  flip: boolean;
  /** which rail the next picked curves go to */
  rail?: 1 | 2;
}

export interface SmCutFeature extends FeatureBase {
  type: 'smCut';
  sketch: string;
  regions: number[];
}

/** Every feature record by its kind tag. */
export interface FeatureOf {
  sketch: SketchFeature;
  sketch3d: Sketch3dFeature;
  extrude: ExtrudeFeature;
  revolve: RevolveFeature;
  loft: LoftFeature;
  sweep: SweepFeature;
  patch: PatchFeature;
  stitch: StitchFeature;
  pipe: PipeFeature;
  coil: CoilFeature;
  rib: RibFeature;
  emboss: EmbossFeature;
  derive: DeriveFeature;
  fillet: FilletFeature;
  chamfer: ChamferFeature;
  shell: ShellFeature;
  draft: DraftFeature;
  thread: ThreadFeature;
  split: SplitFeature;
  combine: CombineFeature;
  moveBody: MoveBodyFeature;
  thicken: ThickenFeature;
  deleteFace: DeleteFaceFeature;
  hole: HoleFeature;
  mirror: MirrorFeature;
  patternRect: PatternRectFeature;
  patternCirc: PatternCircFeature;
  patternSketch: PatternSketchFeature;
  import: ImportFeature;
  meshSolid: MeshSolidFeature;
  form: FormFeature;
  smFace: SmFaceFeature;
  smFlange: SmFlangeFeature;
  smContour: SmContourFeature;
  smLoft: SmLoftFeature;
  smCut: SmCutFeature;
  workPlane: WorkPlaneFeature;
  workAxis: WorkAxisFeature;
  workPoint: WorkPointFeature;
  ucs: UcsFeature;
}

/** The union of the typed feature records. */
export type AnyFeature = FeatureOf[FeatureType];

/** Narrows a feature record to its kind. */
export function isKind<K extends FeatureType>(f: Feature | null | undefined, kind: K): f is Feature & FeatureOf[K] {
  return !!f && f.type === kind;
}

// ---------------------------------------------------------------------------------------------
// Document settings

export interface SheetStyle {
  thickness: number;
  bendRadius: number;
  kFactor: number;
}
export const DEFAULT_SHEET: Readonly<SheetStyle> = { thickness: 2, bendRadius: 2, kFactor: 0.44 };

export interface MotionLink {
  body: number;
  /** a line entity (kind "line") or a sketch point (kind "point") of the mechanism sketch */
  ref: string;
  kind: 'line' | 'point';
}
export interface Motion {
  sketch: string;
  links: MotionLink[];
}

/** The three origin planes, all through (0, 0, 0). */
export const ORIGIN_PLANES: Readonly<Record<'XY' | 'XZ' | 'YZ', PlaneDef>> = {
  XY: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  XZ: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] },
  YZ: { origin: [0, 0, 0], xDir: [0, 0, -1], normal: [1, 0, 0] },
};

// ---------------------------------------------------------------------------------------------
// Drawing sheets and mesh bodies, carried whole by the design file

export type PaperSize = 'A4' | 'A3' | 'A2' | 'A1' | 'A0';

export interface DrawingView {
  id: string;
  name: string;
  kind: 'base' | 'projected' | 'section' | 'flat';
  dir: V3;
  xdir: V3;
  x: number;
  y: number;
  scale: number;
  hidden: boolean;
  parent?: string;
  section?: { origin: V3; label: string; vertical: boolean; at: number };
}

export interface DrawingDim {
  id: string;
  view: string;
  a: V2;
  b: V2;
  kind: 'aligned' | 'horizontal' | 'vertical' | 'radius' | 'diameter';
  offset: number;
  text?: string;
}

export interface DrawingNote {
  id: string;
  x: number;
  y: number;
  text: string;
  size: number;
}

export interface DrawingSheet {
  id: string;
  name: string;
  paper: PaperSize;
  landscape: boolean;
  views: DrawingView[];
  dims: DrawingDim[];
  notes: DrawingNote[];
  title: {
    title: string;
    drawnBy: string;
    material: string;
    partNo: string;
    scale: string;
    date: string;
    company: string;
  };
  projection?: 'first' | 'third';
  partsList?: { x: number; y: number };
  balloons?: { id: string; view: string; occ: string; p: V3; off: V2 }[];
}

/** The saved form of a mesh body: arrays as base64 of their little-endian bytes. */
export interface MeshBody {
  id: string;
  name: string;
  visible: boolean;
  positions: string;
  indices: string;
  colors?: string;
}

/** The design file (.plovex). */
export interface DocumentData {
  format: 'plovex';
  version: number;
  name: string;
  units: LenUnit;
  material: string;
  features: Feature[];
  appearances: Record<string, string>;
  hiddenBodies?: number[];
  sheet: SheetStyle;
  motion?: Motion;
  drawings?: DrawingSheet[];
  meshes?: MeshBody[];
}
