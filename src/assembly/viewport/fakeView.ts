// A stand-in for the 3D view in tests of the assembly's view handlers: a parallel view along a
// chosen axis at 10 pixels per mm, centred on the origin, whose picks a test scripts.
import * as THREE from 'three';
import type { Hit, PickWant } from '../../viewport/pick/types';
import type { V3 } from '../types';
import type { AsmView } from './view';

export const PX_PER_MM = 10;
const W = 800;
const H = 600;

export interface FakeView extends AsmView {
  /** what a pick at a client point answers */
  picks: (x: number, y: number, want: PickWant) => Hit | null;
  /** the client point of a world point */
  clientOf(p: readonly number[]): { x: number; y: number };
  /** the world point under a client point at a depth along the view axis */
  worldAt(x: number, y: number, depth: number): V3;
  gizmo: V3 | null;
}

/** A view looking down -Z (from above) or, with `fromBelow`, up +Z; screen X is world X. */
export function fakeView(fromBelow = false): FakeView {
  const sy = fromBelow ? 1 : -1;
  const toScreen = (p: readonly number[]) => ({ x: W / 2 + p[0] * PX_PER_MM, y: H / 2 + sy * p[1] * PX_PER_MM });
  const view: FakeView = {
    host: { getBoundingClientRect: () => ({ left: 0, top: 0, width: W, height: H }) } as HTMLElement,
    scene: new THREE.Scene(),
    controls: { enabled: true },
    picks: () => null,
    gizmo: null,
    pick(x, y, want) {
      return view.picks(x, y, want);
    },
    cubePick: () => null,
    pickGizmo: () => null,
    setGizmo(p) {
      view.gizmo = p;
    },
    gizmoMove: (_h, p0) => p0,
    cursorRay: (x, y) => ({
      origin: [(x - W / 2) / PX_PER_MM, (y - H / 2) / (sy * PX_PER_MM), fromBelow ? -1000 : 1000],
      dir: [0, 0, fromBelow ? 1 : -1],
    }),
    toScreen: (p) => toScreen(p),
    worldPerPixel: () => 1 / PX_PER_MM,
    viewDir: () => [0, 0, fromBelow ? 1 : -1],
    request: () => {},
    clientOf: (p) => toScreen(p),
    worldAt: (x, y, depth) => [(x - W / 2) / PX_PER_MM, (y - H / 2) / (sy * PX_PER_MM), depth],
  };
  return view;
}
