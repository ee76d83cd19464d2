// Vertex snapping: the corner of an edge (or an extra point) nearest to the cursor on the screen,
// as long as the part does not hide it.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { faceDistance } from './pick';
import type { ScreenPoint } from './ray';
import type { PickBody } from './sources';

export const SNAP_RADIUS_PX = 14;

export interface SnapInput {
  cursor: ScreenPoint;
  project: (p: THREE.Vector3) => ScreenPoint | null;
  /** the ray through a host pixel */
  rayAt: (p: ScreenPoint) => THREE.Ray;
  worldPerPixel: number;
  /** bodies whose faces may hide a point */
  blockers: readonly PickBody[];
  /** bodies whose edge ends are candidates */
  bodies: readonly PickBody[];
}

/** The first and last points of every edge polyline of at least two points. */
export function edgeEnds(edges: readonly Float32Array[], matrix: THREE.Matrix4): THREE.Vector3[] {
  const out: THREE.Vector3[] = [];
  for (const e of edges) {
    const n = Math.floor(e.length / 3);
    if (n < 2) continue;
    out.push(new THREE.Vector3(e[0], e[1], e[2]).applyMatrix4(matrix));
    out.push(new THREE.Vector3(e[n * 3 - 3], e[n * 3 - 2], e[n * 3 - 1]).applyMatrix4(matrix));
  }
  return out;
}

/** Whether a point is in plain sight: no body face on its ray nearer than the point (less a small margin). */
export function inPlainSight(input: SnapInput, point: THREE.Vector3, screen: ScreenPoint): boolean {
  const ray = input.rayAt(screen);
  const face = faceDistance({ ray, bodies: input.blockers });
  if (face === null) return true;
  const along = point.clone().sub(ray.origin).dot(ray.direction);
  return face >= along - Math.max(0.001, 2 * input.worldPerPixel);
}

/** The candidate nearest to the cursor within the radius that the part does not hide. */
export function snapVertexAt(input: SnapInput, extra: readonly V3[], radius = SNAP_RADIUS_PX): V3 | null {
  const points = input.bodies.flatMap((b) => edgeEnds(b.obj.data.edges, b.obj.mesh.matrixWorld));
  for (const p of extra) points.push(new THREE.Vector3(...p));
  const near: { p: THREE.Vector3; s: ScreenPoint; d: number }[] = [];
  for (const p of points) {
    const s = input.project(p);
    if (!s) continue;
    const d = Math.hypot(s.x - input.cursor.x, s.y - input.cursor.y);
    if (d <= radius) near.push({ p, s, d });
  }
  near.sort((a, b) => a.d - b.d);
  for (const c of near) if (inPlainSight(input, c.p, c.s)) return [c.p.x, c.p.y, c.p.z];
  return null;
}
