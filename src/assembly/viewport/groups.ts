// The assembly's groups in a view's scene: made once per scene under their names, emptied with
// their geometries and materials released.
import * as THREE from 'three';
import type { AsmView } from './view';

/** The named group of a view's scene, made when missing. */
export function groupOf(view: AsmView, name: string): THREE.Group {
  let g = view.scene.getObjectByName(name) as THREE.Group | undefined;
  if (!g) {
    g = new THREE.Group();
    g.name = name;
    view.scene.add(g);
  }
  return g;
}

/** Releases the geometries and materials of a group's children and empties it. */
export function clearGroup(g: THREE.Object3D): void {
  g.traverse((o) => {
    if (o === g) return;
    const obj = o as THREE.Mesh;
    obj.geometry?.dispose();
    const m = obj.material as THREE.Material | THREE.Material[] | undefined;
    if (m) (Array.isArray(m) ? m : [m]).forEach((x) => x.dispose());
  });
  g.clear();
}
