// The view's cameras and how the user moves them: the camera rig, the orbit controls with the mouse
// buttons mapped per press, and the named, plane, framed, turned and zoomed views. Every change
// of the camera is reported through `changed`.
import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import type { PlaneDef } from '../../model/types';
import { CameraRig, type CameraPose } from '../scene/camera';
import {
  customUp,
  fitCamera,
  fitSize,
  NAMED_VIEWS,
  ORTHO_DISTANCE,
  rectFitsView,
  worldPerPixel,
  type Vec3,
} from '../scene/views';

/** What the left button does without a modifier (null: it picks). */
export type NavMode = 'pan' | 'zoom' | 'orbit' | null;

/** A rectangle of a plane in the plane's own coordinates (along its x direction and its y). */
export interface PlaneRect {
  lo: readonly [number, number];
  hi: readonly [number, number];
}

/** No action for a mouse button (the controls ignore values they do not know). */
const NO_ACTION = -1 as THREE.MOUSE;

/** The 100 mm cube round the origin, framed when nothing is drawn. */
export const startBox = (): THREE.Box3 =>
  new THREE.Box3(new THREE.Vector3(-50, -50, -50), new THREE.Vector3(50, 50, 50));

export class Navigation {
  readonly rig = new CameraRig();
  readonly controls: OrbitControls;
  navMode: NavMode = null;
  private orbitRight = true;
  private readonly unlisten: (() => void)[] = [];

  constructor(
    private readonly host: HTMLElement,
    canvas: HTMLElement,
    private readonly changed: () => void,
  ) {
    this.controls = new OrbitControls(this.rig.camera, canvas);
    this.controls.target = this.rig.target;
    this.controls.enableDamping = false;
    this.controls.zoomToCursor = true;
    this.controls.rotateSpeed = 0.8;
    this.controls.screenSpacePanning = true;
    this.controls.addEventListener('change', () => this.changed());
    const press = (e: PointerEvent) => this.mapButtons(e);
    // the right button turns the view: the browser's menu stays away
    const menu = (e: Event) => e.preventDefault();
    host.addEventListener('pointerdown', press, { capture: true });
    host.addEventListener('contextmenu', menu);
    this.unlisten.push(
      () => host.removeEventListener('pointerdown', press, { capture: true }),
      () => host.removeEventListener('contextmenu', menu),
    );
  }

  dispose(): void {
    for (const off of this.unlisten) off();
    this.controls.dispose();
  }

  /** Switches between the perspective and the orthographic camera. */
  setPerspective(on: boolean): void {
    this.rig.setPerspective(on);
    this.controls.object = this.rig.camera;
  }

  /** The wheel's zoom speed (negative turns it round) and whether the right button orbits. */
  setButtons(zoomSpeed: number, orbitRight: boolean): void {
    this.controls.zoomSpeed = zoomSpeed;
    this.orbitRight = orbitRight;
  }

  /** Turns to a named view ("iso", "front", ... or "custom" along `dir`) about the current target. */
  setView(name: string, animate: boolean, dir?: Vec3): void {
    const named = NAMED_VIEWS[name === 'home' ? 'iso' : name];
    const view: readonly [Vec3, Vec3] | null = named ?? (name === 'custom' && dir ? [dir, customUp(dir)] : null);
    if (!view) return;
    this.rig.finish();
    const from = this.rig.pose();
    this.rig.flyTo(
      {
        target: from.target,
        dir: new THREE.Vector3(...view[0]).normalize(),
        distance: this.rig.perspective ? from.distance : ORTHO_DISTANCE,
        zoom: from.zoom,
        up: new THREE.Vector3(...view[1]),
      },
      animate,
    );
    this.changed();
  }

  /**
   * Looks straight at a plane (a sketch's), its x direction to the right; the target moves onto
   * the plane, to `centre` when given.
   */
  setPlaneView(plane: PlaneDef, centre: Vec3 | null, animate: boolean, extent?: PlaneRect): void {
    this.rig.finish();
    const from = this.rig.pose();
    const normal = new THREE.Vector3(...plane.normal).normalize();
    const origin = new THREE.Vector3(...plane.origin);
    let target = centre
      ? new THREE.Vector3(...centre)
      : from.target.clone().sub(normal.clone().multiplyScalar(from.target.clone().sub(origin).dot(normal)));
    const up = new THREE.Vector3().crossVectors(normal, new THREE.Vector3(...plane.xDir)).normalize();
    let distance = this.rig.perspective ? from.distance : ORTHO_DISTANCE;
    let zoom = from.zoom;
    if (extent) {
      // a sketch larger than the view, or beside it, is framed; one that shows keeps the zoom
      const xDir = new THREE.Vector3(...plane.xDir).normalize();
      const at = target.clone().sub(origin);
      const u0 = at.dot(xDir);
      const v0 = at.dot(up);
      const wpp = worldPerPixel(this.rig.perspective, distance, zoom, this.host.clientHeight);
      const lo = [extent.lo[0] - u0, extent.lo[1] - v0] as const;
      const hi = [extent.hi[0] - u0, extent.hi[1] - v0] as const;
      if (!rectFitsView(lo, hi, this.host.clientWidth, this.host.clientHeight, wpp)) {
        const mid = [(extent.lo[0] + extent.hi[0]) / 2, (extent.lo[1] + extent.hi[1]) / 2];
        target = origin.clone().add(xDir.multiplyScalar(mid[0])).add(up.clone().multiplyScalar(mid[1]));
        const size = Math.hypot(extent.hi[0] - extent.lo[0], extent.hi[1] - extent.lo[1]) || 100;
        ({ distance, zoom } = fitCamera(size, this.rig.perspective, zoom));
      }
    }
    this.rig.flyTo(
      {
        target,
        dir: normal,
        distance,
        zoom,
        up: up.lengthSq() > 0 ? up : new THREE.Vector3(0, 1, 0),
      },
      animate,
    );
    this.changed();
  }

