// What the assembly's view handlers ask of the 3D view, and the view they work in: the live scene
// that the view's binding handed to the assembly's scene layer. The handlers name only these
// members, so that a small stand-in serves them in tests.
import * as THREE from 'three';
import type { Hit, PickWant } from '../../viewport/pick/types';
import type { GizmoHandle } from '../../viewport/pick/gizmo';
import type { V3 } from '../types';

export type { GizmoHandle };

export interface ScreenPt {
  x: number;
  y: number;
}

export interface AsmView {
  /** the view's host element: client pixels minus its corner are the view's own */
  readonly host: HTMLElement;
  /** the three.js scene the overlay groups are added to */
  readonly scene: THREE.Scene;
  readonly controls: { enabled: boolean };
  /** the view's camera, when it has one: screen positions of many points are then computed at once */
  readonly camera?: THREE.Camera;
  pick(clientX: number, clientY: number, want: PickWant): Hit | null;
  /** the view cube's direction under a client point, or null */
  cubePick(clientX: number, clientY: number): unknown;
  pickGizmo(clientX: number, clientY: number): GizmoHandle | null;
  setGizmo(position: V3 | null, hot?: GizmoHandle | null): void;
  /** where a drag on a gizmo handle from the press to now (client pixels) moves `p0`, in steps */
  gizmoMove(handle: GizmoHandle, p0: V3, press: ScreenPt, now: ScreenPt, step?: number): V3;
  cursorRay(clientX: number, clientY: number): { origin: V3; dir: V3 };
  /** a world point in the view's own pixels */
  toScreen(point: V3): ScreenPt;
  worldPerPixel(): number;
  /** the unit direction the camera looks along */
  viewDir(): V3;
  request(): void;
}

let live: AsmView | null = null;

/** The view the assembly works in now, or null when none is mounted. */
export function activeView(): AsmView | null {
  return live;
}

/** Makes a view the one the assembly works in (null: none); gives back its removal. */
export function setActiveView(view: AsmView | null): () => void {
  live = view;
  return () => {
    if (live === view) live = null;
  };
}

/** The corner of the view's element in client pixels. */
export function corner(view: AsmView): ScreenPt {
  const r = view.host.getBoundingClientRect();
  return { x: r.left, y: r.top };
}

/**
 * A world point's position in the view's own pixels, for many points in a row: the camera and the
 * element's size are read once (a view without a camera answers point by point).
 */
export function projector(view: AsmView): (p: readonly number[]) => ScreenPt {
  const cam = view.camera;
  if (!cam) return (p) => view.toScreen([p[0], p[1], p[2]]);
  cam.updateMatrixWorld();
  const { width, height } = view.host.getBoundingClientRect();
  const v = new THREE.Vector3();
  return (p) => {
    v.set(p[0], p[1], p[2]).project(cam);
    return { x: ((v.x + 1) / 2) * width, y: ((1 - v.y) / 2) * height };
  };
}

/** Whether every corner of the box [x0, y0, z0, x1, y1, z1] lies inside the view's element. */
export function showsWhole(view: AsmView, box: readonly number[]): boolean {
  const at = projector(view);
  const { width, height } = view.host.getBoundingClientRect();
  for (const x of [box[0]!, box[3]!])
    for (const y of [box[1]!, box[4]!])
      for (const z of [box[2]!, box[5]!]) {
        const p = at([x, y, z]);
        if (!(p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height)) return false;
      }
  return true;
}
