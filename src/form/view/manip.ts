// The Edit Form manipulator: move arrows, plane squares, turning rings, per-axis scale boxes and a
// uniform scale box, drawn at a constant size on screen and hit-tested and dragged in screen space.
// What it needs of the 3D view is a small interface (`ManipView`), so that its hit tests and drags
// run the same under a test's plain camera.
import * as THREE from 'three';
import type { V3 } from '../../model/types';
import { HANDLE_COLORS } from '../../viewport/pick/colors';
import type { Xf } from './xf';

export type Handle = 'tx' | 'ty' | 'tz' | 'pxy' | 'pyz' | 'pxz' | 'rx' | 'ry' | 'rz' | 'sx' | 'sy' | 'sz' | 's';

export interface ScreenPt {
  x: number;
  y: number;
}

/** The view as the manipulator sees it, in client pixels. */
export interface ManipView {
  /** a world point's client pixel */
  project(p: V3): ScreenPt;
  /** the ray from the camera through a client point (unit direction) */
  ray(x: number, y: number): { origin: V3; dir: V3 };
}

const RING = 0.66;
const SCALE_AT = 0.5;
const PLANES: readonly [Exclude<Handle, never>, number, number][] = [
  ['pxy', 0, 1],
  ['pyz', 1, 2],
  ['pxz', 0, 2],
];

const add = (a: V3, b: V3): V3 => [a[0] + b[0], a[1] + b[1], a[2] + b[2]];
const sub = (a: V3, b: V3): V3 => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
const mul = (a: V3, k: number): V3 => [a[0] * k, a[1] * k, a[2] * k];
const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
const cross = (a: V3, b: V3): V3 => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const roundTo = (x: number, step: number): number => Math.round(x / step) * step;

function segDist(p: ScreenPt, a: ScreenPt, b: ScreenPt): number {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const l2 = dx * dx + dy * dy;
  const t = l2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2)) : 0;
  return Math.hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

function inside(p: ScreenPt, poly: readonly ScreenPt[]): boolean {
  let odd = false;
  for (let i = 0, j = poly.length - 1; i < poly.length; j = i++) {
    const a = poly[i];
    const b = poly[j];
    if (a.y > p.y !== b.y > p.y && p.x < ((b.x - a.x) * (p.y - a.y)) / (b.y - a.y) + a.x) odd = !odd;
  }
  return odd;
}

/** The parameter along the line c + a·t closest to the ray. */
export function lineParam(ray: { origin: V3; dir: V3 }, c: V3, a: V3): number {
  const w = sub(c, ray.origin);
  const b = dot(a, ray.dir);
  const denom = 1 - b * b;
  if (denom < 1e-9) return 0;
  return (b * dot(ray.dir, w) - dot(a, w)) / denom;
}

/** Where the ray meets the plane through c with normal n; null when it misses. */
function rayPlane(ray: { origin: V3; dir: V3 }, c: V3, n: V3): V3 | null {
  const d = dot(ray.dir, n);
  if (Math.abs(d) < 1e-12) return null;
  const t = dot(sub(c, ray.origin), n) / d;
  return t < 0 ? null : add(ray.origin, mul(ray.dir, t));
}

export class Manip {
  /** screen pixels per manipulator unit */
  static readonly PX = 115;
  /** the point it is shown at (null: hidden) and its axes */
  at: V3 | null = null;
  axes: [V3, V3, V3] = [
    [1, 0, 0],
    [0, 1, 0],
    [0, 0, 1],
  ];
  hot: Handle | null = null;
  readonly group = new THREE.Group();
  private readonly parts = new Map<Handle | 'centre', THREE.Mesh[]>();

  constructor(private readonly view: ManipView) {
    this.build();
    this.group.visible = false;
    this.group.renderOrder = 1000;
  }

  /** Shows it at the point with those axes (hides it for null), the handle under the cursor lit. */
  show(at: V3 | null, axes: readonly [V3, V3, V3], hot: Handle | null): void {
    this.at = at;
    this.axes = [axes[0], axes[1], axes[2]];
    this.hot = hot;
    this.group.visible = at !== null;
    if (!at) return;
    this.group.position.set(...at);
    const m = new THREE.Matrix4().makeBasis(
      new THREE.Vector3(...axes[0]),
      new THREE.Vector3(...axes[1]),
      new THREE.Vector3(...axes[2]),
    );
    this.group.quaternion.setFromRotationMatrix(m);
    for (const [handle, meshes] of this.parts) {
      for (const mesh of meshes) {
        const mat = mesh.material as THREE.MeshBasicMaterial;
        const lit = handle === hot;
        mat.color.setHex(lit ? HANDLE_COLORS.hot : (mesh.userData.color as number));
        const base = mesh.userData.opacity as [number, number];
        mat.opacity = lit ? base[1] : base[0];
      }
    }
    this.rescale();
  }

