// The records of the rebuild report, as the service writes them at the head of the rebuild reply,
// and the decoded display meshes that follow it. A null stands where the service had no finite
// number, and in `refs` for a reference it did not find: readers take null as "not known", never
// as 0. The projected lines of drawing views stand beside them. These are data: the kernel client
// reads them off the wire, the store and the model's followers read them here.

/** A reference geometry record: [type, x, y, z, dx, dy, dz, radius, start xyz, end xyz]. */
export type RefGeom = number[];

export interface FeatureStatus {
  id: string;
  ok: boolean;
  error?: string;
  planeOrigin?: (number | null)[];
  attachPoint?: (number | null)[];
  refs?: (RefGeom | null)[];
}

export interface BodyInfo {
  /** mm³; null when the service could not compute it */
  volume: number | null;
  area: number | null;
  cog: (number | null)[];
  bbox: (number | null)[];
  surface?: boolean;
  key?: string;
}

export interface FlatBend {
  a: [number, number];
  b: [number, number];
  angle: number;
  radius: number;
  up: boolean;
}

export interface FlatPattern {
  outline: [number, number][][];
  bends: FlatBend[];
  thickness: number;
}

/** One face of a body mesh. */
export interface FaceInfo {
  type: 'plane' | 'cylinder' | 'other';
  center: [number, number, number];
  dir: [number, number, number];
  axisPt: [number, number, number];
  radius: number;
}

/** The display mesh of one body, as decoded from the rebuild reply. */
export interface BodyMesh {
  positions: Float32Array;
  normals: Float32Array;
  indices: Uint32Array;
  /** the face of each triangle */
  triFace: Uint32Array;
  faces: FaceInfo[];
  /** one polyline per edge, 3 values per point */
  edges: Float32Array[];
}

/** The decoded answer of a rebuild: statuses, body properties, meshes by body index, flat pattern. */
export interface RebuildResult {
  features: FeatureStatus[];
  bodies: BodyInfo[];
  meshes: BodyMesh[];
  flat?: FlatPattern;
}

/** The kind of a projected line: 0 sharp, 1 smooth, 2 outline, 3 hidden, 4 section boundary. */
export type LineKind = 0 | 1 | 2 | 3 | 4;

/** One projected polyline: its kind and its points in the view plane, in mm. */
export type ViewLine = [LineKind, [number, number][]];

/** The projection of one drawing view; `lines` is empty when `error` says why it failed. */
export interface ViewLines {
  lines: ViewLine[];
  error?: string | null;
}

/**
 * A reference geometry record as the model may use it: 14 finite numbers. A null entry, a short
 * one, or one holding a null (a value the service could not write) counts as not found.
 */
export function refGeomOf(entry: unknown): RefGeom | null {
  if (!Array.isArray(entry) || entry.length < 14) return null;
  for (let i = 0; i < 14; i++) if (typeof entry[i] !== 'number' || !Number.isFinite(entry[i])) return null;
  return entry as RefGeom;
}
