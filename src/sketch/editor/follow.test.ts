import { beforeEach, describe, expect, it } from 'vitest';
import { followFeatures } from '../../kernel/rebuilderFollow';
import { followModel, installSketchFollowers } from '../../model/relink';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { Feature, SketchFeature } from '../../model/types';
import { line, sk } from '../fixtures';
import { followSketchModel } from './follow';
import { finalizeSketch, remapDependants } from './session';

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

describe('dependants of a followed sketch', () => {
  /**
   * A 40 × 20 plate with a fixed line projected from a model edge lying beside it at x = 60; an
   * extrusion uses the plate, region 0.
   */
  function plateAndEdge(): Feature[] {
    const s = sk({ a: [0, 0], b: [40, 0], c: [40, 20], d: [0, 20], e: [60, -5, 'fixed'], f: [60, 25, 'fixed'] }, [
      line('l1', 'a', 'b'),
      line('l2', 'b', 'c'),
      line('l3', 'c', 'd'),
      line('l4', 'd', 'a'),
      line('pe', 'e', 'f', { srcM: { el: 'edge', body: 0, p: [60, 10, 0] } }),
    ]);
    const base: SketchFeature = {
      id: 's1',
      name: 'Sketch1',
      type: 'sketch',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      sketch: s,
      geom: [],
      regions: [],
    };
    const extrude = { id: 'x1', name: 'Extrusion1', type: 'extrude', sketch: 's1', regions: [0], distance: 5 };
    return [finalizeSketch(base, s), extrude as unknown as Feature];
  }

  const regionsOf = (fs: readonly Feature[]) => (fs[1] as unknown as { regions: number[] }).regions;

  it('an edge that moves across the plate splits it, and the extrusion takes both halves', () => {
    installSketchFollowers({ followSketchModel, remapDependants });
    const features = plateAndEdge();
    expect((features[0] as SketchFeature).regions).toHaveLength(1);
    const out = followModel(features, [{ id: 's1', refs: [lineRef([20, -5, 0], [20, 25, 0])] }])!;
    expect((out[0] as SketchFeature).regions).toHaveLength(2);
    expect(regionsOf(out)).toEqual([0, 1]);
  });

  it('without the remap installed the extrusion would keep only half', () => {
    installSketchFollowers({ followSketchModel });
    const out = followModel(plateAndEdge(), [{ id: 's1', refs: [lineRef([20, -5, 0], [20, 25, 0])] }])!;
    expect(regionsOf(out)).toEqual([0]);
  });
});
