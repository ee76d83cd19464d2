// The timeline marker: the number of features that are active, the rest rolled back (null means
// the end of the part). These helpers are pure; the store's `setMarker` moves the marker.
import type { Feature } from '../types';

/** The marker for a wish of `m` with `n` features: null at or past the end, never below 0. */
export function clampMarker(m: number | null, n: number): number | null {
  return m === null || m >= n ? null : Math.max(0, m);
}

// The active list is read on every render of the browser and the timeline, so the same feature
// list and marker give the very same list back (a new array would count as a change).
const activeCache = new WeakMap<readonly Feature[], { marker: number; list: Feature[] }>();

/** The features in front of the marker: all of them when the marker is at the end. */
export function activeFeatures(state: { features: Feature[]; marker: number | null }): Feature[] {
  const { features, marker } = state;
  if (marker === null) return features;
  const hit = activeCache.get(features);
  if (hit && hit.marker === marker) return hit.list;
  const list = features.slice(0, marker);
  activeCache.set(features, { marker, list });
  return list;
}

/** The list with `feature` in front of the first inactive feature, or appended at the end. */
export function insertAt(list: readonly Feature[], feature: Feature, marker: number | null): Feature[] {
  if (marker === null) return [...list, feature];
  return [...list.slice(0, marker), feature, ...list.slice(marker)];
}