  /** World length of one manipulator unit at the point shown. */
  unit(): number {
    if (!this.at) return 1;
    const a = this.view.project(this.at);
    const ray = this.view.ray(a.x, a.y);
    // a step across the view at the point's depth
    const side = cross(ray.dir, Math.abs(ray.dir[1]) < 0.9 ? [0, 1, 0] : [1, 0, 0]);
    const l = Math.hypot(...side) || 1;
    const b = this.view.project(add(this.at, mul(side, 1 / l)));
    const px = Math.hypot(b.x - a.x, b.y - a.y);
    return px > 1e-9 ? Manip.PX / px : 1;
  }

  /** Keeps the drawn size at 115 px; answers whether it changed (by more than 0.1 %). */
  rescale(): boolean {
    if (!this.at) return false;
    const u = this.unit();
    if (Math.abs(this.group.scale.x - u) <= 0.001 * u) return false;
    this.group.scale.setScalar(u);
    return true;
  }

  private world(local: V3): V3 {
    const u = this.unit();
    const [x, y, z] = this.axes;
    return add(this.at!, mul(add(add(mul(x, local[0]), mul(y, local[1])), mul(z, local[2])), u));
  }

  private along(i: number, t: number): ScreenPt {
    const l: V3 = [0, 0, 0];
    l[i] = t;
    return this.view.project(this.world(l));
  }

  /** The handle under a client point, first match wins. */
  pick(p: ScreenPt): Handle | null {
    if (!this.at) return null;
    const c = this.view.project(this.at);
    if (Math.hypot(p.x - c.x, p.y - c.y) <= 9) return 's';
    for (let i = 0; i < 3; i++) {
      const s = this.along(i, SCALE_AT);
      if (Math.hypot(p.x - s.x, p.y - s.y) <= 8) return (['sx', 'sy', 'sz'] as const)[i];
    }
    for (const [name, i, j] of PLANES) {
      const corner = (a: number, b: number) => {
        const l: V3 = [0, 0, 0];
        l[i] = a;
        l[j] = b;
        return this.view.project(this.world(l));
      };
      if (inside(p, [corner(0.2, 0.2), corner(0.38, 0.2), corner(0.38, 0.38), corner(0.2, 0.38)])) return name;
    }
    let best: Handle | null = null;
    let bestD = 8;
    for (let i = 0; i < 3; i++) {
      const a = this.along(i, 0.15);
      const b = this.along(i, 1.03);
      if (Math.hypot(b.x - a.x, b.y - a.y) < 8) continue;
      const d = segDist(p, a, b);
      if (d <= bestD) [best, bestD] = [(['tx', 'ty', 'tz'] as const)[i], d];
    }
    if (best) return best;
    bestD = 7;
    for (let i = 0; i < 3; i++) {
      const u = (i + 1) % 3;
      const v = (i + 2) % 3;
      const pts: ScreenPt[] = [];
      for (let k = 0; k <= 48; k++) {
        const l: V3 = [0, 0, 0];
        l[u] = RING * Math.cos((2 * Math.PI * k) / 48);
        l[v] = RING * Math.sin((2 * Math.PI * k) / 48);
        pts.push(this.view.project(this.world(l)));
      }
      for (let k = 0; k < 48; k++) {
        const d = segDist(p, pts[k], pts[k + 1]);
        if (d <= bestD) [best, bestD] = [(['rx', 'ry', 'rz'] as const)[i], d];
      }
    }
    return best;
  }

