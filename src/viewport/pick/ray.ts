// The cursor ray of the 3D view and the small pieces of ray geometry that picking and the drag
// handles are made of: where a ray meets a plane, the point of a line nearest to a ray, a ray's
// point in a sketch plane's own coordinates, and a world point's pixel in the view.
import * as THREE from 'three';

/** The view's host element box in client pixels. */
export interface ViewRect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** A point in pixels from the host element's top-left corner. */
export interface ScreenPoint {
  x: number;
  y: number;
}

const raycaster = new THREE.Raycaster();
const ndc = new THREE.Vector2();

/**
 * The ray from the camera through a client point. The orthographic camera's ray starts at its near
 * plane, which lies behind the camera, so that geometry behind the camera position is hit too.
 */
export function cursorRay(camera: THREE.Camera, rect: ViewRect, clientX: number, clientY: number): THREE.Ray {
  ndc.set(((clientX - rect.left) / rect.width) * 2 - 1, -((clientY - rect.top) / rect.height) * 2 + 1);
  camera.updateMatrixWorld();
  raycaster.setFromCamera(ndc, camera);
  const ray = raycaster.ray.clone();
  if ((camera as THREE.OrthographicCamera).isOrthographicCamera) {
    ray.origin.addScaledVector(ray.direction, (camera as THREE.OrthographicCamera).near);
  }
  return ray;
}

/** Where the ray meets the infinite plane through `point` with `normal`; none when they are (nearly) parallel. */
export function rayPlane(ray: THREE.Ray, point: THREE.Vector3, normal: THREE.Vector3): THREE.Vector3 | null {
  const denom = normal.dot(ray.direction);
  if (Math.abs(denom) < 1e-4) return null;
  const t = point.clone().sub(ray.origin).dot(normal) / denom;
  return ray.origin.clone().addScaledVector(ray.direction, t);
}

/**
 * The parameter along the line through `point` with unit direction `dir` of its point nearest to
 * the ray; 0 when line and ray are within 1e-6 of parallel.
 */
export function rayParam(ray: THREE.Ray, point: THREE.Vector3, dir: THREE.Vector3): number {
  const b = ray.direction.dot(dir);
  const denom = 1 - b * b;
  if (denom < 1e-6) return 0;
  const w = ray.origin.clone().sub(point);
  const d = ray.direction.dot(w);
  const e = dir.dot(w);
  return (e - b * d) / denom;
}

/**
 * The ray's point on a sketch plane in the plane's 2D coordinates, given the inverse of the plane's
 * placement. When the ray runs along the plane its origin is projected onto the plane instead.
 */
export function toPlane(
  ray: THREE.Ray,
  origin: THREE.Vector3,
  normal: THREE.Vector3,
  inversePlacement: THREE.Matrix4,
): THREE.Vector2 {
  const hit =
    rayPlane(ray, origin, normal) ??
    ray.origin.clone().addScaledVector(normal, -ray.origin.clone().sub(origin).dot(normal) / normal.lengthSq());
  hit.applyMatrix4(inversePlacement);
  return new THREE.Vector2(hit.x, hit.y);
}

/** A world point's pixel in the host element (y down). */
export function toScreen(point: THREE.Vector3, camera: THREE.Camera, width: number, height: number): ScreenPoint {
  const p = point.clone().project(camera);
  return { x: ((p.x + 1) / 2) * width, y: ((1 - p.y) / 2) * height };
}

/** Distance in pixels from a point to the stretch a-b. */
export function distToStretch(p: ScreenPoint, a: ScreenPoint, b: ScreenPoint): { dist: number; t: number } {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const len2 = dx * dx + dy * dy;
  const t = len2 > 0 ? Math.min(1, Math.max(0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0;
  return { dist: Math.hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)), t };
}
