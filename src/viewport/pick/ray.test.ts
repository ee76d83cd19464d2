import { describe, expect, it } from 'vitest';
import * as THREE from 'three';
import { cursorRay, rayParam, rayPlane, toPlane } from './ray';

const ray = (o: number[], d: number[]) => new THREE.Ray(new THREE.Vector3(...o), new THREE.Vector3(...d).normalize());
const v = (...p: number[]) => new THREE.Vector3(...p);

describe('ray helpers', () => {
  it.each([
    // [ray direction, expected hit on the plane z = 5 with normal +z, or null]
    [
      [0, 0, 1],
      [1, 2, 5],
    ],
    [
      [1, 0, 1],
      [6, 2, 5],
    ],
    // n · d = 5e-5 < 1e-4: parallel, no hit
    [[1, 0, 5e-5], null],
    [[1, 0, 0], null],
  ])('rayPlane along %j meets %j', (dir, want) => {
    const hit = rayPlane(ray([1, 2, 0], dir), v(0, 0, 5), v(0, 0, 1));
    if (want === null) expect(hit).toBeNull();
    else expect(hit!.toArray().map((x) => +x.toFixed(6))).toEqual(want);
  });

  it('rayParam answers the line parameter nearest the ray, 0 when within 1e-6 of parallel', () => {
    // the ray looks down -z through (3, 1, 10); the x axis's point under it is x = 3
    expect(rayParam(ray([3, 1, 10], [0, 0, -1]), v(0, 0, 0), v(1, 0, 0))).toBeCloseTo(3, 9);
    // a line through (1, 0, 0) along -x: parameter -2
    expect(rayParam(ray([3, 1, 10], [0, 0, -1]), v(1, 0, 0), v(-1, 0, 0))).toBeCloseTo(-2, 9);
    // parallel and nearly parallel (1 - b² = 1e-7)
    expect(rayParam(ray([3, 1, 10], [1, 0, 0]), v(0, 0, 0), v(1, 0, 0))).toBe(0);
    const b = Math.sqrt(1 - 1e-7);
    expect(rayParam(ray([3, 1, 10], [b, Math.sqrt(1e-7), 0]), v(0, 0, 0), v(1, 0, 0))).toBe(0);
  });

  it('toPlane maps the hit into plane coordinates, and projects the origin when the ray runs along the plane', () => {
    // plane z = 2 whose x direction is world y: local (x, y) = (world y, -world x)
    const placement = new THREE.Matrix4().makeBasis(v(0, 1, 0), v(-1, 0, 0), v(0, 0, 1)).setPosition(0, 0, 2);
    const inverse = placement.clone().invert();
    const hit = toPlane(ray([4, 7, 10], [0, 0, -1]), v(0, 0, 2), v(0, 0, 1), inverse);
    expect([hit.x, hit.y].map((x) => +x.toFixed(9))).toEqual([7, -4]);
    const along = toPlane(ray([4, 7, 10], [1, 0, 0]), v(0, 0, 2), v(0, 0, 1), inverse);
    expect([along.x, along.y].map((x) => +x.toFixed(9))).toEqual([7, -4]);
  });

  it('the orthographic ray starts at the near plane, 100 m behind the camera', () => {
    const cam = new THREE.OrthographicCamera(-150, 150, 150, -150, -100000, 100000);
    cam.position.set(0, 0, 1000);
    cam.lookAt(0, 0, 0);
    const r = cursorRay(cam, { left: 0, top: 0, width: 300, height: 300 }, 150, 150);
    expect(r.origin.z).toBeCloseTo(101000, 3);
    expect(r.direction.z).toBeCloseTo(-1, 9);
  });
});
