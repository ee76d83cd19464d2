// Actions of the Mesh tab of the mesh environment. The meshes and their operations live in the
// mesh environment's own store, and its registration runs these actions; until it is registered
// they do nothing. Mesh to Solid is how a mesh becomes a solid feature of the part.
import { environmentById } from '../input';
import type { StoreState } from '../store';
import type { IconName } from './icons';
import { always, call, noChange, type ActionChange, type UserAction } from './types';

/** The mesh operations the environment runs, by the last part of the action id. */
export type MeshActionName =
  | 'import'
  | 'exportStl'
  | 'repair'
  | 'reduce'
  | 'smooth'
  | 'fillHoles'
  | 'flip'
  | 'delete'
  | 'center'
  | 'scale'
  | 'planeCut'
  | 'mirrorCopy'
  | 'sectionToSketch'
  | 'fitPlane'
  | 'fitCylinder'
  | 'cancelFit'
  | 'toSolid';

function runMesh(name: MeshActionName, first?: ActionChange): ActionChange {
  environmentById('mesh')?.actions?.run(name);
  return first ?? noChange;
}

/** Imports a mesh file; from outside the mesh environment it switches there first. */
export function importMesh(s: StoreState): ActionChange {
  return runMesh('import', s.env === 'mesh' ? noChange : { calls: [call('setEnv', 'mesh')] });
}

const mesh = (id: MeshActionName, label: string, icon: IconName): UserAction => ({
  id: `mesh.${id}`,
  label,
  icon,
  undo: 'none',
  enabled: always,
  perform: () => runMesh(id),
});

export const MESH_ACTIONS: readonly UserAction[] = [
  {
    id: 'mesh.import',
    label: 'Import Mesh',
    icon: 'import',
    undo: 'none',
    enabled: always,
    // importing from the File menu shows the mesh environment first
    perform: importMesh,
  },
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
  // the tool card's Cancel of a fit waiting for its click
  mesh('cancelFit', 'Cancel Fit', 'x'),
  {
    id: 'mesh.toSolid',
    label: 'Mesh to Solid',
    icon: 'body',
    makes: 'meshSolid',
    undo: 'commit',
    enabled: always,
    perform: () => runMesh('toSolid'),
  },
  {
    id: 'mesh.finish',
    label: 'Finish Mesh',
    icon: 'exit',
    undo: 'none',
    enabled: always,
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
