// The move gizmo: three axis arrows and three plane squares round a white ball, kept at a constant
// size on the screen; which handle lies under the cursor; and where a drag on a handle moves the
// gizmo's point, rounded to a step.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { HANDLE_COLORS } from './colors';
import { OVERLAY_ORDER } from './lines';
import { distToStretch, rayParam, rayPlane, type ScreenPoint } from './ray';
import { insideQuad, type Project } from './screenPicks';

/** Pixels per gizmo unit on the screen. */
export const GIZMO_PX = 95;

export type GizmoAxis = 'x' | 'y' | 'z';
export type GizmoPlane = 'xy' | 'yz' | 'xz';
export type GizmoHandle = GizmoAxis | GizmoPlane;

export const GIZMO_AXES: readonly { id: GizmoAxis; dir: V3; color: number }[] = [
  { id: 'x', dir: [1, 0, 0], color: 0xff5a5a },
  { id: 'y', dir: [0, 1, 0], color: 0x5ad46a },
  { id: 'z', dir: [0, 0, 1], color: 0x4f8dff },
];

/** Plane squares: their two in-plane axes, normal and colour (that of the normal's axis). */
export const GIZMO_PLANES: readonly { id: GizmoPlane; u: V3; v: V3; normal: V3; color: number }[] = [
  { id: 'xy', u: [1, 0, 0], v: [0, 1, 0], normal: [0, 0, 1], color: 0x4f8dff },
  { id: 'yz', u: [0, 1, 0], v: [0, 0, 1], normal: [1, 0, 0], color: 0xff5a5a },
  { id: 'xz', u: [1, 0, 0], v: [0, 0, 1], normal: [0, 1, 0], color: 0x5ad46a },
];

const SQUARE = [0.2, 0.42] as const;
const AXIS_PICK = [0.12, 1.0] as const;
const AXIS_TOL_PX = 9;
const MIN_AXIS_PX = 10;

const vec = (p: V3) => new THREE.Vector3(p[0], p[1], p[2]);

function material(color: number, opacity = 1): THREE.MeshBasicMaterial {
  return new THREE.MeshBasicMaterial({
    color,
    transparent: true,
    opacity,
    side: THREE.DoubleSide,
    depthTest: false,
    depthWrite: false,
    toneMapped: false,
  });
}

/** A mesh along +y (as three.js builds them) turned to `dir` and centred at `at` along it. */
function along(geometry: THREE.BufferGeometry, dir: V3, at: number, mat: THREE.Material): THREE.Mesh {
  const mesh = new THREE.Mesh(geometry, mat);
  mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), vec(dir));
  mesh.position.copy(vec(dir).multiplyScalar(at));
  mesh.renderOrder = OVERLAY_ORDER + 2;
  return mesh;
}

/** The gizmo in its own units (scale it by GIZMO_PX world pixels), the hot handle highlighted. */
export function makeGizmo(hot: GizmoHandle | null): THREE.Group {
  const g = new THREE.Group();
  for (const a of GIZMO_AXES) {
    const mat = material(a.id === hot ? HANDLE_COLORS.hot : a.color);
    g.add(along(new THREE.CylinderGeometry(0.014, 0.014, 0.72, 12), a.dir, 0.48, mat));
    g.add(along(new THREE.ConeGeometry(0.055, 0.2, 20), a.dir, 0.9, mat));
  }
  for (const p of GIZMO_PLANES) {
    const [s0, s1] = SQUARE;
    const u = vec(p.u);
    const v = vec(p.v);
    const corners = [
      u.clone().multiplyScalar(s0).addScaledVector(v, s0),
      u.clone().multiplyScalar(s1).addScaledVector(v, s0),
      u.clone().multiplyScalar(s1).addScaledVector(v, s1),
      u.clone().multiplyScalar(s0).addScaledVector(v, s1),
    ];
    const geo = new THREE.BufferGeometry().setFromPoints(corners);
    geo.setIndex([0, 1, 2, 0, 2, 3]);
    const mesh = new THREE.Mesh(geo, material(p.id === hot ? HANDLE_COLORS.hot : p.color, p.id === hot ? 0.85 : 0.4));
    mesh.renderOrder = OVERLAY_ORDER + 2;
    g.add(mesh);
  }
  const ball = new THREE.Mesh(new THREE.SphereGeometry(0.045, 16, 12), material(0xffffff));
  ball.renderOrder = OVERLAY_ORDER + 3;
  g.add(ball);
  return g;
}

