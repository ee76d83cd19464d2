// The icon of each feature kind, as the browser tree, the timeline, the property panel and the
// 3D view draw it. Most kinds have an icon of their own name; the table says so for every kind,
// so a new kind cannot be added without choosing its icon.
import type { IconName } from './actions';
import { featureLabel, type Feature, type FeatureType } from './types';

export const FEATURE_ICON: Readonly<Record<FeatureType, IconName>> = {
  sketch: 'sketch',
  extrude: 'extrude',
  revolve: 'revolve',
  loft: 'loft',
  fillet: 'fillet',
  chamfer: 'chamfer',
  shell: 'shell',
  hole: 'hole',
  mirror: 'mirror',
  patternRect: 'patternRect',
  patternCirc: 'patternCirc',
  import: 'import',
  workPlane: 'workPlane',
  sweep: 'sweep',
  pipe: 'pipe',
  coil: 'coil',
  rib: 'rib',
  emboss: 'emboss',
  derive: 'derive',
  draft: 'draft',
  thread: 'thread',
  split: 'split',
  combine: 'combine',
  moveBody: 'move',
  thicken: 'thicken',
  deleteFace: 'deleteFace',
  patch: 'fillHoles',
  stitch: 'combine',
  patternSketch: 'patternSketch',
  meshSolid: 'mesh',
  form: 'form',
  sketch3d: 'sketch',
  workAxis: 'axis',
  workPoint: 'workPoint',
  ucs: 'ucs',
  smFace: 'sheet',
  smFlange: 'flange',
  smContour: 'contour',
  smLoft: 'smLoft',
  smCut: 'smCut',
};

/** The icon of one feature: its kind's, but the Hem's for a flange folded flat. */
export function featureIcon(f: Pick<Feature, 'type'> & { hem?: boolean }): IconName {
  return featureLabel(f) === 'Hem' ? 'hem' : FEATURE_ICON[f.type];
}