  /** The transform of dragging a handle from the press point to the current one (fine: Shift). */
  drag(handle: Handle, press: ScreenPt, now: ScreenPt, fine: boolean): Xf {
    const c = this.at ?? [0, 0, 0];
    const r0 = this.view.ray(press.x, press.y);
    const r1 = this.view.ray(now.x, now.y);
    const step = fine ? 0.01 : 0.1;
    const axisOf = (h: string): number => 'xyz'.indexOf(h[h.length - 1]);
    if (handle === 'tx' || handle === 'ty' || handle === 'tz') {
      const a = this.axes[axisOf(handle)];
      return { kind: 't', d: mul(a, roundTo(lineParam(r1, c, a) - lineParam(r0, c, a), step)) };
    }
    if (handle === 'pxy' || handle === 'pyz' || handle === 'pxz') {
      const [, i, j] = PLANES.find(([n]) => n === handle)!;
      const n = this.axes[3 - i - j];
      const p0 = rayPlane(r0, c, n);
      const p1 = rayPlane(r1, c, n);
      if (!p0 || !p1) return { kind: 't', d: [0, 0, 0] };
      const d = sub(p1, p0);
      return {
        kind: 't',
        d: add(
          mul(this.axes[i], roundTo(dot(d, this.axes[i]), step)),
          mul(this.axes[j], roundTo(dot(d, this.axes[j]), step)),
        ),
      };
    }
    if (handle === 'rx' || handle === 'ry' || handle === 'rz') {
      const axis = this.axes[axisOf(handle)];
      const toCentre = this.view.ray(this.view.project(c).x, this.view.project(c).y).dir;
      const p0 = rayPlane(r0, c, axis);
      const p1 = rayPlane(r1, c, axis);
      let angle: number;
      if (p0 && p1 && Math.abs(dot(toCentre, axis)) > 0.08) {
        const a = sub(p0, c);
        const b = sub(p1, c);
        angle = Math.atan2(dot(axis, cross(a, b)), dot(a, b));
      } else {
        angle = ((now.x - press.x) / 100) * (Math.PI / 4);
      }
      const deg = roundTo((angle * 180) / Math.PI, fine ? 0.1 : 1);
      return { kind: 'r', axis, angle: (deg * Math.PI) / 180 };
    }
    const kStep = fine ? 0.001 : 0.01;
    if (handle === 's') {
      const s = this.view.project(c);
      const d0 = Math.hypot(press.x - s.x, press.y - s.y);
      const d1 = Math.hypot(now.x - s.x, now.y - s.y);
      const raw = d0 <= 20 ? 1 + (now.x - press.x + (press.y - now.y)) / 150 : d1 / d0;
      const k = roundTo(Math.max(0.01, raw), kStep);
      return { kind: 's', f: [k, k, k] };
    }
    const i = axisOf(handle);
    const t0 = lineParam(r0, c, this.axes[i]);
    const t1 = lineParam(r1, c, this.axes[i]);
    const k = roundTo(Math.max(0.01, Math.abs(t0) < 1e-9 ? 1 : t1 / t0), kStep);
    const f: V3 = [1, 1, 1];
    f[i] = k;
    return { kind: 's', f };
  }

  dispose(): void {
    this.group.removeFromParent();
    this.group.traverse((o) => {
      if (o instanceof THREE.Mesh) {
        o.geometry.dispose();
        (o.material as THREE.Material).dispose();
      }
    });
  }

  private add(
    handle: Handle | 'centre',
    geometry: THREE.BufferGeometry,
    color: number,
    opacity: [number, number],
  ): THREE.Mesh {
    const mat = new THREE.MeshBasicMaterial({
      color,
      transparent: true,
      opacity: opacity[0],
      depthTest: false,
      depthWrite: false,
      side: THREE.DoubleSide,
    });
    mat.toneMapped = false;
    const mesh = new THREE.Mesh(geometry, mat);
    mesh.userData = { color, opacity };
    mesh.renderOrder = 1000;
    this.group.add(mesh);
    const list = this.parts.get(handle) ?? [];
    list.push(mesh);
    this.parts.set(handle, list);
    return mesh;
  }

  private build(): void {
    const Y = new THREE.Vector3(0, 1, 0);
    for (let i = 0; i < 3; i++) {
      const dir = new THREE.Vector3(i === 0 ? 1 : 0, i === 1 ? 1 : 0, i === 2 ? 1 : 0);
      const turn = new THREE.Quaternion().setFromUnitVectors(Y, dir);
      const color = HANDLE_COLORS.axes[i];
      const shaft = this.add(
        (['tx', 'ty', 'tz'] as const)[i],
        new THREE.CylinderGeometry(0.012, 0.012, 0.7, 8),
        color,
        [1, 1],
      );
      shaft.quaternion.copy(turn);
      shaft.position.copy(dir.clone().multiplyScalar(0.5));
      const cone = this.add((['tx', 'ty', 'tz'] as const)[i], new THREE.ConeGeometry(0.05, 0.18, 16), color, [1, 1]);
      cone.quaternion.copy(turn);
      cone.position.copy(dir.clone().multiplyScalar(0.94));
      const box = this.add((['sx', 'sy', 'sz'] as const)[i], new THREE.BoxGeometry(0.07, 0.07, 0.07), color, [1, 1]);
      box.position.copy(dir.clone().multiplyScalar(SCALE_AT));
      const ring = this.add(
        (['rx', 'ry', 'rz'] as const)[i],
        new THREE.TorusGeometry(RING, 0.008, 6, 64),
        color,
        [0.55, 0.95],
      );
      // a torus lies in its XY plane: turn its normal (Z) onto the axis
      ring.quaternion.setFromUnitVectors(new THREE.Vector3(0, 0, 1), dir);
    }
    for (const [name, i, j] of PLANES) {
      const square = this.add(name, new THREE.PlaneGeometry(0.18, 0.18), HANDLE_COLORS.axes[3 - i - j], [0.35, 0.85]);
      const u = new THREE.Vector3().setComponent(i, 1);
      const v = new THREE.Vector3().setComponent(j, 1);
      square.quaternion.setFromRotationMatrix(new THREE.Matrix4().makeBasis(u, v, u.clone().cross(v)));
      square.position.copy(u.multiplyScalar(0.29).add(v.multiplyScalar(0.29)));
    }
    this.add('s', new THREE.BoxGeometry(0.09, 0.09, 0.09), 0xffffff, [1, 1]);
  }
}
