// The grid on a sketch plane (the open sketch's, or a plane being chosen for a new sketch): its
// lines in the plane's own frame, centred on five steps round the orbit target, drawn before
// everything and without depth so the model stays over it.
import * as THREE from 'three';
import type { PlaneDef } from '../../model/types';
import type { SceneTheme } from './palette';
import { planeMatrix } from './sketches';

export interface SketchGridLayout {
  step: number;
  /** centre in the plane's x and y */
  cx: number;
  cy: number;
  /** half-extent of the lines */
  extent: number;
}

/** Where a sketch grid goes: step, centre snapped to 5 steps round the target in the plane, extent 2^ceil(log2(1.6 V)). */
export function sketchGridLayout(
  plane: PlaneDef,
  target: THREE.Vector3,
  step: number,
  viewSize: number,
): SketchGridLayout {
  const inv = planeMatrix(plane).invert();
  const local = target.clone().applyMatrix4(inv);
  const major = 5 * step;
  return {
    step,
    cx: Math.round(local.x / major) * major,
    cy: Math.round(local.y / major) * major,
    extent: 2 ** Math.ceil(Math.log2(Math.max(1.6 * viewSize, 1e-6))),
  };
}

/** The planes the same to 4 decimals. */
export function samePlane(a: PlaneDef | null, b: PlaneDef | null): boolean {
  if (!a || !b) return a === b;
  const r = (x: number) => Math.round(x * 1e4);
  const flat = (p: PlaneDef) => [...p.origin, ...p.xDir, ...p.normal].map(r);
  const fa = flat(a);
  const fb = flat(b);
  return fa.every((x, i) => x === fb[i]);
}

/** Minor and major colours of a sketch grid: the user's grid colours when set, else the theme's. */
export function sketchGridColors(
  theme: SceneTheme,
  user: { grid: number; gridMajor: number } | null,
): [number, number] {
  if (user) return [user.grid, user.gridMajor];
  return theme === 'light' ? [0xdfe1e6, 0xc3c6ce] : [0x222228, 0x34343b];
}

function lines(points: number[], color: number): THREE.LineSegments {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
  const m = new THREE.LineBasicMaterial({ color, depthTest: false, depthWrite: false, toneMapped: false });
  const l = new THREE.LineSegments(g, m);
  l.renderOrder = -2;
  return l;
}

/** The grid's lines on the plane, as two line objects placed by the plane. */
export function buildSketchGrid(plane: PlaneDef, l: SketchGridLayout, colors: [number, number]): THREE.Group {
  const minor: number[] = [];
  const major: number[] = [];
  const n = Math.min(2000, Math.ceil(l.extent / l.step));
  for (let i = -n; i <= n; i++) {
    const list = i % 5 === 0 ? major : minor;
    const x = l.cx + i * l.step;
    const y = l.cy + i * l.step;
    list.push(x, l.cy - l.extent, 0, x, l.cy + l.extent, 0);
    list.push(l.cx - l.extent, y, 0, l.cx + l.extent, y, 0);
  }
  const group = new THREE.Group();
  group.add(lines(minor, colors[0]), lines(major, colors[1]));
  group.matrixAutoUpdate = false;
  group.matrix.copy(planeMatrix(plane));
  return group;
}
