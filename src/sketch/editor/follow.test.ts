import { beforeEach, describe, expect, it } from 'vitest';
import { followFeatures } from '../../kernel/rebuilderFollow';
import { installSketchFollowers } from '../../model/relink';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/store/fixtures';
import type { SketchFeature } from '../../model/types';
import { line, sk } from '../fixtures';
import { followSketchModel } from './follow';
import { finalizeSketch } from './session';

/** A line record: type 1, point, direction, radius 0, edge start, edge end. */
const lineRef = (a: [number, number, number], b: [number, number, number]) => [1, ...a, 1, 0, 0, 0, ...a, ...b];

/**
 * A sketch lifted 5 above XY with a line projected from a model edge at y = 0 (from x = 0 to 40)
 * and a free point dimensioned 10 from its right end.
 */
function projected(): SketchFeature {
  const s = sk({ a: [0, 0, 'fixed'], b: [40, 0, 'fixed'], q: [50, 0] }, [
    line('l1', 'a', 'b', { srcM: { el: 'edge', body: 0, p: [20, 0, 5] } }),
    line('l2', 'b', 'q'),
  ]);
  s.constraints.push(
    { id: 'c1', kind: 'horizontal', refs: ['l2'] },
    { id: 'd1', kind: 'distance', refs: ['l2'], value: 10, name: 'd0' },
  );
  const f: SketchFeature = {
    id: 's1',
    name: 'Sketch1',
    type: 'sketch',
    plane: { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: s,
    geom: [],
    regions: [],
  };
  return finalizeSketch(f, s);
}

const pt = (f: SketchFeature, id: string) => {
  const p = f.sketch.points.find((q) => q.id === id)!;
  return [p.x, p.y];
};

beforeEach(() => {
  resetStore();
  installSketchFollowers({ followSketchModel });
});

describe('projected geometry following the part', () => {
  it('moves a projected line onto the grown edge and keeps the dimension from its end', () => {
    const moved = followSketchModel(projected(), [lineRef([60, 0, 5], [0, 0, 5])])!;
    // the ends pair the nearer way: p1 stays at the start
    expect(pt(moved, 'a')).toEqual([0, 0]);
    expect(pt(moved, 'b')).toEqual([60, 0]);
    expect(Math.abs(pt(moved, 'q')[0] - 60)).toBeCloseTo(10, 6);
    expect(pt(moved, 'q')[1]).toBeCloseTo(0, 9);
    expect((moved.sketch.entities[0] as { srcM?: { p: number[] } }).srcM!.p).toEqual([30, 0, 5]);
  });

  it('moves nothing for an unchanged edge', () => {
    expect(followSketchModel(projected(), [lineRef([0, 0, 5], [40, 0, 5])])).toBeNull();
  });

  it('a reply for links that changed since it was sent moves nothing', () => {
    const sent = projected();
    const now: SketchFeature = {
      ...sent,
      sketch: {
        ...sent.sketch,
        entities: sent.sketch.entities.map((e) =>
          e.id === 'l1' ? { ...e, srcM: { el: 'edge', body: 0, p: [1, 2, 5] } } : e,
        ),
      },
    };
    useStore.setState({ features: [now] });
    const reply = [{ id: 's1', ok: true, refs: [lineRef([60, 0, 5], [0, 0, 5])] }];
    followFeatures(useStore, false, reply, [sent]);
    expect(useStore.getState().features[0]).toBe(now);
    // the reply to the list as it stands is followed
    followFeatures(useStore, false, reply, [now]);
    expect(pt(useStore.getState().features[0] as SketchFeature, 'b')).toEqual([60, 0]);
  });
});
