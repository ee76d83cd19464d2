// The form preview: the cage's smooth surface as the service will build it, patch for patch, and
// its triangle mesh for the view, whole or kept up to date across edits.
export { CageSurface, cagePatches, subdivideOnce, type CageData, type Patches } from './patches';
export { SurfacePreview, type PreviewUpdate, type Resolution } from './preview';
export { SeamIndex, smoothSeams } from './seams';
export { tessellate, type SurfaceMesh } from './tessellate';
