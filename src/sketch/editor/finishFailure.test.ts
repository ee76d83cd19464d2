import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type SketchFeature } from '../../model/types';
import { line, sk } from '../fixtures';
import { editSketch, finishSketch, setSketch, startSketch } from './session';

const broken = vi.hoisted(() => ({ on: false }));

vi.mock('../profiles', async (importOriginal) => {
  const real = await importOriginal<typeof import('../profiles')>();
  return {
    ...real,
    computeRegions: (s: Parameters<typeof real.computeRegions>[0]) => {
      if (broken.on) throw new Error('loop walk lost its way');
      return real.computeRegions(s);
    },
  };
});

const st = () => useStore.getState();

beforeEach(() => {
  resetStore();
  broken.on = false;
});

describe('finishing when the closed profiles cannot be found', () => {
  it('keeps the drawn sketch, drops the older profiles and says so', () => {
    startSketch(ORIGIN_PLANES.XY);
    setSketch(
      sk({ a: [0, 0], b: [10, 0], c: [0, 10] }, [line('l1', 'a', 'b'), line('l2', 'b', 'c'), line('l3', 'c', 'a')]),
    );
    finishSketch();
    const f = st().features[0] as SketchFeature;
    expect(f.regions).toHaveLength(1);
    const steps = st().past.length;
    editSketch(f.id);
    const s = structuredClone(st().sketch!);
    s.points.find((p) => p.id === 'b')!.x = 20;
    setSketch(s);
    broken.on = true;
    finishSketch();
    const after = st().features[0] as SketchFeature;
    expect(st().mode).toBe('model');
    expect(after.sketch.points.find((p) => p.id === 'b')!.x).toBe(20);
    expect([after.geom, after.regions]).toEqual([[], []]);
    expect(st().past).toHaveLength(steps + 1);
    expect(st().message).toEqual({
      text: `${f.name}: could not find the closed profiles (loop walk lost its way)`,
      level: 'error',
    });
  });
});
