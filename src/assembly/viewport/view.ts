// What the assembly's view handlers ask of the 3D view, and the view they work in: the live scene
// that the view's binding handed to the assembly's scene layer. The handlers name only these
// members, so that a small stand-in serves them in tests.
import type * as THREE from 'three';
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
