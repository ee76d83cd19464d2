// Profiles of a sketch: the stored curves, the closed regions with their holes, keeping features
// on the same regions after an edit, picking, and the sampling the editor and the 3D view draw with.
export { sketchGeom, MERGE } from './geom';
export { splitAtCrossings } from './split';
export { computeRegions } from './regions';
export { remapRegions, regionAt, interiorPoint, insideRegion } from './remap';
export { signedArea, pointInPoly, arcPoints, arcMid, ellipsePoints, splinePoints } from '../../model/curves/sampling';
