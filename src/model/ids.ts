// Identifiers and default names of workbench records. An id is a prefix, the current time in
// milliseconds and a counter shared by every prefix, both in base 36, so two ids made in the same
// millisecond still differ. A new feature's name is its kind's label without white space and the
// first number that no feature of the list already bears as a name.
import { FEATURE_LABEL, featureLabel, type Feature, type FeatureType } from './types';

let counter = 0;

/** A new identifier: prefix + time in ms (base 36) + running counter (base 36). */
export function newId(prefix = 'f'): string {
  return prefix + Date.now().toString(36) + (counter++).toString(36);
}

/**
 * The next free name for a feature of `kind` in `features`: Extrusion1, 3DSketch1,
 * Thicken/Offset1... The caller chooses the list (a new command names over the active features).
 */
export function nextName(features: readonly Feature[], kind: FeatureType, label: string = FEATURE_LABEL[kind]): string {
  const stem = label.replace(/\s/g, '');
  // a kind's own label counts every feature of the kind; another (a Hem) counts its own
  const own = label === FEATURE_LABEL[kind];
  let n = features.filter((f) => f.type === kind && (own || featureLabel(f) === label)).length + 1;
  const taken = new Set(features.map((f) => f.name));
  while (taken.has(stem + n)) n++;
  return stem + n;
}
