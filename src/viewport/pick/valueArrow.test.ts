import { describe, expect, it } from 'vitest';
import * as THREE from 'three';
import { arrowGrabbed } from './valueArrow';
import type { ScreenPoint } from './ray';

/** Looking down -z, 1 unit = 1 pixel. */
const project = (p: THREE.Vector3): ScreenPoint => ({ x: 100 + p.x, y: 100 - p.y });
const foot = new THREE.Vector3(0, 0, 0);

describe('value arrow grab', () => {
  it.each([
    // [direction, cursor, grabbed]
    [[1, 0, 0], { x: 100 + 80, y: 100 + 13 }, true], // within 14 px of the shaft
    [[1, 0, 0], { x: 100 + 80, y: 100 + 15 }, false],
    [[1, 0, 0], { x: 100 + 140, y: 100 }, false], // 16.5 px past the stretch end at 0.95 of 130 px
    // pointing at the viewer: only the foot, within 16 px
    [[0, 0, 1], { x: 100 + 15, y: 100 }, true],
    [[0, 0, -1], { x: 100, y: 100 + 17 }, false],
  ])('along %j, cursor %j: %s', (dir, cursor, want) => {
    expect(arrowGrabbed(cursor, project, foot, new THREE.Vector3(...dir), 130)).toBe(want);
  });
});
