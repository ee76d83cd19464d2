// The measure overlay (points and the line between two of them) and the markers of commands
// (coloured points, a dimension arrow with a cone at each end, a rubber-band line), all drawn over
// everything.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { PICK_COLORS } from './colors';
import { disposeOverlay, dots, OVERLAY_ORDER, screenLine } from './lines';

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
export function drawMeasure(group: THREE.Group, points: readonly V3[], pixelRatio: number): void {
  disposeOverlay(group);
  if (points.length === 0) return;
  group.add(dots(points, 9, PICK_COLORS.measure, pixelRatio));
  if (points.length === 2) {
    group.add(
      screenLine([...points[0], ...points[1]], {
        width: 2.5,
        color: PICK_COLORS.measure,
        dashed: true,
        depthTest: false,
      }),
    );
  }
}

/** Cone length and radius of a dimension arrow of a given length. */
export function arrowCone(length: number, worldPerPixel: number): { length: number; radius: number } | null {
  if (length <= 1e-6) return null;
  const l = Math.min(14 * worldPerPixel, length / 3);
  return { length: l, radius: 0.35 * l };
}

function cone(tip: THREE.Vector3, towards: THREE.Vector3, size: { length: number; radius: number }): THREE.Mesh {
  const g = new THREE.ConeGeometry(size.radius, size.length, 12);
  const m = new THREE.MeshBasicMaterial({
    color: PICK_COLORS.work,
    depthTest: false,
    depthWrite: false,
    toneMapped: false,
  });
  const mesh = new THREE.Mesh(g, m);
  // the cone's tip is at +y/2: turn +y to point outwards, away from the other end
  const out = tip.clone().sub(towards).normalize();
  mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), out);
  mesh.position.copy(tip).addScaledVector(out, -size.length / 2);
  mesh.renderOrder = OVERLAY_ORDER;
  return mesh;
}

export function drawMarkers(group: THREE.Group, markers: Markers, worldPerPixel: number, pixelRatio: number): void {
  disposeOverlay(group);
  const points = markers.points ?? [];
  if (points.length) {
    group.add(
      dots(
        points.map((m) => m.point),
        11,
        points.map((m) => m.color),
        pixelRatio,
      ),
    );
  }
  if (markers.arrow) {
    const a = new THREE.Vector3(...markers.arrow.a);
    const b = new THREE.Vector3(...markers.arrow.b);
    group.add(
      screenLine([...markers.arrow.a, ...markers.arrow.b], { width: 2, color: PICK_COLORS.work, depthTest: false }),
    );
    const size = arrowCone(a.distanceTo(b), worldPerPixel);
    if (size) group.add(cone(a, b, size), cone(b, a, size));
  }
  if (markers.band) {
    group.add(
      screenLine([...markers.band.a, ...markers.band.b], {
        width: 2,
        color: PICK_COLORS.select,
        dashed: true,
        depthTest: false,
      }),
    );
  }
}
