import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type Feature, type SketchData, type SketchFeature } from '../../model/types';
import { circle, line, sk } from '../fixtures';
import { cancelSketch, editSketch, finishSketch, setSketch, startSketch, stepOpenSketch } from './session';

const st = () => useStore.getState();
const sketchFeature = (): SketchFeature => st().features.find((f) => f.type === 'sketch') as SketchFeature;

const rectangle = (): SketchData =>
  sk({ a: [0, 0], b: [40, 0], c: [40, 20], d: [0, 20] }, [
    line('l1', 'a', 'b'),
    line('l2', 'b', 'c'),
    line('l3', 'c', 'd'),
    line('l4', 'd', 'a'),
  ]);

const extrudeOn = (sketch: string, regions: number[]): Feature =>
  ({ id: 'x1', name: 'Extrusion1', type: 'extrude', sketch, regions, distance: 10 }) as unknown as Feature;

/** A finished rectangle sketch with an extrusion on its only region. */
function rectangleWithExtrude(): string {
  startSketch(ORIGIN_PLANES.XY);
  setSketch(rectangle());
  finishSketch();
  const id = sketchFeature().id;
  st().commit([...st().features, extrudeOn(id, [0])]);
  return id;
}

beforeEach(() => resetStore());

describe('the open sketch on the store', () => {
  it('starts a sketch as one step, opens it and leaves nothing when finished empty', () => {
    startSketch(ORIGIN_PLANES.XY);
    expect(st().mode).toBe('sketch');
    expect(st().past).toHaveLength(1);
    expect(st().sketchTool).toBe('line');
    finishSketch();
    expect(st().mode).toBe('model');
    expect(st().features).toEqual([]);
    expect(st().past).toEqual([]);
  });

  it('cancelling a started empty sketch drops only its own step', () => {
    st().commit([extrudeOn('none', [])]);
    startSketch(ORIGIN_PLANES.XY);
    cancelSketch();
    expect(st().features.map((f) => f.id)).toEqual(['x1']);
    expect(st().past).toHaveLength(1);
  });

  it('an unchanged edit adds no step; a changed one adds exactly one', () => {
    const id = rectangleWithExtrude();
    const steps = st().past.length;
    editSketch(id);
    finishSketch();
    expect(st().past).toHaveLength(steps);
    editSketch(id);
    const s = structuredClone(st().sketch!);
    s.points.find((p) => p.id === 'c')!.x = 50;
    expect(setSketch(s)).toBe(true);
    finishSketch();
    expect(st().past).toHaveLength(steps + 1);
  });

  it('an emptied older sketch stays in the list', () => {
    const id = rectangleWithExtrude();
    editSketch(id);
    setSketch({ ...st().sketch!, entities: [] });
    finishSketch();
    expect(st().features.some((f) => f.id === id)).toBe(true);
    expect(sketchFeature().regions).toEqual([]);
  });

  it('keeps 200 steps of 250 edits', () => {
    startSketch(ORIGIN_PLANES.XY);
    for (let i = 1; i <= 250; i++) setSketch(sk({ a: [0, 0], b: [i, 0] }, [line('l1', 'a', 'b')]));
    let n = 0;
    while (st().skPast.length) {
      stepOpenSketch(true);
      n++;
    }
    expect(n).toBe(200);
    expect(st().sketch!.points.find((p) => p.id === 'b')!.x).toBe(50);
  });

  it('refuses a change the solver cannot satisfy and keeps the sketch', () => {
    startSketch(ORIGIN_PLANES.XY);
    setSketch(rectangle());
    const before = st().sketch;
    const bad = { ...rectangle(), constraints: [{ id: 'c1', kind: 'distance' as const, refs: ['l1'], value: 40 }] };
    bad.constraints.push({ id: 'c2', kind: 'distance', refs: ['l1'], value: 50 });
    expect(setSketch(bad)).toBe(false);
    expect(st().sketch).toBe(before);
  });

  it.each([
    ['a line across the rectangle', 'split', [0, 1]],
    ['a circle inside the plate', 'hole', [0]],
  ] as const)('%s moves the extrusion onto the right regions', (_name, change, want) => {
    const id = rectangleWithExtrude();
    editSketch(id);
    const s = structuredClone(st().sketch!);
    if (change === 'split') {
      s.points.push({ id: 'e', x: 20, y: 0 }, { id: 'f', x: 20, y: 20 });
      // the bottom and top edges split at the new line's ends
      s.entities = [
        line('l1', 'a', 'e'),
        line('l1b', 'e', 'b'),
        line('l2', 'b', 'c'),
        line('l3', 'c', 'f'),
        line('l3b', 'f', 'd'),
        line('l4', 'd', 'a'),
        line('l5', 'e', 'f'),
      ];
    } else {
      s.points.push({ id: 'm', x: 20, y: 10 });
      s.entities.push(circle('c1', 'm', 5));
    }
    expect(setSketch(s)).toBe(true);
    finishSketch();
    const x = st().features.find((f) => f.id === 'x1') as unknown as { regions: number[] };
    expect(x.regions).toEqual(want);
    expect(st().message?.text).toBe(`${sketchFeature().name}: 2 closed profiles`);
  });
});
