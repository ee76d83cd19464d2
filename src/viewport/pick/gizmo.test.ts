import { describe, expect, it } from 'vitest';
import * as THREE from 'three';
import { gizmoHandleAt, gizmoMoveBy } from './gizmo';
import type { ScreenPoint } from './ray';

/** A view looking down -z onto the xy plane, 1 world unit = 1 pixel, y up on the screen. */
const front = (p: THREE.Vector3): ScreenPoint => ({ x: 200 + p.x, y: 200 - p.y });
/** Looking down -x: the x axis points straight at the viewer, screen right is -z. */
const side = (p: THREE.Vector3): ScreenPoint => ({ x: 200 - p.z, y: 200 - p.y });

const down = (x: number, y: number) => new THREE.Ray(new THREE.Vector3(x, y, 100), new THREE.Vector3(0, 0, -1));

describe('move gizmo', () => {
  const o = new THREE.Vector3(0, 0, 0);

  it.each([
    // [projection, cursor, handle]
    ['front', { x: 200 + 60, y: 200 + 4 }, 'x'], // 4 px off the x axis
    ['front', { x: 200 + 60, y: 200 + 12 }, null], // 12 px off: too far
    ['front', { x: 200 + 30, y: 200 - 30 }, 'xy'], // inside the xy square (0.2…0.42 of 100)
    ['front', { x: 200 + 2, y: 200 }, null], // 10 px before the axis stretch starts at 0.12
    ['side', { x: 200, y: 200 }, null], // x points at the viewer: not grabbable
    ['side', { x: 200 + 1, y: 200 - 60 }, 'y'],
    ['side', { x: 200 - 30, y: 200 - 30 }, 'yz'], // its plane square still is
  ] as const)('%s view, cursor %j takes %s', (view, cursor, want) => {
    const project = view === 'front' ? front : side;
    expect(gizmoHandleAt(cursor, project, o, 100)).toBe(want);
  });

  it('moves along an axis by the ray parameters, rounded to the step and to 4 decimals', () => {
    expect(gizmoMoveBy('x', [1, 2, 3], down(10, 0), down(17.4, 5), 5)).toEqual([6, 2, 3]);
    expect(gizmoMoveBy('x', [1, 2, 3], down(10, 0), down(17.4, 5))).toEqual([8, 2, 3]);
    expect(gizmoMoveBy('y', [0.1, 0.2, 0.3], down(0, 0), down(0, 0.123456), 0.001)).toEqual([0.1, 0.323, 0.3]);
  });

  it('moves in a plane by the two hits, each coordinate rounded; a ray along the plane leaves p0', () => {
    expect(gizmoMoveBy('xy', [1, 1, 0], down(0, 0), down(2.6, -3.4), 1)).toEqual([4, -2, 0]);
    // rays along -z run parallel to the yz square's plane
    expect(gizmoMoveBy('yz', [1, 1, 0], down(0, 0), down(2.6, -3.4), 1)).toEqual([1, 1, 0]);
  });
});
