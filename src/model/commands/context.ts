// What a new command's default draft is made from: the active features (those in front of the
// timeline marker), the selection at the start, whether the part has a body yet and the
// document's sheet-metal style, with the searches the kinds share (the latest sketch, the latest
// solid, a sketch's solid regions, the picks a selection gives).
import type { Sel } from '../session';
import type { Feature, FeatureOf, FeatureType, Op, SheetStyle, SubRef, V3 } from '../types';
import type { RebuildResult } from '../report';

export interface DraftContext {
  /** the active features, in order */
  features: readonly Feature[];
  selection: readonly Sel[];
  result: RebuildResult | null;
  sheet: SheetStyle;
}

/** The kinds whose latest unsuppressed feature a new pattern or mirror takes as its own. */
export const SOLID_TYPES: readonly FeatureType[] = [
  'extrude',
  'revolve',
  'loft',
  'hole',
  'sweep',
  'pipe',
  'coil',
  'emboss',
];

/** The current result has at least one body. */
export function hasBody(ctx: Pick<DraftContext, 'result'>): boolean {
  return (ctx.result?.bodies.length ?? 0) > 0;
}

/** The operation of a new shape: it joins the part once there is one. */
export function newOperation(ctx: DraftContext): Op {
  return hasBody(ctx) ? 'join' : 'new';
}

/** The last feature of `kind` that passes `test`, suppressed or not. */
export function latestOf<K extends FeatureType>(
  ctx: Pick<DraftContext, 'features'>,
  kind: K,
  test: (f: FeatureOf<K>) => boolean = () => true,
): FeatureOf<K> | null {
  for (let i = ctx.features.length - 1; i >= 0; i--) {
    const f = ctx.features[i];
    if (f.type === kind && test(f as FeatureOf<K>)) return f as FeatureOf<K>;
  }
  return null;
}

export type SketchOf = FeatureOf<'sketch'>;

/** The last sketch, suppressed or not. */
export const latestSketch = (ctx: DraftContext, test?: (s: SketchOf) => boolean): SketchOf | null =>
  latestOf(ctx, 'sketch', test);

/** The last unsuppressed feature of a solid kind. */
export function latestSolid(ctx: DraftContext): Feature | null {
  for (let i = ctx.features.length - 1; i >= 0; i--) {
    const f = ctx.features[i];
    if (!f.suppressed && SOLID_TYPES.includes(f.type)) return f;
  }
  return null;
}

/** The indices of a sketch's regions that are not islands (the counter of a letter). */
export function solidRegions(sketch: SketchOf | null): number[] {
  if (!sketch) return [];
  return sketch.regions.flatMap((r, i) => (r.island ? [] : [i]));
}

/** [0] when the sketch has exactly one region, else nothing. */
export const singleRegion = (sketch: SketchOf | null): number[] => (sketch?.regions.length === 1 ? [0] : []);

/** The number of point entities of a sketch. */
export const pointCount = (sketch: SketchOf): number => sketch.geom.filter((g) => g.k === 'point').length;

/** The selected items of one kind, in the order they were selected. */
export const selected = (ctx: DraftContext, kind: Sel['kind']): Sel[] => ctx.selection.filter((s) => s.kind === kind);

/** Selected edges or faces as the picks a draft keeps: the body and the clicked point. */
export function subRefs(ctx: DraftContext, kind: 'edge' | 'face'): SubRef[] {
  return selected(ctx, kind).flatMap((s) => (s.point ? [{ body: s.body ?? 0, p: [...s.point] as V3 }] : []));
}

/** The first line of a sketch that passes `test`, else its first line, else the empty id. */
export function lineOf(sketch: SketchOf | null, test: (g: SketchOf['geom'][number]) => boolean): string {
  const lines = sketch?.geom.filter((g) => g.k === 'line') ?? [];
  return (lines.find(test) ?? lines[0])?.id ?? '';
}

/** The normal of a solid feature: its own, else its sketch's plane normal, else none. */
export function solidNormal(ctx: DraftContext, f: Feature | null): V3 | null {
  if (!f) return null;
  if ('normal' in f && Array.isArray(f.normal)) return [...f.normal] as V3;
  if ('sketch' in f && typeof f.sketch === 'string') {
    const id = f.sketch;
    const sk = ctx.features.find((g) => g.id === id);
    if (sk?.type === 'sketch') return [...sk.plane.normal] as V3;
  }
  return null;
}
