import { describe, expect, it } from 'vitest';
import type { SketchData } from '../../model/types';
import { dist, SketchIndex } from '../snap/geom';
import { entityPolys } from './entityPolys';

const sketch: SketchData = {
  points: [
    { id: 'c', x: 5, y: 5 },
    { id: 'a', x: 0, y: 0 },
    { id: 'b', x: 10, y: 6 },
    { id: 'e', x: 20, y: 0 },
  ],
  entities: [
    { id: 'el', kind: 'ellipse', c: 'c', r1: 6, r2: 2, rot: 0.5 },
    { id: 'sp', kind: 'spline', pts: ['a', 'b', 'e'] },
    { id: 'ln', kind: 'line', p1: 'a', p2: 'b' },
  ],
  constraints: [],
};
const ix = new SketchIndex(sketch);
const ent = (id: string) => sketch.entities.find((e) => e.id === id)!;

describe('entity polylines for drawing', () => {
  it('draws an ellipse as a closed ring on the ellipse', () => {
    const [ring] = entityPolys(ent('el'), ix)!;
    expect(ring[0]).toEqual(ring[ring.length - 1]);
    const [cr, sr] = [Math.cos(0.5), Math.sin(0.5)];
    for (const [x, y] of ring) {
      const u = ((x - 5) * cr + (y - 5) * sr) / 6;
      const v = (-(x - 5) * sr + (y - 5) * cr) / 2;
      expect(u * u + v * v).toBeCloseTo(1, 9);
    }
  });

  it('draws a spline through its fit points from the first to the last', () => {
    const [poly] = entityPolys(ent('sp'), ix)!;
    expect(poly[0]).toEqual([0, 0]);
    expect(poly[poly.length - 1]).toEqual([20, 0]);
    expect(Math.min(...poly.map((p) => dist(p, [10, 6])))).toBeLessThan(1e-9);
  });

  it('leaves lines, circles and arcs to the editor', () => {
    expect(entityPolys(ent('ln'), ix)).toBeNull();
  });
});
