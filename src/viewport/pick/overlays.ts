// The measure overlay (points and the line between two of them) and the markers of commands
// (coloured points, a dimension arrow with a cone at each end, a rubber-band line), all drawn over
// everything.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { dots } from '../scene/dots';
import { C } from '../scene/palette';
import { disposeOverlay, OVERLAY_ORDER, type LineMaker } from './lines';

export interface Marker {
  point: V3;
  color: number;
}

export interface Markers {
  points?: readonly Marker[];
  /** a dimension arrow from a to b */
  arrow?: { a: V3; b: V3 } | null;
  /** a rubber-band line from a to b */
  band?: { a: V3; b: V3 } | null;
}

/** Measure points as 9-pixel dots; with two points, a dashed line between them. */
export function drawMeasure(group: THREE.Group, points: readonly V3[], line: LineMaker): void {
  disposeOverlay(group);
  if (points.length === 0) return;
  group.add(dots(points.flat(), { color: C.measure, size: 9, depthTest: false }));
  if (points.length === 2) {
    group.add(line([...points[0], ...points[1]], { width: 2.5, color: C.measure, dashed: true, depthTest: false }));
  }
}

/** Cone length and radius of a dimension arrow of a given length; none when it has no length. */
export function arrowCone(length: number, worldPerPixel: number): { length: number; radius: number } | null {
  if (length <= 1e-6) return null;
  const l = Math.min(14 * worldPerPixel, length / 3);
  return { length: l, radius: 0.35 * l };
}

/** A cone with its tip at `tip`, pointing away from `from`. */
function cone(tip: THREE.Vector3, from: THREE.Vector3, size: { length: number; radius: number }): THREE.Mesh {
  const g = new THREE.ConeGeometry(size.radius, size.length, 12);
  const m = new THREE.MeshBasicMaterial({
    color: C.work,
    transparent: true,
    depthTest: false,
    depthWrite: false,
    toneMapped: false,
  });
  const mesh = new THREE.Mesh(g, m);
  // three.js builds the cone along +y with its tip at +length/2
  const out = tip.clone().sub(from).normalize();
  mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), out);
  mesh.position.copy(tip).addScaledVector(out, -size.length / 2);
  mesh.renderOrder = OVERLAY_ORDER;
  return mesh;
}

export function drawMarkers(group: THREE.Group, markers: Markers, worldPerPixel: number, line: LineMaker): void {
  disposeOverlay(group);
  for (const m of markers.points ?? []) group.add(dots(m.point, { color: m.color, size: 11, depthTest: false }));
  if (markers.arrow) {
    const { a, b } = markers.arrow;
    group.add(line([...a, ...b], { width: 2, color: C.work, depthTest: false }));
    const pa = new THREE.Vector3(...a);
    const pb = new THREE.Vector3(...b);
    const size = arrowCone(pa.distanceTo(pb), worldPerPixel);
    if (size) group.add(cone(pa, pb, size), cone(pb, pa, size));
  }
  if (markers.band) {
    const { a, b } = markers.band;
    group.add(line([...a, ...b], { width: 2, color: C.select, dashed: true, depthTest: false }));
  }
}
