// The snap under the cursor on small hand-made parts, seen from above or below through a stand-in
// view: what a seam, a closed circle and a hidden rim give, and how long a hovered hole's axis
// stays snappable once the cursor has left its wall.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toWorld } from '../mat4';
import type { V3 } from '../types';
import { fakeView, type FakeView } from './fakeView';
import { forgetSnap, snapAt } from './snapAt';
import { bodyMesh, openAssembly, rect, ring, shifted } from './testKit';

const T = shifted(-10, -5, 0);
const UP: V3 = [0, 0, 1];
const DOWN: V3 = [0, 0, -1];

/** Scripts the view's pick: the given face, hit at height z (part coordinates) under the cursor. */
function pickFace(view: FakeView, face: number, z: number) {
  view.picks = (x, y) => ({ kind: 'face', body: 0, index: face, point: view.worldAt(x, y, z) });
}

/** The snap with the cursor over a point of the part (part coordinates). */
function snapOver(view: FakeView, p: V3) {
  const at = view.clientOf(toWorld(T, p));
  return snapAt(view, at.x, at.y);
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(0);
  forgetSnap();
});
afterEach(() => vi.useRealTimers());

// a cylinder along X (radius 5) with its seam line, and a line 0.5 mm off its surface
const cylinder = (seamRadius: number) =>
  bodyMesh(
    [
      {
        type: 'cylinder',
        dir: [1, 0, 0],
        axisPt: [0, 0, 0],
        radius: 5,
        tris: [
          [
            [0, 0, 5],
            [20, 0, 5],
            [20, 3.5355, 3.5355],
          ],
        ],
      },
    ],
    [
      [
        [0, 0, seamRadius],
        [20, 0, seamRadius],
      ],
    ],
  );

// a disc face with a closed circle of radius 5 and an open line below it
const disc = bodyMesh(
  [{ type: 'plane', dir: UP, tris: rect(-10, -10, 10, 10, 0) }],
  [
    ring([0, 0, 0], 5),
    [
      [-8, -8, 0],
      [8, -8, 0],
    ],
  ],
);

// a plate 40 × 20 × 5 with a hole of radius 5: its bottom rim comes first among the edges
const plate = bodyMesh(
  [
    { type: 'plane', dir: UP, center: [20, 10, 5], tris: rect(0, 0, 40, 20, 5) },
    { type: 'plane', dir: DOWN, center: [20, 10, 0], tris: rect(0, 0, 40, 20, 0) },
  ],
  [ring([20, 10, 0], 5), ring([20, 10, 5], 5)],
);

describe('the snap under the cursor', () => {
  it.each([
    ['a cylinder’s seam is no edge: the axis is offered', cylinder(5), [10, 0, 5], 'Axis · middle'],
    ['a line off the surface is an edge', cylinder(5.5), [10, 0, 5], 'Edge middle'],
    ['the start of a closed circle is no corner', disc, [5, 0, 0], 'Circle centre Ø10.00'],
    ['the end of an open line is a corner', disc, [8, -8, 0], 'Vertex'],
  ] as const)('%s', (_, mesh, over, label) => {
    openAssembly([{ name: 'Part', mesh, T }]);
    const view = fakeView();
    pickFace(view, 0, over[2]);
    expect(snapOver(view, [...over])?.label).toBe(label);
  });

  it.each([
    ['from above, the top rim', false, 0, 5, [0, 0, 1]],
    ['from below, the bottom rim', true, 1, 0, [0, 0, -1]],
  ] as const)('never takes a rim hidden behind the face: %s', (_, below, face, z, normal) => {
    openAssembly([{ name: 'Plate', mesh: plate, T }]);
    const view = fakeView(below);
    pickFace(view, face, z);
    const snap = snapOver(view, [25, 10, z]);
    expect(snap?.label).toBe('Circle centre Ø10.00');
    expect(snap?.origin).toMatchObject({ occ: 'o1', o: [20, 10, z], z: normal, snap: { kind: 'circle' } });
  });

  it('keeps a hole’s axis snappable for 2.5 s after the cursor was last near it', () => {
    const hole = bodyMesh(
      [
        { type: 'plane', dir: UP, center: [20, 10, 5], tris: rect(0, 0, 40, 20, 5) },
        {
          type: 'cylinder',
          dir: UP,
          axisPt: [30, 10, 0],
          radius: 3,
          tris: [
            [
              [33, 10, 0],
              [33, 10, 5],
              [30, 13, 5],
            ],
          ],
        },
      ],
      [],
    );
    openAssembly([{ name: 'Plate', mesh: hole, T }]);
    const view = fakeView();
    // over the hole's wall: its axis, memorised
    pickFace(view, 1, 2.5);
    const onWall = snapOver(view, [30, 10, 2.5]);
    expect(onWall?.label).toBe('Axis · end');
    expect(onWall?.dots).toHaveLength(3);
    // 6 pixels off, over the top face: the axis still wins over the face's centre 94 pixels away
    pickFace(view, 0, 5);
    const steps: [number, string][] = [
      [1000, 'Axis · end'],
      [2000, 'Axis · end'],
      [2499, 'Axis · end'],
      [2501, 'Face centre'],
    ];
    const seen = steps.map(([wait]) => {
      vi.advanceTimersByTime(wait);
      return snapOver(view, [30.6, 10, 5])?.label;
    });
    expect(seen).toEqual(steps.map(([, label]) => label));
  });
});
