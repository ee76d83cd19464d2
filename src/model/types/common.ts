// The small records that several feature kinds share (vectors, planes, picked edges and faces,
// references to model geometry, paths, the solved curves and profiles of a sketch, the thread of a
// tapped hole), and the fields every feature record has. The service reads its own twin of each
// record and skips the keys that only the workbench writes. Lengths are millimetres and angles
// degrees unless a field says otherwise; 2D points are in a sketch plane's frame.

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

/** The three origin planes, all through (0, 0, 0). */
export const ORIGIN_PLANES: Readonly<Record<'XY' | 'XZ' | 'YZ', PlaneDef>> = {
  XY: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  XZ: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] },
  YZ: { origin: [0, 0, 0], xDir: [0, 0, -1], normal: [1, 0, 0] },
};

/** A line in space. */
export interface Line3 {
  origin: V3;
  dir: V3;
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
// The fields every feature record has, and the two optional groups some kinds add

/** The common fields of a feature record of kind tag `K`. */
export interface FeatureCommon<K extends string> {
  id: string;
  name: string;
  type: K;
  suppressed?: boolean;
}

/** Kinds that are drawn but build nothing may be hidden in the 3D view. */
export interface Hideable {
  hidden?: boolean;
}

/** The body a "join" or "intersect" acts on; past the last body means the last body. */
export interface TargetBody {
  body?: number;
}
