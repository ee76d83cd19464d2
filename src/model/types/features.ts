// The stored feature record: one record type per kind, told apart by its `type` tag, and the
// kind table `FEATURE_LABEL` (tags in kind-index order with their display labels). The table is
// checked against the records, so a kind cannot be added to one and forgotten in the other.
import type { FeatureCommon } from './common';
import type {
  ChamferFeature,
  CombineFeature,
  DeleteFaceFeature,
  DeriveFeature,
  DraftFeature,
  FilletFeature,
  HoleFeature,
  MirrorFeature,
  MoveBodyFeature,
  ShellFeature,
  SplitFeature,
  ThickenFeature,
  ThreadFeature,
} from './bodyKinds';
import type { FormFeature, ImportFeature, MeshSolidFeature } from './importKinds';
import type { PatternCircFeature, PatternRectFeature, PatternSketchFeature } from './patternKinds';
import type {
  CoilFeature,
  EmbossFeature,
  ExtrudeFeature,
  LoftFeature,
  PatchFeature,
  PipeFeature,
  RevolveFeature,
  RibFeature,
  SketchFeature,
  Sketch3dFeature,
  StitchFeature,
  SweepFeature,
} from './profileKinds';
import type { SmContourFeature, SmCutFeature, SmFaceFeature, SmFlangeFeature, SmLoftFeature } from './sheetKinds';
import type { UcsFeature, WorkAxisFeature, WorkPlaneFeature, WorkPointFeature } from './workKinds';

/** A feature record of any kind: the common fields and the kind's own fields inline. */
export type Feature =
  | SketchFeature
  | Sketch3dFeature
  | ExtrudeFeature
  | RevolveFeature
  | LoftFeature
  | SweepFeature
  | PatchFeature
  | StitchFeature
  | PipeFeature
  | CoilFeature
  | RibFeature
  | EmbossFeature
  | DeriveFeature
  | FilletFeature
  | ChamferFeature
  | ShellFeature
  | DraftFeature
  | ThreadFeature
  | SplitFeature
  | CombineFeature
  | MoveBodyFeature
  | ThickenFeature
  | DeleteFaceFeature
  | HoleFeature
  | MirrorFeature
  | PatternRectFeature
  | PatternCircFeature
  | PatternSketchFeature
  | ImportFeature
  | MeshSolidFeature
  | FormFeature
  | SmFaceFeature
  | SmFlangeFeature
  | SmContourFeature
  | SmLoftFeature
  | SmCutFeature
  | WorkPlaneFeature
  | WorkAxisFeature
  | WorkPointFeature
  | UcsFeature;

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
} as const satisfies Record<Feature['type'], string>;

export type FeatureType = keyof typeof FEATURE_LABEL;
export const FEATURE_TYPES = Object.keys(FEATURE_LABEL) as FeatureType[];

/** What a feature is called where its fields make it something else than its kind's label: a flange folded flat is a Hem. */
export function featureLabel(f: Pick<Feature, 'type'> & { hem?: boolean }): string {
  return f.type === 'smFlange' && f.hem === true ? 'Hem' : FEATURE_LABEL[f.type];
}

/** The record of kind `K`. */
export type FeatureOf<K extends FeatureType> = Extract<Feature, { type: K }>;

/** An alias of `Feature`, from when the union stood beside a loosely typed record. */
export type AnyFeature = Feature;

/** The fields every feature record has, whatever its kind. */
export type FeatureBase = FeatureCommon<FeatureType>;

/** Narrows a feature record to its kind. */
export function isKind<K extends FeatureType>(f: Feature | null | undefined, kind: K): f is FeatureOf<K> {
  return !!f && f.type === kind;
}

/** The kinds whose record has the `hidden` flag: they are drawn but build nothing. */
export type HideableType = { [K in FeatureType]: 'hidden' extends keyof FeatureOf<K> ? K : never }[FeatureType];

const HIDEABLE: Record<HideableType, true> = {
  sketch: true,
  sketch3d: true,
  workPlane: true,
  workAxis: true,
  workPoint: true,
  ucs: true,
};
export const HIDEABLE_TYPES = Object.keys(HIDEABLE) as readonly HideableType[];

/** Whether a record of this kind may carry `hidden`. */
export function isHideable(f: Feature): f is FeatureOf<HideableType> {
  return f.type in HIDEABLE;
}
