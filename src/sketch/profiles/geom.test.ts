import { describe, expect, it } from 'vitest';
import { circle, con, line, sk } from '../fixtures';
import { solve } from '../solver';
import { computeRegions, sketchGeom } from './index';

describe('sketchGeom', () => {
  it('writes one record per entity with the fields of its kind', () => {
    const s = sk({ a: [0, 0], b: [10, 0], c: [5, 5], d: [0, 10], e: [3, 3] }, [
      line('l', 'a', 'b', { centerline: true, construction: true }),
      circle('k', 'c', 4),
      { id: 'r', kind: 'arc', c: 'c', p1: 'b', p2: 'd' },
      { id: 'p', kind: 'point', p: 'e', center: true },
      { id: 'el', kind: 'ellipse', c: 'c', r1: 6, r2: 2, rot: 0.5 },
      { id: 't', kind: 'text', p: 'a', text: 'Hi', size: 7 },
    ]);
    expect(sketchGeom(s)).toEqual([
      { id: 'l', k: 'line', a: [0, 0], b: [10, 0], construction: true, axis: true },
      { id: 'k', k: 'circle', c: [5, 5], r: 4, construction: false },
      { id: 'r', k: 'arc', c: [5, 5], a: [10, 0], b: [0, 10], r: Math.hypot(5, 5), construction: false },
      { id: 'p', k: 'point', a: [3, 3], center: true, construction: false },
      { id: 'el', k: 'ellipse', c: [5, 5], r: 6, r2: 2, rot: 0.5, construction: false },
      { id: 't', k: 'text', a: [0, 0], r: 7, text: 'Hi', construction: false },
    ]);
  });

  it('writes poles only for a spline with a handle, and a closed spline exactly closed', () => {
    const s = sk({ a: [0, 0], b: [10, 0], c: [10, 8], z: [3e-7, 0] }, [
      { id: 's1', kind: 'spline', pts: ['a', 'b', 'c'] },
      { id: 's2', kind: 'spline', pts: ['a', 'b', 'c', 'z'], tangents: [null, [0, 1], null, null] },
    ]);
    const [g1, g2] = sketchGeom(s);
    expect(g1.poles).toBeUndefined();
    expect(g2.pts![3]).toEqual(g2.pts![0]);
    expect(g2.poles).toHaveLength(10);
    expect(g2.poles![9]).toEqual(g2.poles![0]);
  });

  it('throws on an entity that names a missing point', () => {
    expect(() => sketchGeom(sk({ a: [0, 0] }, [line('l', 'a', 'gone')]))).toThrow(/missing point gone/);
  });

  it.each([
    ['within the merge tolerance are written at one place', 5e-6, true],
    ['farther apart are left where they are', 1e-3, false],
  ])('points tied by a coincident constraint %s', (_, gap, joined) => {
    const s = sk(
      { a: [0, 0], b: [10, 0], c: [10 + gap, gap], d: [10, 10] },
      [line('l1', 'a', 'b'), line('l2', 'c', 'd')],
      [con('coincident', ['b', 'c'])],
    );
    const [g1, g2] = sketchGeom(s);
    expect(g2.a![0] === g1.b![0] && g2.a![1] === g1.b![1]).toBe(joined);
  });

  it('a triangle closed by coincident constraints is closed for the service', () => {
    // three separate lines whose ends are tied by constraints, not by shared points
    const s = sk(
      { a: [0, 0, 'fixed'], b: [10, 0.2], b2: [10.3, 0], c: [4, 7], c2: [4.2, 7.1], a2: [0.1, 0.1] },
      [line('l1', 'a', 'b'), line('l2', 'b2', 'c'), line('l3', 'c2', 'a2')],
      [
        con('coincident', ['b', 'b2']),
        con('coincident', ['c', 'c2']),
        con('coincident', ['a2', 'a']),
        con('horizontal', ['l1']),
      ],
    );
    const res = solve(s);
    expect(res.ok).toBe(true);
    const g = sketchGeom(res.sketch);
    expect(g[1].a).toEqual(g[0].b);
    expect(g[2].a).toEqual(g[1].b);
    expect(g[2].b).toEqual(g[0].a);
    expect(computeRegions(res.sketch)).toHaveLength(1);
  });
});
