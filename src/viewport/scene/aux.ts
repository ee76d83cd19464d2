// The camera of an extra fixed view (top, front, right beside the main view): orthographic, along a
// fixed direction with a fixed up vector, framed on the bodies' box.
import * as THREE from 'three';
import type { Vec3 } from './views';

/** An orthographic camera looking along `dir` (from the camera towards the box, reversed) at the box. */
export function auxCamera(box: THREE.Box3, dir: Vec3, up: Vec3, aspect: number): THREE.OrthographicCamera {
  const b = box.isEmpty() ? new THREE.Box3(new THREE.Vector3(-50, -50, -50), new THREE.Vector3(50, 50, 50)) : box;
  const c = b.getCenter(new THREE.Vector3());
  const diagonal = b.getSize(new THREE.Vector3()).length();
  const distance = 2 * diagonal + 100;
  const cam = new THREE.OrthographicCamera();
  cam.position.copy(c).addScaledVector(new THREE.Vector3(...dir).normalize(), distance);
  cam.up.set(...up);
  cam.lookAt(c);
  cam.updateMatrixWorld();
  const inv = cam.matrixWorldInverse;
  let halfW = 0;
  let halfH = 0;
  const centre = c.clone().applyMatrix4(inv);
  for (let i = 0; i < 8; i++) {
    const p = new THREE.Vector3(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
    p.applyMatrix4(inv).sub(centre);
    halfW = Math.max(halfW, Math.abs(p.x));
    halfH = Math.max(halfH, Math.abs(p.y));
  }
  const a = aspect > 0 ? aspect : 1;
  const h = 1.25 * Math.max(halfH, halfW / a, 1);
  cam.left = -h * a;
  cam.right = h * a;
  cam.top = h;
  cam.bottom = -h;
  cam.near = 0.1;
  cam.far = 2 * distance + 1000;
  cam.updateProjectionMatrix();
  return cam;
}
