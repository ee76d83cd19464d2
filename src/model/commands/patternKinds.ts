// The commands of the pattern kinds: rectangular, circular and sketch driven. Each copies the
// latest solid feature when there is one, else (with no feature chosen) the whole body.
import { normalize } from '../vec';
import type { V3 } from '../types';
import { latestSketch, latestSolid, pointCount, solidNormal, type DraftContext } from './context';
import type { KindTables } from './kind';

const AXES: readonly V3[] = [
  [1, 0, 0],
  [0, 1, 0],
  [0, 0, 1],
];

/** The latest solid alone, or nothing. */
function solidFeatures(ctx: DraftContext): string[] {
  const solid = latestSolid(ctx);
  return solid ? [solid.id] : [];
}

/** Two coordinate axes across a normal: the first two along which it is small. */
export function rowDirections(normal: V3): [V3, V3] {
  const n = normalize(normal);
  const across = AXES.filter((_, i) => Math.abs(n[i]) < 0.9);
  if (across.length < 2)
    return [
      [1, 0, 0],
      [0, 0, -1],
    ];
  return [[...across[0]] as V3, [...across[1]] as V3];
}

export const PATTERN_COMMANDS: KindTables<'patternRect' | 'patternCirc' | 'patternSketch'> = {
  patternRect: {
    pickOnBase: true,
    needsBody: true,
    needsSketch: false,
    pick: 'none',
    draft(ctx) {
      const [dir1, dir2] = rowDirections(solidNormal(ctx, latestSolid(ctx)) ?? [0, 1, 0]);
      return { features: solidFeatures(ctx), body: 0, dir1, dir2, count1: 3, spacing1: 20, count2: 1, spacing2: 20 };
    },
  },
  patternCirc: {
    pickOnBase: true,
    needsBody: true,
    needsSketch: false,
    pick: 'axisRef',
    draft: (ctx) => ({
      features: solidFeatures(ctx),
      body: 0,
      origin: [0, 0, 0],
      axis: solidNormal(ctx, latestSolid(ctx)) ?? [0, 0, 1],
      count: 6,
      angle: 360,
    }),
  },
  patternSketch: {
    needsBody: true,
    needsSketch: false,
    pick: 'none',
    draft: (ctx) => ({
      body: 0,
      features: solidFeatures(ctx),
      sketch: latestSketch(ctx, (s) => pointCount(s) > 1)?.id ?? '',
    }),
  },
};
