// What may take the 3D view's frames from its own drawing while it is open: the render studio,
// which an environment's scene layer hands the view. The view tells it of every change that alters
// the picture (its bodies and their appearances, its size, its camera), lets it draw each frame
// while it is open and keeps the frame loop running while its picture refines. The view names no
// environment: whatever takes its frames signs this.
import type * as THREE from 'three';

export interface FrameTaker {
  /** whether it has the view's frames now */
  readonly open: boolean;
  /** whether its picture still refines, which keeps the frame loop running */
  readonly refining: boolean;
  /** the view's body meshes and the appearance id of each by body index (absent ones wear the default) */
  setBodies(meshes: readonly THREE.Mesh[], looks: ReadonlyMap<number, string>): void;
  /** the view changed size */
  resized(): void;
  /** the camera moved or is another one now */
  cameraChanged(): void;
  /** draws the view's frame through `camera`; answers whether the picture still refines */
  frame(camera: THREE.Camera): boolean;
  /** draws the picture as it stands, for reading the canvas at once */
  still(camera: THREE.Camera): void;
}
