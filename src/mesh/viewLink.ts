// The mesh store in the 3D view: the visible meshes drawn with the selected one glowing, and a
// click in the mesh environment selecting the mesh under the cursor or finishing a fit.
import { useStore } from '../model/store';
import type { Scene } from '../viewport/Scene';
import { fitAt } from './actions';
import { useMesh, type MeshState } from './store';

function draw(scene: Scene, s: MeshState): void {
  scene.setMeshes(
    s.meshes.map((m) => ({
      id: m.id,
      positions: m.mesh.positions,
      indices: m.mesh.indices,
      colors: m.mesh.colors,
      visible: m.visible,
    })),
    s.selected,
  );
}

/** Keeps the scene's meshes in step with the store; gives back the unsubscription. */
export function followMeshes(scene: Scene): () => void {
  draw(scene, useMesh.getState());
  return useMesh.subscribe((s, prev) => {
    if (s.meshes !== prev.meshes || s.selected !== prev.selected) draw(scene, s);
  });
}

/** A click in the mesh environment: answers whether the mesh store took it. */
export function meshClick(scene: Scene, at: { x: number; y: number }): boolean {
  if (useStore.getState().env !== 'mesh') return false;
  const hit = scene.pickMesh(at.x, at.y);
  const { fit } = useMesh.getState();
  if (fit) {
    if (hit) fitAt(hit.id, hit.triangle);
    else useStore.getState().toast('Pick a triangle on the scan', 'error');
    return true;
  }
  if (!hit) return false;
  useMesh.getState().select(hit.id);
  return true;
}
