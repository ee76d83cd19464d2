import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import { auxCamera } from './aux';

describe('extra fixed views', () => {
  it('frames the box from along the direction, the box filling 1/1.25 of the height or width', () => {
    const box = new THREE.Box3(new THREE.Vector3(0, 0, 0), new THREE.Vector3(40, 10, 20));
    const cam = auxCamera(box, [0, 1, 0], [0, 0, -1], 2);
    const diagonal = Math.hypot(40, 10, 20);
    expect(cam.position.toArray()).toEqual([20, 5 + 2 * diagonal + 100, 10]);
    // seen from the top the box is 40 wide and 20 high: 20 / 2 = 10 high at aspect 2 -> 1.25 · 10
    expect(cam.top).toBeCloseTo(12.5);
    expect(cam.right).toBeCloseTo(25);
    expect(cam.far).toBeCloseTo(2 * (2 * diagonal + 100) + 1000);
    // the screen's up is world -Z
    const up = new THREE.Vector3(0, 1, 0).transformDirection(cam.matrixWorld);
    expect(up.z).toBeCloseTo(-1);
  });

  it('frames the 100 mm cube when there are no bodies, and never less than 1 mm', () => {
    const cam = auxCamera(new THREE.Box3(), [0, 0, 1], [0, 1, 0], 1);
    expect(cam.top).toBeCloseTo(62.5);
    const dot = new THREE.Box3(new THREE.Vector3(1, 1, 1), new THREE.Vector3(1, 1, 1));
    expect(auxCamera(dot, [1, 0, 0], [0, 1, 0], 1).top).toBeCloseTo(1.25);
  });
});
