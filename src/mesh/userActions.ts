// The mesh environment's user actions: the Mesh tab's buttons and the tool card's Cancel of a fit.
// The meshes live in the mesh store: the operations work on the selected mesh and run while one is
// selected; importing needs none and shows the mesh environment first, from the File menu too (or,
// from a document that keeps no meshes, a new mesh document).
// Mesh to Solid is how a mesh becomes a solid feature of the part.
import type { IconName } from '../model/actions';
import { always, call, noChange, type ActionChange, type UserAction } from '../model/actions/types';
import { canEnter } from '../model/input';
import type { StoreState } from '../model/store';
import { meshActions } from './actions';
import { useMesh } from './store';

const follow = (onChange: () => void) => useMesh.subscribe(onChange);

const meshSelected = (): boolean => useMesh.getState().selected !== null;

/** An operation on the selected mesh. */
function mesh(id: string, label: string, icon: IconName, run: () => unknown): UserAction {
  return {
    id: `mesh.${id}`,
    label,
    icon,
    enabled: meshSelected,
    follow,
    perform: () => {
      void run();
      return noChange;
    },
  };
}

/**
 * Imports a mesh file; from outside the mesh environment it switches there first. A document that
 * cannot be shown there keeps no meshes (an assembly): the mesh opens in a mesh document of its
 * own, and the open one stays as it is.
 */
export function importMesh(s: StoreState): ActionChange {
  if (!canEnter('mesh', s)) {
    void meshActions.importFile(true);
    return noChange;
  }
  void meshActions.importFile();
  return s.env === 'mesh' ? noChange : { calls: [call('setEnv', 'mesh')] };
}

const a = meshActions;

export const MESH_ACTIONS: readonly UserAction[] = [
  {
    // the File menu's entry, the same import under the menu's own name
    id: 'file.importMesh',
    label: 'Import Mesh (STL/OBJ/PLY)…',
    icon: 'mesh',
    enabled: always,
    perform: importMesh,
  },
  {
    id: 'mesh.import',
    label: 'Import Mesh',
    icon: 'import',
    // needs no mesh, and enters the mesh environment from anywhere
    enabled: always,
    perform: importMesh,
  },
  mesh('exportStl', 'Export STL', 'export', a.exportStl),
  mesh('repair', 'Repair', 'repair', a.repair),
  mesh('reduce', 'Reduce', 'decimate', a.decimate),
  mesh('smooth', 'Smooth', 'smoothMesh', a.smooth),
  mesh('fillHoles', 'Fill Holes', 'fillHoles', a.fillHoles),
  mesh('flip', 'Flip Normals', 'flip', a.flipNormals),
  mesh('delete', 'Delete', 'trash', a.remove),
  mesh('center', 'Align to Origin', 'move', a.center),
  mesh('scale', 'Scale', 'scale', a.scale),
  mesh('planeCut', 'Plane Cut', 'split', a.planeCut),
  mesh('mirrorCopy', 'Mirror Copy', 'mirror', a.mirrorCopy),
  mesh('sectionToSketch', 'Section to Sketch', 'sketch', a.sectionToSketch),
  mesh('fitPlane', 'Fit Plane', 'workPlane', a.fitPlane),
  mesh('fitCylinder', 'Fit Cylinder', 'axis', a.fitCylinder),
  {
    // the tool card's Cancel of a fit waiting for its click
    ...mesh('cancelFit', 'Cancel Fit', 'x', a.cancelFit),
    enabled: () => useMesh.getState().fit !== null || meshSelected(),
  },
  { ...mesh('toSolid', 'Mesh to Solid', 'body', a.toSolid), makes: 'meshSolid' },
  {
    id: 'mesh.finish',
    label: 'Finish Mesh',
    icon: 'exit',
    enabled: (s) => s.env === 'mesh',
    perform: () => ({ calls: [call('setEnv', 'model')] }),
  },
];
