// Meshes made from scratch: primitives, lofts through sketches and mirrored copies.
export { primitive, placement, type PrimKind, type PrimParams } from './primitives';
export { loftSections, loftPolygons, sketchSection } from './loft';
export { mirrored } from './mirrored';
export { linearColor } from './rings';
