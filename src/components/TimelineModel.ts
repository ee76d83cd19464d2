// The timeline's arithmetic: where the marker shows (the dragged position first), which gap a
// pointer is nearest, which registry action puts the marker at a position, and the colour of a
// kind's icon.
import type { ActionContext } from '../model/actions';
import type { Feature, FeatureType } from '../model/types';

/** The marker position shown: the one being dragged, else the marker, else the end. */
export function shownPosition(dragged: number | null, marker: number | null, n: number): number {
  return dragged ?? marker ?? n;
}

/**
 * The marker position under a pointer at `x`: the index of the first item whose middle lies
 * right of it, or the number of items when none does; the marker lands in the nearest gap.
 */
export function indexUnder(x: number, middles: readonly number[]): number {
  const i = middles.findIndex((m) => m > x);
  return i < 0 ? middles.length : i;
}

/** The registry action that puts the marker at `m`: at or past the end nothing is rolled back. */
export function markerRequest(m: number, features: readonly Feature[]): { id: string; ctx: ActionContext } {
  if (m >= features.length) return { id: 'timeline.end', ctx: {} };
  return { id: 'timeline.markerHere', ctx: { feature: features[Math.max(0, m)].id } };
}

export type KindTint = 'info' | 'warn' | 'accent';

/** Sketches show in the info colour, work planes in the warning colour, the rest in the accent. */
export function kindTint(type: FeatureType): KindTint {
  if (type === 'sketch') return 'info';
  if (type === 'workPlane') return 'warn';
  return 'accent';
}
