import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { V3 } from '../../model/types';
import type { Hit } from '../pick/types';
import { moveBody, sketch3d } from '../testing/ruleFeatures';
import { gizmoAt } from './gizmo';
import { modifierOf, pickOne, type Modifier } from './pickOne';
import { principalAxis, sketch3dPoint } from './sketch3dPoint';
import { cylinderBody, FakeScene, runCommand, squareBody } from '../testing/ruleKit';

beforeEach(() => resetStore());

describe('pickOne', () => {
  it.each<[Modifier, number[], number, number[]]>([
    ['toggle', [1, 2], 3, [1, 2, 3]],
    ['toggle', [1, 2], 2, [1]],
    ['add', [1, 2], 2, [1, 2]],
    ['add', [1], 5, [1, 5]],
    ['remove', [1, 2], 1, [2]],
    ['remove', [1, 2], 7, [1, 2]],
  ])('%s of %j with %i gives %j', (mod, list, item, want) => {
    expect(pickOne(list, item, mod)).toEqual(want);
  });

  it('takes out every entry that stands for the item', () => {
    const same = (a: number, b: number) => Math.abs(a - b) < 0.5;
    expect(pickOne([1, 1.2, 3], 1.1, 'toggle', same)).toEqual([3]);
  });
});

describe('modifierOf', () => {
  const keys = (ctrlKey: boolean, metaKey: boolean, shiftKey: boolean) => ({ ctrlKey, metaKey, shiftKey });
  it.each<[string, ReturnType<typeof keys>, boolean, Modifier]>([
    ['Ctrl', keys(true, false, true), true, 'remove'],
    ['Cmd', keys(false, true, false), false, 'remove'],
    ['Shift', keys(false, false, true), false, 'add'],
    ['a plain click in a command', keys(false, false, false), true, 'toggle'],
    ['a plain click outside', keys(false, false, false), false, 'replace'],
  ])('%s', (_n, k, inCommand, want) => {
    expect(modifierOf(k, inCommand)).toBe(want);
  });
});

describe('gizmoAt', () => {
  const bodies = [squareBody(), cylinderBody(5, 0, 20, true)];

  it('sits on the selected point of a 3D sketch being edited, and nowhere without one', () => {
    const pts: V3[] = [
      [0, 0, 0],
      [4, 5, 6],
    ];
    runCommand(sketch3d(pts), 'edit3d', { sel: 1 });
    expect(gizmoAt(useStore.getState(), bodies)).toEqual([4, 5, 6]);
    runCommand(sketch3d(pts), 'edit3d');
    expect(gizmoAt(useStore.getState(), bodies)).toBeNull();
    runCommand(sketch3d(pts), 'point3d', { sel: 1 });
    expect(gizmoAt(useStore.getState(), bodies)).toBeNull();
  });

  it("sits in the middle of the moved body's box plus the translation", () => {
    runCommand(moveBody({ body: 1, translate: [1, 2, 3] }), 'face');
    const at = gizmoAt(useStore.getState(), bodies)!;
    [1, 2, 13].forEach((v, i) => expect(at[i]).toBeCloseTo(v, 5));
    runCommand(moveBody({ body: 4 }), 'face');
    expect(gizmoAt(useStore.getState(), bodies)).toBeNull();
  });
});

describe('sketch3dPoint', () => {
  const face: Hit = { kind: 'face', body: 0, index: 0, point: [3, 3, 0], label: 'plane' };

  it('takes a corner nearby first, then the model under the cursor', () => {
    const scene = new FakeScene();
    scene.snap = [10, 10, 0];
    expect(sketch3dPoint(scene, { x: 0, y: 0 }, face, null, { step: 1 })).toEqual({ point: [10, 10, 0], free: false });
    scene.snap = null;
    expect(sketch3dPoint(scene, { x: 0, y: 0 }, face, null, { step: 1 })).toEqual({ point: [3, 3, 0], free: false });
  });

  // the cursor ray runs along the principal axis; the view itself may be tilted
  it.each<[string, V3, V3, V3 | null, number, V3]>([
    ['looking down: on the XY plane through the origin', [0, 0, -1], [2.3, 4.6, 50], null, 1, [2, 5, 0]],
    ['looking down: through the last point', [0.1, 0.2, -1], [2.3, 4.6, 50], [9, 9, 7.25], 1, [2, 5, 7.25]],
    ['looking along y: the XZ plane', [0, 1, 0.2], [2.3, -40, 4.6], [1, 3, 1], 1, [2, 3, 5]],
    ['in inches: on the 1/16 in grid', [0, 0, -1], [2.3, 4.6, 50], null, 1.5875, [1.5875, 4.7625, 0]],
  ])('in space %s', (_n, view, origin, last, step, want) => {
    const scene = new FakeScene();
    scene.view = view;
    const k = principalAxis(view);
    scene.ray = { origin, dir: [0, 1, 2].map((i) => (i === k ? Math.sign(view[k]) : 0)) as V3 };
    const got = sketch3dPoint(scene, { x: 0, y: 0 }, null, last, { step });
    expect(got?.free).toBe(true);
    got!.point.forEach((v, i) => expect(v).toBeCloseTo(want[i], 9));
  });

  it('picks the axis the view looks most nearly along', () => {
    expect(principalAxis([0.2, -0.9, 0.3])).toBe(1);
    expect(principalAxis([-0.8, 0.1, 0.5])).toBe(0);
    expect(principalAxis([0.5, 0.5, -0.7])).toBe(2);
  });
});
