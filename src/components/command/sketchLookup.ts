// Sketch features as the rows list and name them.
import type { Feature, SketchFeature, Sketch3dFeature } from '../../model/types';

export function sketchById(features: readonly Feature[], id: string): SketchFeature | undefined {
  return features.find((f): f is SketchFeature => f.type === 'sketch' && f.id === id);
}

/** The sketches with point geometry, in timeline order; `atLeast` points each. */
export function pointSketches(features: readonly Feature[], atLeast = 1): SketchFeature[] {
  return features.filter(
    (f): f is SketchFeature => f.type === 'sketch' && (f.geom ?? []).filter((g) => g.k === 'point').length >= atLeast,
  );
}

export function sketches3d(features: readonly Feature[]): Sketch3dFeature[] {
  return features.filter((f): f is Sketch3dFeature => f.type === 'sketch3d');
}

/** "construction line" or "sketch line" after the kind of a sketch's line, or null when it has none of that id. */
export function lineKind(features: readonly Feature[], sketch: string, line: string): string | null {
  const entity = sketchById(features, sketch)?.sketch.entities.find((e) => e.id === line);
  if (!entity) return null;
  return entity.construction || (entity.kind === 'line' && entity.centerline) ? 'construction line' : 'sketch line';
}
