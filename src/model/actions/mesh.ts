// Actions of the Mesh tab of the mesh environment. The meshes and their operations live in the
// mesh environment's own store, which comes with it; only leaving the environment works without
// it. Mesh to Solid is how a mesh becomes a solid feature of the part.
import type { IconName } from './icons';
import { always, call, pending, type UserAction } from './types';

const mesh = (id: string, label: string, icon: IconName): UserAction =>
  pending({ id: `mesh.${id}`, label, icon, undo: 'none' });

export const MESH_ACTIONS: readonly UserAction[] = [
  mesh('import', 'Import Mesh', 'import'),
  mesh('exportStl', 'Export STL', 'export'),
  mesh('repair', 'Repair', 'repair'),
  mesh('reduce', 'Reduce', 'decimate'),
  mesh('smooth', 'Smooth', 'smoothMesh'),
  mesh('fillHoles', 'Fill Holes', 'fillHoles'),
  mesh('flip', 'Flip Normals', 'flip'),
  mesh('delete', 'Delete', 'trash'),
  mesh('center', 'Align to Origin', 'move'),
  mesh('scale', 'Scale', 'scale'),
  mesh('planeCut', 'Plane Cut', 'split'),
  mesh('mirrorCopy', 'Mirror Copy', 'mirror'),
  mesh('sectionToSketch', 'Section to Sketch', 'sketch'),
  mesh('fitPlane', 'Fit Plane', 'workPlane'),
  mesh('fitCylinder', 'Fit Cylinder', 'axis'),
  pending({ id: 'mesh.toSolid', label: 'Mesh to Solid', icon: 'body', makes: 'meshSolid', undo: 'commit' }),
  {
    id: 'mesh.finish',
    label: 'Finish Mesh',
    icon: 'exit',
    undo: 'none',
    enabled: always,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
