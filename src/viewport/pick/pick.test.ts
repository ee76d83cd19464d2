import { describe, expect, it } from 'vitest';
import { edgeBeforeFace, edgeRefPoint, planeBeforeFace, regionRank } from './pick';
import { nearestPolyline } from './screenPicks';
import { arrowCone } from './overlays';
import type { ScreenPoint } from './ray';

describe('pick ranking', () => {
  it('regions: the preferred sketch first, then the smaller area', () => {
    const regions = [
      { sketch: 'a', area: 50 },
      { sketch: 'b', area: 400 },
      { sketch: 'b', area: 90 },
      { sketch: 'a', area: 10 },
    ];
    const best = (prefer?: string) =>
      regions.reduce((x, y) => (regionRank(y.sketch, y.area, prefer) < regionRank(x.sketch, x.area, prefer) ? y : x));
    expect(best('b')).toEqual({ sketch: 'b', area: 90 });
    expect(best(undefined)).toEqual({ sketch: 'a', area: 10 });
  });

  it('an edge counts up to 2 tol behind the face hit; a work plane wins only closer than face - tol', () => {
    expect(edgeBeforeFace(11.9, 10, 1)).toBe(true);
    expect(edgeBeforeFace(12.1, 10, 1)).toBe(false);
    expect(edgeBeforeFace(1e9, null, 1)).toBe(true);
    expect(planeBeforeFace(8.9, 10, 1)).toBe(true);
    expect(planeBeforeFace(9.5, 10, 1)).toBe(false);
  });

  it('the reference point of an edge lies on it', () => {
    expect(edgeRefPoint(new Float32Array([0, 0, 0, 4, 2, 0]))).toEqual([2, 1, 0]);
    expect(edgeRefPoint(new Float32Array([0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0]))).toEqual([2, 0, 0]);
    expect(edgeRefPoint(new Float32Array([0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0]))).toEqual([2, 0, 0]);
    expect(edgeRefPoint(new Float32Array())).toBeNull();
  });

  it('3D sketch: points win within tol + 3, segments within tol; one point has segment 0', () => {
    const id = (p: ScreenPoint) => p;
    const poly = [
      { x: 0, y: 0 },
      { x: 100, y: 0 },
      { x: 100, y: 100 },
    ];
    expect(nearestPolyline([poly], id, { x: 100, y: 10.5 }, 8)).toEqual({ poly: 0, segment: 1, t: 0, vertex: 1 });
    expect(nearestPolyline([poly], id, { x: 100, y: 100 }, 8)).toEqual({ poly: 0, segment: 1, t: 1, vertex: 2 });
    const seg = nearestPolyline([poly], id, { x: 40, y: 7 }, 8);
    expect(seg).toMatchObject({ poly: 0, segment: 0 });
    expect(seg!.t).toBeCloseTo(0.4, 9);
    expect(nearestPolyline([poly], id, { x: 40, y: 9 }, 8)).toBeNull();
    expect(nearestPolyline([[{ x: 5, y: 5 }]], id, { x: 6, y: 5 }, 8)).toEqual({
      poly: 0,
      segment: 0,
      t: 1,
      vertex: 0,
    });
  });

  it('dimension arrow cones: min(14 px, a third of the length), none for a zero length', () => {
    expect(arrowCone(300, 0.5)).toEqual({ length: 7, radius: 0.35 * 7 });
    expect(arrowCone(6, 0.5)).toEqual({ length: 2, radius: 0.7 });
    expect(arrowCone(1e-7, 0.5)).toBeNull();
  });
});
