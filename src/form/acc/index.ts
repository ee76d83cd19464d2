// The form preview: the cage's smooth surface as the service will build it, patch for patch, and
// its triangle mesh for the view.
export { cagePatches, subdivideOnce, type CageData, type Patches } from './patches';
export { smoothSeams, tessellate, type SurfaceMesh } from './tessellate';
