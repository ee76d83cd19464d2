import { beforeEach, describe, expect, it } from 'vitest';
import type { RebuildResult } from '../report';
import { part, resetStore } from '../testing/storeFixtures';
import { useStore } from './index';
import { selectActiveFeatures, selectBodies, selectStatusOf, selectUnits } from './selectors';

const st = () => useStore.getState();
beforeEach(resetStore);

describe('selectors', () => {
  it('answer the same value for the same state, so components do not re-render for nothing', () => {
    useStore.setState({ features: [part(1), part(2)], marker: 1 });
    expect(selectActiveFeatures(st())).toBe(selectActiveFeatures(st()));
    expect(selectActiveFeatures(st()).map((f) => f.id)).toEqual(['f1']);
    expect(selectBodies(st())).toBe(selectBodies(st()));
  });

  it('find the status of a feature in the last result', () => {
    const result: RebuildResult = {
      features: [
        { id: 'f1', ok: true },
        { id: 'f2', ok: false, error: 'no body' },
      ],
      bodies: [],
      meshes: [],
    };
    expect(selectStatusOf('f2')(st())).toBeNull();
    st().setResult(result, false);
    expect(selectStatusOf('f2')(st())).toBe(result.features[1]);
    expect(selectStatusOf('f3')(st())).toBeNull();
  });

  it('read "mm" for any unit but inches', () => {
    expect(selectUnits({ ...st(), units: 'in' })).toBe('in');
    expect(selectUnits({ ...st(), units: 'cm' as 'mm' })).toBe('mm');
  });
});
