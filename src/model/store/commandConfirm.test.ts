// OK on the design store: its refusals and the 3D sketch's move from adding points to moving them.
import { beforeEach, describe, expect, it } from 'vitest';
import type { FeatureStatus, RebuildResult } from '../report';
import type { Command } from '../session';
import type { Feature } from '../types';
import { part, pointCount, resetStore, sketch3d } from '../testing/storeFixtures';
import { useStore } from './index';

const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);

const run = (draft: Feature, extra: Partial<Command> = {}) =>
  useStore.setState({ command: { kind: draft.type, draft, pick: 'none', start: draft, ...extra } as Command });

const status = (s: FeatureStatus): RebuildResult => ({ features: [s], bodies: [], meshes: [] });

beforeEach(() => resetStore());

describe('okCommand refuses', () => {
  const ucs = (yDir: [number, number, number]): Feature => ({
    id: 'u1',
    name: 'UCS1',
    type: 'ucs',
    origin: [0, 0, 0],
    xDir: [1, 0, 0],
    yDir,
  });

  it.each<[string, Feature, RebuildResult | null, string]>([
    [
      'a draft that lacks its pick',
      { id: 'p1', name: 'Patch1', type: 'patch', sketch: 's1', regions: [] },
      null,
      'Click the closed profile(s) to fill',
    ],
    [
      'a draft whose preview failed, with its error',
      ucs([0, 1, 0]),
      status({ id: 'u1', ok: false, error: 'Radius too large' }),
      'Radius too large',
    ],
    ['a failed preview without a text', ucs([0, 1, 0]), status({ id: 'u1', ok: false }), 'Feature failed'],
    ['X and Y along one line', ucs([-2, 0, 0]), null, 'The X and Y axes lie along one line - choose another direction'],
  ])('%s', (_name, draft, result, message) => {
    useStore.setState({ features: [part(1)], result });
    run(draft);
    st().okCommand();
    expect(st().command?.draft).toBe(draft);
    expect(st().features).toHaveLength(1);
    expect(st().message).toEqual({ text: message, level: 'error' });
  });

  it('takes a status of another feature for nothing', () => {
    useStore.setState({ result: status({ id: 'other', ok: false }) });
    run(ucs([0, 1, 0]));
    st().okCommand();
    expect(st().command).toBeNull();
    expect(ids()).toEqual(['u1']);
  });
});

describe('okCommand on a 3D sketch', () => {
  it('moves from adding points to moving them first, then confirms', () => {
    run(sketch3d(2), { pick: 'point3d', sel: 1 });
    st().okCommand();
    expect(st().command).toMatchObject({ pick: 'edit3d' });
    expect(st().command).not.toHaveProperty('sel');
    expect(st().features).toHaveLength(0);
    st().okCommand();
    expect(pointCount(st().features[0])).toBe(2);
  });
});
