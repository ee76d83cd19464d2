// Box selection with the Select tool: window left to right, crossing right to left, Shift adds,
// and a release near the press is a click on empty space.
import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type SketchData, type V2 } from '../../model/types';
import { boxPick } from './boxSelect';
import { EditorCore } from './core';
import { setSketch, startSketch } from './session';

const st = () => useStore.getState();

/** A long line from (−50, 0) to (50, 0), a circle of radius 2 at (0, 10), an arc over the top of (30, 20). */
const FIXTURE: SketchData = {
  points: [
    { id: 'o', x: 0, y: 0, fixed: true },
    { id: 'a', x: -50, y: 0 },
    { id: 'b', x: 50, y: 0 },
    { id: 'c', x: 0, y: 10 },
    { id: 'ac', x: 30, y: 20 },
    { id: 'a1', x: 35, y: 20 },
    { id: 'a2', x: 25, y: 20 },
  ],
  entities: [
    { id: 'long', kind: 'line', p1: 'a', p2: 'b' },
    { id: 'ring', kind: 'circle', c: 'c', r: 2 },
    { id: 'arc', kind: 'arc', c: 'ac', p1: 'a1', p2: 'a2' },
  ],
  constraints: [],
};

beforeEach(() => {
  resetStore();
  startSketch(ORIGIN_PLANES.XY);
  setSketch(FIXTURE, [], true);
  st().setSketchTool('select');
});

describe('box selection', () => {
  it.each([
    ['right to left across the middle of the long line', [10, 5], [-10, -5], ['long']],
    ['left to right across the middle of the long line', [-10, -5], [10, 5], []],
    ['left to right round the whole line and circle', [-60, -5], [60, 15], ['long', 'ring']],
    ['left to right round the circle centre only', [-1, 9], [1, 11], []],
    ['right to left inside the circle, touching nothing', [1, 11], [-1, 9], []],
    ['right to left over the top of the arc', [31, 26], [29, 24], ['arc']],
    ['left to right round the upper half, where the arc runs', [24, 19], [36, 26], ['arc']],
  ])('%s', (_name, from, to, ids) => {
    expect(boxPick(st().sketch!, from as V2, to as V2)).toEqual(ids);
  });

  it('with Select: a drag on empty space replaces the selection, Shift adds, a short release clears', () => {
    const core = new EditorCore();
    core.tol = 1;
    core.wpp = 0.125;
    const box = (from: V2, to: V2, shift = false) => {
      const mods = { shift, ctrl: false };
      expect(core.down(from, shift, mods)).toBe(true);
      core.move(to);
      if (Math.hypot(to[0] - from[0], to[1] - from[1]) >= 0.75) expect(core.previewPolys()[0]).toHaveLength(5);
      else expect(core.previewPolys()).toEqual([]);
      core.up(to, false, mods);
    };
    box([10, 5], [-10, -5]);
    expect(st().sketchSel).toEqual(['long']);
    box([-3, 7], [3, 13], true);
    expect(st().sketchSel).toEqual(['long', 'ring']);
    box([-3, 7], [3, 13]);
    expect(st().sketchSel).toEqual(['ring']);
    box([20, 40], [20.5, 40], true);
    expect(st().sketchSel).toEqual(['ring']);
    box([20, 40], [20.5, 40]);
    expect(st().sketchSel).toEqual([]);
  });
});
