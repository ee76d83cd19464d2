// The ground grid in the XZ plane: minor and major lines (two line objects), centred on a
// multiple of five steps under the orbit target, sized to the view, and the origin's axes. The
// grid is rebuilt only when its key (step, centre, extent, colours) changes.
import * as THREE from 'three';
import { roundUp125 } from './views';

export interface GridFrame {
  /** the grid step of the view, mm */
  step: number;
  /** mm per document unit */
  unitMm: number;
  /** half the extent the view can show, mm */
  half: number;
  /** the orbit target's x and z */
  x: number;
  z: number;
}

export interface GridLayout {
  step: number;
  major: number;
  cx: number;
  cz: number;
  extent: number;
}

/** Where the grid's lines go for a view. */
export function gridLayout(f: GridFrame): GridLayout {
  const step = roundUp125(Math.max(f.step, f.half / 150) / f.unitMm) * f.unitMm;
  const major = 5 * step;
  return {
    step,
    major,
    cx: Math.round(f.x / major) * major,
    cz: Math.round(f.z / major) * major,
    extent: 2 ** Math.ceil(Math.log2(Math.max(f.half, 1e-6))),
  };
}

function lines(points: number[], color: number): THREE.LineSegments {
  const g = new THREE.BufferGeometry();
  g.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
  const m = new THREE.LineBasicMaterial({ color, transparent: true, opacity: 0.7 });
  return new THREE.LineSegments(g, m);
}

/** The minor and major lines of a grid layout, as two line objects. */
export function buildGrid(l: GridLayout, minorColor: number, majorColor: number): THREE.Group {
  const minor: number[] = [];
  const major: number[] = [];
  const n = Math.ceil(l.extent / l.step);
  for (let i = -n; i <= n; i++) {
    const list = i % 5 === 0 ? major : minor;
    const x = l.cx + i * l.step;
    const z = l.cz + i * l.step;
    list.push(x, 0, l.cz - l.extent, x, 0, l.cz + l.extent);
    list.push(l.cx - l.extent, 0, z, l.cx + l.extent, 0, z);
  }
  const group = new THREE.Group();
  group.add(lines(minor, minorColor), lines(major, majorColor));
  group.renderOrder = -1;
  return group;
}

/** The origin's three axes, 60 mm long. */
export function originAxes(): THREE.Group {
  const group = new THREE.Group();
  const axes: [number[], number][] = [
    [[60, 0, 0], 0xff453a],
    [[0, 60, 0], 0x34c759],
    [[0, 0, 60], 0x4fb3ff],
  ];
  for (const [end, color] of axes) {
    const g = new THREE.BufferGeometry();
    g.setAttribute('position', new THREE.Float32BufferAttribute([0, 0, 0, ...end], 3));
    group.add(new THREE.Line(g, new THREE.LineBasicMaterial({ color, transparent: true, opacity: 0.55 })));
  }
  return group;
}

export function disposeTree(obj: THREE.Object3D): void {
  obj.traverse((o) => {
    const withGeo = o as THREE.Object3D & { geometry?: THREE.BufferGeometry; material?: THREE.Material };
    withGeo.geometry?.dispose();
    withGeo.material?.dispose();
  });
}