  /** Frames a box: its centre becomes the target and its diagonal fills the view. */
  fitBox(box: THREE.Box3): void {
    this.rig.finish();
    const p = this.rig.pose();
    const size = box.isEmpty() ? 100 : fitSize(box.min.toArray(), box.max.toArray());
    const { distance, zoom } = fitCamera(size, this.rig.perspective, p.zoom);
    this.rig.place({
      ...p,
      target: box.isEmpty() ? new THREE.Vector3() : box.getCenter(new THREE.Vector3()),
      distance,
      zoom,
    });
    this.changed();
  }

  /** Turns the view by screen pixels: about world Y, then about the camera's right axis unless that looks straight down. */
  orbitBy(dx: number, dy: number): void {
    this.rig.finish();
    const p = this.rig.pose();
    const dir = p.dir.clone().applyAxisAngle(new THREE.Vector3(0, 1, 0), -0.008 * dx);
    const right = new THREE.Vector3().crossVectors(new THREE.Vector3(0, 1, 0), dir);
    if (right.lengthSq() > 1e-12) {
      const turned = dir.clone().applyAxisAngle(right.normalize(), -0.008 * dy);
      if (Math.abs(turned.y) < 0.995) dir.copy(turned);
    }
    this.rig.place({ ...p, dir: dir.normalize(), up: new THREE.Vector3(0, 1, 0) });
    this.changed();
  }

  /** Zooms by a factor: the perspective camera moves to 1/f of its distance, the orthographic one scales. */
  zoomBy(f: number): void {
    this.rig.finish();
    const p = this.rig.pose();
    if (this.rig.perspective) p.distance /= f;
    else p.zoom *= f;
    this.rig.place(p);
    this.changed();
  }

  restoreView(pose: CameraPose, animate: boolean): void {
    this.rig.flyTo(pose, animate);
    this.changed();
  }

  /** World millimetres per CSS pixel at the target. */
  worldPerPixel(): number {
    const p = this.rig.pose();
    return worldPerPixel(this.rig.perspective, p.distance, p.zoom, this.host.clientHeight);
  }

  /** World length of a pixel at a point's depth (at the target for the orthographic camera). */
  worldPerPixelAt(at?: THREE.Vector3): number {
    if (!at || !this.rig.perspective) return this.worldPerPixel();
    const cam = this.rig.persp;
    const depth = at.clone().sub(cam.position).dot(cam.getWorldDirection(new THREE.Vector3()));
    return worldPerPixel(true, Math.max(depth, 1e-6), 1, this.host.clientHeight);
  }

  /** The world axis (0 X, 1 Y, 2 Z) the camera looks along most directly. */
  viewAxis(): 0 | 1 | 2 {
    const d = this.rig.pose().dir;
    const a = [Math.abs(d.x), Math.abs(d.y), Math.abs(d.z)];
    return a[0] >= a[1] && a[0] >= a[2] ? 0 : a[1] >= a[2] ? 1 : 2;
  }

  /** Decides what each mouse button does for this press, before the controls see it. */
  private mapButtons(e: PointerEvent): void {
    const nav = { pan: THREE.MOUSE.PAN, zoom: THREE.MOUSE.DOLLY, orbit: THREE.MOUSE.ROTATE };
    const left = e.altKey
      ? e.shiftKey
        ? THREE.MOUSE.PAN
        : THREE.MOUSE.ROTATE
      : this.navMode
        ? nav[this.navMode]
        : NO_ACTION;
    const middle = e.shiftKey ? THREE.MOUSE.ROTATE : THREE.MOUSE.PAN;
    const right = e.shiftKey ? THREE.MOUSE.PAN : this.orbitRight ? THREE.MOUSE.ROTATE : NO_ACTION;
    this.controls.mouseButtons = { LEFT: left, MIDDLE: middle, RIGHT: right };
  }
}
