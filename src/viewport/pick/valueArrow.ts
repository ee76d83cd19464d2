// The value arrow: a drag handle along a direction (a distance being dragged), kept at a constant
// size on the screen, and whether the cursor grabs it.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { HANDLE_COLORS } from './colors';
import { OVERLAY_ORDER } from './lines';
import { distToStretch, type ScreenPoint } from './ray';
import type { Project } from './screenPicks';

/** Pixels per arrow unit on the screen. */
export const ARROW_PX = 130;

const FOOT_TOL_PX = 16;
const STRETCH_TOL_PX = 14;
const MIN_STRETCH_PX = 10;
const PICK_LENGTH = 0.95;

/** The arrow along +y in its own units, its foot at the origin. */
export function makeValueArrow(hot: boolean): THREE.Group {
  const mat = new THREE.MeshBasicMaterial({
    color: hot ? HANDLE_COLORS.hot : HANDLE_COLORS.arrow,
    // in the transparent pass, drawn by their order after everything else
    transparent: true,
    depthTest: false,
    depthWrite: false,
    toneMapped: false,
  });
  const shaft = new THREE.Mesh(new THREE.CylinderGeometry(0.03, 0.03, 0.66, 12), mat);
  shaft.position.y = 0.33;
  const cone = new THREE.Mesh(new THREE.ConeGeometry(0.1, 0.3, 20), mat);
  cone.position.y = 0.8;
  const ball = new THREE.Mesh(new THREE.SphereGeometry(0.07, 16, 12), mat);
  const g = new THREE.Group();
  for (const m of [shaft, cone, ball]) {
    m.renderOrder = OVERLAY_ORDER + 2;
    g.add(m);
  }
  return g;
}

/** Turns the arrow group to point along `dir`. */
export function pointArrow(group: THREE.Object3D, position: V3, dir: V3): void {
  group.position.set(...position);
  const d = new THREE.Vector3(...dir);
  if (d.lengthSq() > 0) group.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), d.normalize());
}

/**
 * Whether the cursor grabs the arrow: within 14 pixels of its projected stretch from the foot to
 * 0.95 of its length, or, when that stretch is shorter than 10 pixels (it points at the viewer),
 * within 16 pixels of the foot.
 */
export function arrowGrabbed(
  cursor: ScreenPoint,
  project: Project<THREE.Vector3>,
  foot: THREE.Vector3,
  dir: THREE.Vector3,
  scale: number,
): boolean {
  const a = project(foot);
  const b = project(foot.clone().addScaledVector(dir.clone().normalize(), PICK_LENGTH * scale));
  if (!a || !b) return false;
  if (Math.hypot(b.x - a.x, b.y - a.y) < MIN_STRETCH_PX)
    return Math.hypot(cursor.x - a.x, cursor.y - a.y) <= FOOT_TOL_PX;
  return distToStretch(cursor, a, b).dist <= STRETCH_TOL_PX;
}
