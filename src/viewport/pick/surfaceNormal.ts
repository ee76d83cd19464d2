// The outward normal of a body's surface where a ray met one of its triangles, for faces whose
// picks are found again by the normal where they were clicked (every surface but a plane, whose
// normal is the face's own). The corner normals are the surface's own normals from the service, so
// blending them by where the point lies in the triangle follows a curved surface far better than
// the triangle's flat normal, which stands in only where the corners carry none.
import * as THREE from 'three';
import type { V3 } from '../../model/types';

const corners = [new THREE.Vector3(), new THREE.Vector3(), new THREE.Vector3()];
const cornerNormal = new THREE.Vector3();
const weights = new THREE.Vector3();
const local = new THREE.Vector3();
const inverse = new THREE.Matrix4();
const triangle = new THREE.Triangle();

/** The unit outward normal at a world point on triangle `index` of the mesh; null for a degenerate triangle. */
export function surfaceNormalAt(mesh: THREE.Mesh, index: number, point: THREE.Vector3): V3 | null {
  const geometry = mesh.geometry;
  const position = geometry.getAttribute('position');
  if (!position) return null;
  const ids = [0, 1, 2].map((k) => (geometry.index ? geometry.index.getX(3 * index + k) : 3 * index + k));
  ids.forEach((id, k) => corners[k].fromBufferAttribute(position, id));
  triangle.set(corners[0], corners[1], corners[2]);
  if (triangle.getArea() === 0) return null;
  inverse.copy(mesh.matrixWorld).invert();
  local.copy(point).applyMatrix4(inverse);
  const normals = geometry.getAttribute('normal');
  const n = new THREE.Vector3();
  if (normals && triangle.getBarycoord(local, weights)) {
    ids.forEach((id, k) => n.addScaledVector(cornerNormal.fromBufferAttribute(normals, id), weights.getComponent(k)));
  }
  if (n.lengthSq() < 1e-12) triangle.getNormal(n);
  n.transformDirection(mesh.matrixWorld);
  return [n.x, n.y, n.z];
}
