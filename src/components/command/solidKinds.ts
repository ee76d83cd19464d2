// The kinds whose features make solids a pattern or mirror can copy.
import type { FeatureType } from '../../model/types';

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
