import { beforeEach, describe, expect, it } from 'vitest';
import type { Command } from '../../model/session';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { PickHost } from '../rules';
import { hoverMarkers } from './hoverMarkers';

/** A scene whose only corner in reach is (5, 5, 5); it remembers the radius asked for. */
function host(corner: [number, number, number] | null) {
  const asked: number[] = [];
  const scene = {
    pickBodies: () => [],
    pick: () => null,
    snapVertex: (_x: number, _y: number, _extra?: unknown, radius = 14) => {
      asked.push(radius);
      return corner;
    },
    toScreen: () => ({ x: 0, y: 0 }),
    cursorRay: () => ({ origin: [0, 0, 100] as [number, number, number], dir: [0, 0, -1] as [number, number, number] }),
    viewDir: () => [0, 0, -1] as [number, number, number],
  };
  return { host: { scene, startSketch: () => {} } as unknown as PickHost, asked };
}
const run = (draft: object, pick: Command['pick']) =>
  useStore.setState({ command: { kind: (draft as { type: string }).type, draft, pick } as unknown as Command });

describe('markers that follow the cursor', () => {
  beforeEach(() => resetStore());

  it('marks nothing without a command or for picks that take no points', () => {
    expect(hoverMarkers(host([5, 5, 5]).host, { x: 1, y: 1 }, null)).toBeNull();
    run({ id: 'f', type: 'fillet', edges: [] }, 'edge');
    expect(hoverMarkers(host([5, 5, 5]).host, { x: 1, y: 1 }, null)).toBeNull();
  });

  it('marks the corner a work point would snap to within 14 pixels, and nothing away from corners', () => {
    run({ id: 'p', type: 'workPoint', point: [0, 0, 0] }, 'point3d');
    const near = host([5, 5, 5]);
    expect(hoverMarkers(near.host, { x: 1, y: 1 }, null)?.points?.map((m) => m.point)).toEqual([[5, 5, 5]]);
    expect(near.asked).toEqual([14]);
    expect(hoverMarkers(host(null).host, { x: 1, y: 1 }, null)).toBeNull();
  });

  it('reaches 12 pixels for a work axis picking references', () => {
    run({ id: 'a', type: 'workAxis', origin: [0, 0, 0], dir: [0, 0, 1] }, 'axisRef');
    const near = host([5, 5, 5]);
    expect(hoverMarkers(near.host, { x: 1, y: 1 }, null)?.points?.length).toBe(1);
    expect(near.asked).toEqual([12]);
  });

  it('shows a 3D sketch the point it would add, with a rubber band from its last point', () => {
    run({ id: 'k', type: 'sketch3d', points: [[1, 2, 3]] }, 'point3d');
    const m = hoverMarkers(host([5, 5, 5]).host, { x: 1, y: 1 }, null);
    expect(m?.points?.map((p) => p.point)).toEqual([[5, 5, 5]]);
    expect(m?.band).toEqual({ a: [1, 2, 3], b: [5, 5, 5] });
  });
});
