// The camera the tracer traces through: an orthographic view is traced through a copy that frames
// the same picture with its near and far planes round the studio, and a perspective one as it is.
// The reason is checked the way the tracer computes it, in single precision: a floor hit near the
// part, reached from the view's own near plane, lands below the floor by more than the tracer
// lifts it off (so the floor shadows itself), and reached through the traced camera it never does.
import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { studioFloorGeometry } from './studioFloor';
import { studioLayout } from './studioLayout';
import { TraceCamera } from './traceCamera';

/** The 3D view's orthographic camera: its near plane far behind the eye, as the view keeps it. */
function viewCamera(): THREE.OrthographicCamera {
  const c = new THREE.OrthographicCamera(-48, 48, 30, -30, -100000, 100000);
  c.position.set(200, 160, 240).normalize().multiplyScalar(1000);
  c.lookAt(0, 4, 0);
  c.updateMatrixWorld();
  return c;
}

/** The studio round a 40 × 8 × 20 box standing on y = 0, and the sphere round its contents. */
const layout = studioLayout({ min: [-20, 0, -10], max: [20, 8, 10] });
const bounds = new THREE.Sphere(new THREE.Vector3(...layout.center), layout.floor.radius * 1.1);

/** Where the ray through the NDC point starts, as the tracer finds it: on the near plane. */
const rayOrigin = (camera: THREE.Camera, x: number, y: number) => new THREE.Vector3(x, y, -1).unproject(camera);

describe('the traced camera', () => {
  it('traces a perspective camera as it is', () => {
    const persp = new THREE.PerspectiveCamera();
    expect(new TraceCamera().follow(persp, bounds)).toBe(persp);
  });

  it('frames the orthographic view’s picture, starting its rays at the studio’s edge', () => {
    const view = viewCamera();
    const traced = new TraceCamera().follow(view, bounds) as THREE.OrthographicCamera;
    expect(traced).not.toBe(view);
    for (const p of [new THREE.Vector3(20, 8, 10), new THREE.Vector3(-100, 0, 50), bounds.center]) {
      const a = p.clone().project(view);
      const b = p.clone().project(traced);
      expect([b.x, b.y]).toEqual([expect.closeTo(a.x, 9), expect.closeTo(a.y, 9)]);
      expect(Math.abs(b.z)).toBeLessThan(1);
    }
    const halfDiagonal = Math.hypot(48, 30);
    for (const [x, y] of [
      [0, 0],
      [1, 1],
      [-1, 1],
    ]) {
      expect(rayOrigin(view, x, y).distanceTo(bounds.center)).toBeGreaterThan(90000);
      expect(rayOrigin(traced, x, y).distanceTo(bounds.center)).toBeLessThan(bounds.radius + halfDiagonal);
    }
  });

  it('follows the view when it moves, in the same copy', () => {
    const view = viewCamera();
    const follow = new TraceCamera();
    const first = follow.follow(view, bounds);
    view.position.set(-300, 500, 200);
    view.lookAt(0, 0, 0);
    view.zoom = 3;
    view.updateProjectionMatrix();
    view.updateMatrixWorld();
    const again = follow.follow(view, bounds);
    const p = new THREE.Vector3(15, 2, -5);
    expect(again).toBe(first);
    expect(p.clone().project(again).x).toBeCloseTo(p.clone().project(view).x, 9);
  });
});

// ---- the tracer's floor hits in single precision ----

const f = Math.fround;
type F3 = [number, number, number];
const f3 = (v: THREE.Vector3): F3 => [f(v.x), f(v.y), f(v.z)];
const sub = (a: F3, b: F3): F3 => [f(a[0] - b[0]), f(a[1] - b[1]), f(a[2] - b[2])];
const dot = (a: F3, b: F3) => f(f(f(a[0] * b[0]) + f(a[1] * b[1])) + f(a[2] * b[2]));
const cross = (a: F3, b: F3): F3 => [
  f(f(a[1] * b[2]) - f(a[2] * b[1])),
  f(f(a[2] * b[0]) - f(a[0] * b[2])),
  f(f(a[0] * b[1]) - f(a[1] * b[0])),
];

/** The floor's triangles in world space, stored as the tracer stores them (single precision). */
function floorTriangles(): F3[][] {
  const floor = new THREE.Mesh(studioFloorGeometry());
  floor.rotation.x = -Math.PI / 2;
  floor.position.set(...layout.floor.at);
  floor.scale.setScalar(layout.floor.radius);
  floor.updateMatrixWorld();
  const p = floor.geometry.getAttribute('position');
  const index = floor.geometry.index!.array;
  const tris: F3[][] = [];
  for (let t = 0; t < index.length; t += 3) {
    tris.push(
      [0, 1, 2].map((k) =>
        f3(new THREE.Vector3().fromBufferAttribute(p, index[t + k]).applyMatrix4(floor.matrixWorld)),
      ),
    );
  }
  return tris;
}

/**
 * How far below the floor the tracer's hit point lands, past the lift it gives it along the
 * floor's normal, for the ray from `origin` along `dir` and the triangle it meets: the tracer's
 * triangle test and hit point, step by step in single precision.
 */
function sinkPastLift(origin: F3, dir: F3, tris: F3[][]): number | null {
  for (const [a, b, c] of tris) {
    const norm = cross(sub(b, a), sub(c, a));
    const det = -dot(dir, norm);
    const ao = sub(origin, a);
    const dao = cross(ao, dir);
    const u = f(dot(sub(c, a), dao) / det);
    const v = f(-dot(sub(b, a), dao) / det);
    if (u < 0 || v < 0 || u + v > 1) continue;
    const dist = f(dot(ao, norm) / det);
    const hit = [0, 1, 2].map((k) => f(origin[k] + f(dir[k] * dist)));
    const lift = 1e-4 * (Math.max(...hit.map(Math.abs)) + 1);
    return layout.floor.at[1] - (hit[1] + lift);
  }
  return null;
}

describe('floor hits near the part in single precision', () => {
  const tris = floorTriangles();
  const view = viewCamera();
  const traced = new TraceCamera().follow(view, bounds);
  const dir = f3(view.getWorldDirection(new THREE.Vector3()));

  /** The share of hits on the floor round the part that sink below it past their lift. */
  const sunk = (camera: THREE.Camera) => {
    let hits = 0;
    let below = 0;
    for (let i = 0; i <= 60; i++) {
      for (let j = 0; j <= 40; j++) {
        const origin = rayOrigin(camera, -1 + i / 30, -1 + j / 20);
        const sink = sinkPastLift(f3(origin), dir, tris);
        if (sink === null) continue;
        hits++;
        if (sink > 0) below++;
      }
    }
    return { hits, below: below / hits };
  };

  it('sink below the floor from the view’s near plane, and never through the traced camera', () => {
    const fromView = sunk(view);
    const fromTraced = sunk(traced);
    expect(fromView.hits).toBeGreaterThan(1000);
    expect(fromView.below).toBeGreaterThan(0.05);
    expect(fromTraced.below).toBe(0);
  });
});
