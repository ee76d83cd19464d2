// Edit in place shows the part in its own frame while the assembly shows it placed; the camera
// moves by the inverse of the occurrence's placement when the edit starts and by the placement
// when it ends, so the picture does not jump. The 3D view's binding registers `cameraLayer`.
import { setCameraFn } from './hooks';
import { dirToWorld, normalize, toWorld } from './mat4';
import type { M4 } from './types';

interface Vec {
  x: number;
  y: number;
  z: number;
  set(x: number, y: number, z: number): unknown;
}

/** A camera view as the 3D view saves it: the target, the unit direction to the camera, the distance, the up vector. */
export interface CameraPoseLike {
  target: Vec;
  dir: Vec;
  distance: number;
  up: Vec;
}

/** What the move needs of the 3D view: its current view, and a view put at once. */
export interface PoseView<P extends CameraPoseLike> {
  saveView(): P;
  restoreView(pose: P, animate: boolean): void;
}

const xyz = (v: Vec) => [v.x, v.y, v.z];

/** The pose moved by M: camera position and target as points, up by M's turn, normalised. */
export function movedPose<P extends CameraPoseLike>(pose: P, m: M4): P {
  const t = xyz(pose.target);
  const d = xyz(pose.dir);
  const eye = t.map((c, i) => c + d[i] * pose.distance);
  const t2 = toWorld(m, t);
  const eye2 = toWorld(m, eye);
  const offset = eye2.map((c, i) => c - t2[i]);
  const distance = Math.hypot(...offset);
  const dir = normalize(offset);
  const up = normalize(dirToWorld(m, xyz(pose.up)));
  pose.target.set(...t2);
  pose.dir.set(...dir);
  pose.up.set(...up);
  pose.distance = distance || pose.distance;
  return pose;
}

/** Registers the view's camera as the one edit in place moves; gives back its removal. */
export function cameraLayer<P extends CameraPoseLike>(view: PoseView<P>): () => void {
  setCameraFn((m) => view.restoreView(movedPose(view.saveView(), m as M4), false));
  return () => setCameraFn(null);
}
