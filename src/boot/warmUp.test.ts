import { describe, expect, it } from 'vitest';
import { isKind, type Feature } from '../model/types';
import { edgeMidpoint, warmUpKernel, type WarmResult } from './warmUp';

function recorder(first: WarmResult) {
  const lists: Feature[][] = [];
  const rebuild = async (features: Feature[]) => {
    lists.push(features);
    return lists.length === 1 ? first : { meshes: [] };
  };
  return { lists, rebuild };
}

describe('warmUpKernel', () => {
  it('extrudes the plate region (the one with the hole), then fillets the middle of the first edge', async () => {
    const edge = new Float32Array([0, 0, 0, 5, 0, 0, 10, 0, 0, 15, 0, 0, 20, 0, 0]);
    const { lists, rebuild } = recorder({ meshes: [{ edges: [edge, new Float32Array([1, 2, 3])] }] });
    await warmUpKernel(rebuild);
    expect(lists).toHaveLength(2);
    const [sketch, extrude] = lists[0];
    expect(sketch).toMatchObject({ id: 'warm-s', name: 'warm', type: 'sketch' });
    if (!isKind(sketch, 'sketch') || !isKind(extrude, 'extrude')) throw new Error('a sketch and an extrusion first');
    expect(extrude).toMatchObject({
      id: 'warm-e',
      type: 'extrude',
      sketch: 'warm-s',
      distance: 10,
      distance2: 0,
      direction: 'one',
      through: false,
      reverse: false,
      operation: 'new',
    });
    const [picked] = extrude.regions;
    expect(sketch.regions[picked].loops).toHaveLength(2);
    expect(lists[1].slice(0, 2)).toEqual(lists[0]);
    // 15 values: m = floor(15 / 6) * 3 = 6, the point (10, 0, 0)
    expect(lists[1][2]).toEqual({
      id: 'warm-f',
      name: 'warm',
      type: 'fillet',
      radius: 1,
      edges: [{ body: 0, p: [10, 0, 0] }],
    });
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

describe('edgeMidpoint', () => {
  it.each([
    [[1, 2, 3, 4, 5, 6], [4, 5, 6]],
    [[0, 0, 0, 1, 1, 1, 2, 2, 2], [1, 1, 1]],
    [[0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0], [2, 0, 0]],
  ])('of %j is %j', (line, point) => {
    expect(edgeMidpoint(line)).toEqual(point);
  });
});