/**
 * The handle under the cursor: plane squares first (inside their projected quadrilateral), then the
 * nearest axis within 9 pixels of its projected stretch from 0.12 to 1.0; an axis whose stretch is
 * shorter than 10 pixels on the screen (it points at the viewer) cannot be taken.
 */
export function gizmoHandleAt(
  cursor: ScreenPoint,
  project: Project<THREE.Vector3>,
  origin: THREE.Vector3,
  scale: number,
): GizmoHandle | null {
  const at = (dir: THREE.Vector3, t: number) => project(origin.clone().addScaledVector(dir, t * scale));
  for (const p of GIZMO_PLANES) {
    const u = vec(p.u);
    const v = vec(p.v);
    const [s0, s1] = SQUARE;
    const quad = [
      [s0, s0],
      [s1, s0],
      [s1, s1],
      [s0, s1],
    ].map(([a, b]) =>
      project(
        origin
          .clone()
          .addScaledVector(u, a * scale)
          .addScaledVector(v, b * scale),
      ),
    );
    if (quad.every((q) => q) && insideQuad(cursor, quad as ScreenPoint[])) return p.id;
  }
  let best: GizmoHandle | null = null;
  let bestDist = AXIS_TOL_PX;
  for (const a of GIZMO_AXES) {
    const from = at(vec(a.dir), AXIS_PICK[0]);
    const to = at(vec(a.dir), AXIS_PICK[1]);
    if (!from || !to || Math.hypot(to.x - from.x, to.y - from.y) < MIN_AXIS_PX) continue;
    const { dist } = distToStretch(cursor, from, to);
    if (dist <= bestDist) {
      bestDist = dist;
      best = a.id;
    }
  }
  return best;
}

const roundTo = (x: number, step: number) => (step > 0 ? Math.round(x / step) * step : x);
const round4 = (x: number) => Math.round(x * 1e4) / 1e4 + 0;

/**
 * Where a drag on a handle moves the point p0: along an axis by the difference of the ray
 * parameters at the press and now, rounded to the step; in a plane by the difference of the two
 * rays' hits on the plane through p0, each in-plane coordinate rounded to the step (p0 when either
 * ray misses the plane). Coordinates are rounded to 4 decimals.
 */
export function gizmoMoveBy(handle: GizmoHandle, p0: V3, press: THREE.Ray, now: THREE.Ray, step = 1): V3 {
  const origin = vec(p0);
  const axis = GIZMO_AXES.find((a) => a.id === handle);
  const out = origin.clone();
  if (axis) {
    const dir = vec(axis.dir);
    out.addScaledVector(dir, roundTo(rayParam(now, origin, dir) - rayParam(press, origin, dir), step));
  } else {
    const plane = GIZMO_PLANES.find((p) => p.id === handle);
    if (!plane) return [...p0];
    const n = vec(plane.normal);
    const a = rayPlane(press, origin, n);
    const b = rayPlane(now, origin, n);
    if (!a || !b) return [...p0];
    const d = b.sub(a);
    out.addScaledVector(vec(plane.u), roundTo(d.dot(vec(plane.u)), step));
    out.addScaledVector(vec(plane.v), roundTo(d.dot(vec(plane.v)), step));
  }
  return [round4(out.x), round4(out.y), round4(out.z)];
}
