// Snapping, inference and the part's edges in the sketch plane, free of the scene.
export type { Guide, ModelEdge, SnapKind, SnapOptions, SnapResult } from './types';
export { snapAt, nearestOnEdge, type SnapInput } from './snapAt';
export { modelEdges, cachedModelEdges, type EdgeSource } from './modelEdges';
export {
  pointAt,
  modelPoint,
  modelHitOf,
  type ModelHit,
  type NewId,
  type PointAtInput,
  type PointAtResult,
} from './pointAt';
export { inferHV, lineTangent, snapAngleToAxis, HV_INFER_DEG, type TangentInference } from './inference';
export { hitAt, type OutlineOf, type SketchHit } from './hit';
export { SNAP_COLOR, GUIDE_COLOR, EDGE_HIGHLIGHT, snapGlyph } from './glyph';
