import { beforeEach, describe, expect, it } from 'vitest';
import { useStore, type StoreState } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { Command } from '../../model/session';
import type { Feature } from '../../model/types';
import { extrude, hole, sketch3d, workAxis, workPlane } from '../testing/ruleFeatures';
import { wantFor } from './want';

beforeEach(() => resetStore());

const cmd = (draft: Feature, pick: Command['pick'], kind = draft.type): Partial<StoreState> => ({
  command: { kind: kind as Command['kind'], draft, pick },
});
const pipe = {
  id: 'p',
  name: 'Pipe1',
  type: 'pipe',
  path: { sketch: '', geom: [] },
  diameter: 5,
  thickness: 1,
  operation: 'new',
} as Feature;
const rib = { id: 'r', name: 'Rib1', type: 'rib', body: 0, path: { sketch: '', geom: [] }, thickness: 1 } as Feature;
const pattern = {
  id: 'pc',
  name: 'P',
  type: 'patternCirc',
  body: 0,
  features: [],
  origin: [0, 0, 0],
  axis: [0, 0, 1],
  count: 4,
  angle: 360,
} as Feature;
const FE = { faces: true, edges: true };
const FP = { faces: true, planes: true };
const ALL = { faces: true, edges: true, regions: true, planes: true };
const WORK = { sketch3d: true, workAxes: true, axes: true };

describe('wantFor', () => {
  it.each<[string, Partial<StoreState>, object | null]>([
    ['a sketch being edited picks nothing', { mode: 'sketch', ...cmd(extrude(), 'region') }, null],
    ['the render studio picks nothing', { env: 'render' }, null],
    ['measuring takes faces and edges, whatever runs', { measure: { pts: [] }, ...cmd(extrude(), 'region') }, FE],
    ['choosing a sketch plane', { pickingSketchPlane: true }, FP],
    ['no command: anything', {}, ALL],
    ['profiles, preferring the sketch already used', cmd(extrude(), 'region'), { regions: true, preferSketch: 's1' }],
    ['profiles, none picked yet', cmd(extrude({ regions: [] }), 'region'), { regions: true }],
    ['an axis line', cmd(extrude(), 'axis'), { axes: true }],
    ['surface curves', cmd(extrude(), 'curves'), { axes: true }],
    ['a pipe path takes 3D sketches too', cmd(pipe, 'path'), { axes: true, sketch3d: true }],
    ['a rib path only sketch curves', cmd(rib, 'path'), { axes: true }],
    ['a cylinder', cmd(extrude(), 'cylinder'), { faces: true }],
    ['faces', cmd(extrude(), 'face'), { faces: true }],
    ['face points', cmd(hole(), 'facePoint'), { faces: true }],
    ['3D points', cmd(sketch3d([]), 'point3d'), FE],
    ['editing a 3D sketch picks nothing', cmd(sketch3d([]), 'edit3d'), null],
    ['no pick', cmd(extrude(), 'none'), null],
    [
      'a work axis skips itself',
      cmd(workAxis(), 'axisRef'),
      { faces: true, edges: true, planes: true, ...WORK, skipWork: 'fa' },
    ],
    ['a circular pattern axis', cmd(pattern, 'axisRef'), FE],
    ['the fixed plane', cmd(extrude(), 'fixedPlane'), FP],
    ['edges', cmd(extrude(), 'edge'), { edges: true }],
    [
      'a work plane takes lines too',
      cmd(workPlane(), 'plane'),
      { faces: true, planes: true, edges: true, ...WORK, skipWork: 'fw' },
    ],
    ['a mirror plane', cmd(extrude(), 'plane'), FP],
    ['any other mode', cmd(extrude(), 'sketchPlane'), ALL],
  ])('%s', (_name, patch, want) => {
    useStore.setState(patch);
    expect(wantFor(useStore.getState())).toEqual(want);
  });
});
