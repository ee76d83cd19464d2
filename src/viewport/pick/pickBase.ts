// The pick base: the bodies of the part as they were before the running command's preview changed
// them. Built like the drawn bodies on the reply's own arrays, with plain materials and fixed world
// matrices, and never drawn.
import * as THREE from 'three';
import type { BodyMesh } from '../../model/report';
import { disposeBodyObj, makeBodyObj, type BodyObj } from '../scene/bodies';

const plain = {
  face: new THREE.MeshBasicMaterial(),
  edge: new THREE.LineBasicMaterial(),
  hidden: new THREE.LineBasicMaterial(),
};

export function makePickBase(meshes: readonly BodyMesh[]): BodyObj[] {
  return meshes.map((m) => {
    const b = makeBodyObj(m, plain);
    for (const o of [b.mesh, b.edges, b.hidden]) o.updateMatrixWorld(true);
    return b;
  });
}

export function disposePickBase(bodies: readonly BodyObj[]): void {
  for (const b of bodies) disposeBodyObj(b);
}
