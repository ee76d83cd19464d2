import { describe, expect, it } from 'vitest';
import { isKind, type Feature, type SketchFeature } from '../model/types';
import { edgeMidpoint, plateRegion, warmSketch, warmUpKernel, type WarmResult } from './warmUp';

// What the real kernel makes of the warm-up's part is checked in the browser tests (e2e/boot);
// here a recording rebuild shows what the warm-up asks for and when it stops.
function recorder(first: WarmResult) {
  const lists: Feature[][] = [];
  const rebuild = async (features: Feature[]) => {
    lists.push(features);
    return lists.length === 1 ? first : { meshes: [] };
  };
  return { lists, rebuild };
}

describe('warmUpKernel', () => {
  it('extrudes the holed profile of its sketch as a new body, then fillets that body at the middle of its first edge', async () => {
    const edge = new Float32Array([0, 0, 0, 5, 0, 0, 10, 0, 0, 15, 0, 0, 20, 0, 0]);
    const { lists, rebuild } = recorder({ meshes: [{ edges: [edge, new Float32Array([1, 2, 3])] }] });
    await warmUpKernel(rebuild);
    expect(lists).toHaveLength(2);

    const [sketch, extrude] = lists[0];
    if (!isKind(sketch, 'sketch') || !isKind(extrude, 'extrude')) throw new Error('a sketch and an extrusion first');
    expect(lists[0]).toHaveLength(2);
    expect(extrude.sketch).toBe(sketch.id);
    expect(extrude.operation).toBe('new');
    expect(extrude.regions).toHaveLength(1);
    expect(sketch.regions[extrude.regions[0]].loops).toHaveLength(2);

    // The second rebuild is the first one again with the fillet added.
    expect(lists[1].slice(0, 2)).toEqual(lists[0]);
    const fillet = lists[1][2];
    if (!isKind(fillet, 'fillet')) throw new Error('a fillet third');
    expect(fillet.radius).toBeGreaterThan(0);
    expect(fillet.edges).toEqual([{ body: 0, p: [10, 0, 0] }]);
  });

  it('stops after the plate when the first body shows no edges or there is no body', async () => {
    for (const first of [{ meshes: [] }, { meshes: [{ edges: [] }] }]) {
      const { lists, rebuild } = recorder(first);
      await warmUpKernel(rebuild);
      expect(lists).toHaveLength(1);
    }
  });

  it('passes a failing rebuild on to the boot', async () => {
    await expect(
      warmUpKernel(async () => {
        throw new Error('document error: x');
      }),
    ).rejects.toThrow('document error: x');
  });
});

describe('warmSketch', () => {
  it('is solved into closed profiles, one of them the 20 mm square less its Ø8 hole', () => {
    const sketch = warmSketch();
    const holed = sketch.regions.filter((r) => r.loops.length === 2);
    expect(holed).toHaveLength(1);
    const kinds = holed[0].loops.map((loop) => loop.map((segment) => segment.k).sort());
    expect(kinds).toEqual(expect.arrayContaining([['line', 'line', 'line', 'line'], ['circle']]));
    // The sketch core measures the area on a polygon through the circle, hence the half mm².
    expect(holed[0].area).toBeCloseTo(400 - 16 * Math.PI, 0);
  });
});

describe('plateRegion', () => {
  const withRegions = (loopCounts: number[]) =>
    ({ regions: loopCounts.map((n) => ({ loops: Array.from({ length: n }, () => []) })) }) as unknown as SketchFeature;

  it.each([
    ['the holed region where it comes first', [2, 1], 0],
    ['the holed region where it comes later', [1, 1, 2], 2],
    ['the first holed region of two', [1, 3, 2], 1],
    ['region 0 when none has a hole', [1, 1], 0],
    ['region 0 of a sketch without regions', [], 0],
  ])('picks %s', (_case, loopCounts, picked) => {
    expect(plateRegion(withRegions(loopCounts))).toBe(picked);
  });
});

describe('edgeMidpoint', () => {
  it.each([
    [
      [1, 2, 3, 4, 5, 6],
      [4, 5, 6],
    ],
    [
      [0, 0, 0, 1, 1, 1, 2, 2, 2],
      [1, 1, 1],
    ],
    [
      [0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0],
      [2, 0, 0],
    ],
  ])('of %j is %j', (line, point) => {
    expect(edgeMidpoint(line)).toEqual(point);
  });
});
