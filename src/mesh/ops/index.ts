// The mesh processing functions: pure functions from meshes to meshes or values.
export { compact, weld, removeSmallParts, repair } from './weld';
export { bbox, meshStats, signedVolume } from './measure';
export { boundaryLoops, holeCount, fillHoles } from './holes';
export { flip, transform, center } from './move';
export { smooth } from './smooth';
export { planeCut, section } from './cut';
export { simplify2, type P2 } from './simplify2';
export { growRegion, fitPlane, fitCylinder, type PlaneFit, type CylinderFit } from './fit';
export { toStl } from './stl';
export { decimate } from './decimate';
