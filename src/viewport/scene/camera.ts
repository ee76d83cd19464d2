// The camera rig of the 3D view: the orthographic and the perspective camera, which of them is
// live, and the tween that flies the live one between views (the target moves straight, the
// direction turns along the shortest arc, distance, zoom and up change linearly).
import * as THREE from 'three';
import { easeOut, FOV, ORTHO_DISTANCE, ORTHO_HEIGHT, orthoZoom, perspectiveDistance, TWEEN_MS } from './views';

export interface CameraPose {
  target: THREE.Vector3;
  /** unit vector from the target to the camera */
  dir: THREE.Vector3;
  distance: number;
  zoom: number;
  up: THREE.Vector3;
}

interface Tween {
  from: CameraPose;
  to: CameraPose;
  start: number;
  turn: THREE.Quaternion;
  opposite: boolean;
}

export class CameraRig {
  readonly ortho = new THREE.OrthographicCamera(-150, 150, 150, -150, -100000, 100000);
  readonly persp = new THREE.PerspectiveCamera(FOV, 1, 0.1, 100000);
  perspective = false;
  private tween: Tween | null = null;
  private aspect = 1;

  /** `target` is shared with the orbit controls, so both turn about the same point. */
  constructor(readonly target = new THREE.Vector3()) {}

  get camera(): THREE.OrthographicCamera | THREE.PerspectiveCamera {
    return this.perspective ? this.persp : this.ortho;
  }

  get animating(): boolean {
    return this.tween !== null;
  }

  /** Follows the view's size. */
  setAspect(aspect: number): void {
    this.aspect = aspect > 0 ? aspect : 1;
    const h = ORTHO_HEIGHT / 2;
    Object.assign(this.ortho, { left: -h * this.aspect, right: h * this.aspect, top: h, bottom: -h });
    this.ortho.updateProjectionMatrix();
    this.persp.aspect = this.aspect;
    this.persp.updateProjectionMatrix();
  }

  pose(): CameraPose {
    const cam = this.camera;
    const offset = cam.position.clone().sub(this.target);
    const distance = offset.length() || 1;
    return {
      target: this.target.clone(),
      dir: offset.divideScalar(distance),
      distance,
      zoom: this.ortho.zoom,
      up: cam.up.clone(),
    };
  }

  /** Puts the live camera at a pose at once. */
  place(p: CameraPose): void {
    this.target.copy(p.target);
    const cam = this.camera;
    cam.up.copy(p.up);
    cam.position.copy(p.dir).multiplyScalar(p.distance).add(p.target);
    cam.lookAt(p.target);
    if (!this.perspective) {
      this.ortho.zoom = p.zoom;
      this.ortho.updateProjectionMatrix();
    }
  }

  /** Flies to a pose in the tween's time, or goes there at once. */
  flyTo(to: CameraPose, animate: boolean, now = performance.now()): void {
    this.tween = null;
    if (!animate) {
      this.place(to);
      return;
    }
    const from = this.pose();
    const dot = from.dir.dot(to.dir);
    this.tween = {
      from,
      to,
      start: now,
      turn: new THREE.Quaternion().setFromUnitVectors(from.dir, to.dir),
      opposite: dot < -0.9999,
    };
  }

  /** Ends a running tween at its end pose. */
  finish(): void {
    if (this.tween) this.place(this.tween.to);
    this.tween = null;
  }

  /** Advances the tween; true when the camera moved. */
  step(now = performance.now()): boolean {
    const t = this.tween;
    if (!t) return false;
    const k = Math.min(1, (now - t.start) / TWEEN_MS);
    const e = easeOut(k);
    const dir = t.opposite
      ? t.from.dir.clone().applyAxisAngle(t.from.up.clone().normalize(), Math.PI * e)
      : t.from.dir.clone().applyQuaternion(new THREE.Quaternion().slerp(t.turn, e));
    const up = t.from.up.clone().lerp(t.to.up, e);
    if (up.lengthSq() < 1e-12) up.copy(t.to.up);
    this.place({
      target: t.from.target.clone().lerp(t.to.target, e),
      dir,
      distance: t.from.distance + (t.to.distance - t.from.distance) * e,
      zoom: t.from.zoom + (t.to.zoom - t.from.zoom) * e,
      up: up.normalize(),
    });
    if (k >= 1) this.tween = null;
    return true;
  }

  /** Switches between the camera types keeping direction, up and the visible height. */
  setPerspective(on: boolean): void {
    if (on === this.perspective) return;
    this.finish();
    const p = this.pose();
    if (on) {
      p.distance = perspectiveDistance(this.ortho.zoom);
    } else {
      p.zoom = orthoZoom(p.distance);
      p.distance = ORTHO_DISTANCE;
    }
    this.perspective = on;
    this.place(p);
  }

  /** The perspective camera's clip planes follow its distance from the target. */
  updateClipPlanes(): void {
    if (!this.perspective) return;
    const d = this.persp.position.distanceTo(this.target);
    this.persp.near = Math.max(0.01, d / 400);
    this.persp.far = 100 * d + 10000;
    this.persp.updateProjectionMatrix();
  }
}
