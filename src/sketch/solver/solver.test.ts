import { describe, expect, it } from 'vitest';
import type { SketchData, V2 } from '../../model/types';
import { arc, canTurn, circle, con, line, moveSketch, movePoint, pt, sk, type Motion } from '../fixtures';
import { solve } from './index';

const dist = (a: V2, b: V2): number => Math.hypot(a[0] - b[0], a[1] - b[1]);
const radius = (s: SketchData, id: string): number => {
  const e = s.entities.find((q) => q.id === id);
  return e?.kind === 'circle' ? e.r : NaN;
};
const dir = (s: SketchData, p: string, q: string): V2 => {
  const a = pt(s, p);
  const b = pt(s, q);
  const l = dist(a, b);
  return [(b[0] - a[0]) / l, (b[1] - a[1]) / l];
};

const RECT = {
  a: [0, 0, 'fixed'] as [number, number, 'fixed'],
  b: [78, 3] as V2,
  c: [83, 41] as V2,
  d: [-2, 38] as V2,
};
const rectLines = [line('l1', 'a', 'b'), line('l2', 'b', 'c'), line('l3', 'c', 'd'), line('l4', 'd', 'a')];
const rectSketch = (w: number) =>
  sk(RECT, rectLines, [
    con('horizontal', ['l1']),
    con('horizontal', ['l3']),
    con('vertical', ['l2']),
    con('vertical', ['l4']),
    con('distance', ['l1'], { value: w }),
    con('distance', ['l2'], { value: 40 }),
  ]);

interface Case {
  name: string;
  sketch: SketchData;
  lock?: string[];
  ok: boolean;
  dof: number;
  /** points that must not move at all */
  still?: string[];
  /** reads absolute coordinates (a dangling reference reads the origin), so it is not moved */
  anchored?: boolean;
  check?: (s: SketchData) => void;
}

const cases: Case[] = [
  { name: 'only the origin', sketch: sk({}, []), ok: true, dof: 0 },
  {
    name: 'a free line stays where it is',
    sketch: sk({ a: [1, 2], b: [7, 9] }, [line('l', 'a', 'b')]),
    ok: true,
    dof: 4,
    still: ['a', 'b'],
  },
  {
    name: 'dragging one end of a free line leaves the other end',
    sketch: sk({ a: [1, 2], b: [17, -3] }, [line('l', 'a', 'b')]),
    lock: ['b'],
    ok: true,
    dof: 2,
    still: ['a', 'b'],
  },
  {
    name: 'a horizontal line moves both ends halfway, x untouched',
    sketch: sk({ a: [0, 0], b: [10, 1] }, [line('l', 'a', 'b')], [con('horizontal', ['l'])]),
    ok: true,
    dof: 3,
    check: (s) => {
      expect(pt(s, 'a')).toEqual([expect.closeTo(0, 9), expect.closeTo(0.5, 9)]);
      expect(pt(s, 'b')).toEqual([expect.closeTo(10, 9), expect.closeTo(0.5, 9)]);
    },
  },
  {
    name: 'a dimensioned rectangle is fully defined',
    sketch: rectSketch(80),
    ok: true,
    dof: 0,
    still: ['a'],
    check: (s) => {
      expect(pt(s, 'c')[0]).toBeCloseTo(80, 9);
      expect(pt(s, 'c')[1]).toBeCloseTo(40, 9);
    },
  },
  {
    name: 'rectangle width changed from 80 to 100 moves only the right side',
    sketch: (() => {
      const s = solve(rectSketch(80)).sketch;
      return { ...s, constraints: s.constraints.map((c) => (c.value === 80 ? { ...c, value: 100 } : c)) };
    })(),
    ok: true,
    dof: 0,
    still: ['a', 'd'],
    check: (s) => expect(pt(s, 'b')).toEqual([expect.closeTo(100, 9), expect.closeTo(0, 9)]),
  },
  {
    name: 'horizontal and vertical on one line with a length conflict',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [10, 5] },
      [line('l', 'a', 'b')],
      [con('horizontal', ['l']), con('vertical', ['l']), con('distance', ['l'], { value: 20 })],
    ),
    ok: false,
    dof: 0,
    still: ['a'],
    check: (s) => expect(dist(pt(s, 'a'), pt(s, 'b'))).toBeLessThan(20),
  },
  {
    name: 'a driven distance adds no equation',
    sketch: sk({ a: [1, 1], b: [4, 5] }, [], [con('distance', ['a', 'b'], { value: 50, driven: true })]),
    ok: true,
    dof: 4,
    still: ['a', 'b'],
  },
  {
    name: 'an angle of 370° on one line behaves as 10°',
    sketch: sk({ a: [0, 0, 'fixed'], b: [10, 0] }, [line('l', 'a', 'b')], [con('angle', ['l'], { value: 370 })]),
    ok: true,
    dof: 1,
    check: (s) => {
      const [x, y] = pt(s, 'b');
      expect((Math.atan2(y, x) * 180) / Math.PI).toBeCloseTo(10, 7);
    },
  },
  {
    name: 'a tangent arc on a line end cannot turn about that end',
    sketch: sk(
      { a: [0, 0], p: [10, 0], c: [10, 5.2], q: [15, 5] },
      [line('l', 'a', 'p'), arc('r', 'c', 'p', 'q')],
      [con('tangent', ['l', 'r'])],
    ),
    ok: true,
    dof: 6,
    check: (s) => {
      const [ux, uy] = dir(s, 'a', 'p');
      const c = pt(s, 'c');
      const p = pt(s, 'p');
      expect(Math.abs(ux * (c[0] - p[0]) + uy * (c[1] - p[1]))).toBeLessThan(1e-7);
    },
  },
  {
    name: 'two tangent circles with s = −1 end up one inside the other',
    sketch: sk(
      { c1: [0, 0, 'fixed'], c2: [3, 1] },
      [circle('k1', 'c1', 10), circle('k2', 'c2', 4)],
      [
        con('tangent', ['k1', 'k2'], { s: -1 }),
        con('radius', ['k1'], { value: 10 }),
        con('radius', ['k2'], { value: 4 }),
      ],
    ),
    ok: true,
    dof: 1,
    check: (s) => expect(dist(pt(s, 'c1'), pt(s, 'c2'))).toBeCloseTo(6, 8),
  },
  {
    name: 'a circle whose radius is fixed keeps it while its centre moves',
    sketch: sk(
      { c: [0, 0], p: [20, 0, 'fixed'] },
      [circle('k', 'c', 7)],
      [con('fix', ['k']), con('pointOnCircle', ['p', 'k'])],
    ),
    ok: true,
    dof: 1,
    check: (s) => {
      expect(radius(s, 'k')).toBe(7);
      expect(dist(pt(s, 'c'), [20, 0])).toBeCloseTo(7, 8);
    },
  },
  {
    name: 'a reference to a deleted point reads the origin',
    sketch: sk({ a: [3, 4] }, [], [con('coincident', ['a', 'gone'])]),
    anchored: true,
    ok: true,
    dof: 0,
    check: (s) => {
      expect(pt(s, 'a')[0]).toBeCloseTo(0, 9);
      expect(pt(s, 'a')[1]).toBeCloseTo(0, 9);
    },
  },
  {
    name: 'parallel, perpendicular and equal lines',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [10, 1], c: [0, 5], d: [9, 8], e: [20, 0], f: [21, 6] },
      [line('l1', 'a', 'b'), line('l2', 'c', 'd'), line('l3', 'e', 'f')],
      [con('parallel', ['l1', 'l2']), con('perpendicular', ['l1', 'l3']), con('equal', ['l1', 'l3'])],
    ),
    ok: true,
    dof: 7,
    check: (s) => {
      const u = dir(s, 'a', 'b');
      const w = dir(s, 'c', 'd');
      const z = dir(s, 'e', 'f');
      expect(Math.abs(u[0] * w[1] - u[1] * w[0])).toBeLessThan(1e-8);
      expect(Math.abs(u[0] * z[0] + u[1] * z[1])).toBeLessThan(1e-8);
      expect(dist(pt(s, 'a'), pt(s, 'b'))).toBeCloseTo(dist(pt(s, 'e'), pt(s, 'f')), 8);
    },
  },
  {
    name: 'point on line, midpoint, collinear and symmetric',
    sketch: sk(
      {
        a: [0, 0, 'fixed'],
        b: [10, 0, 'fixed'],
        p: [3, 2],
        m: [4, 1],
        c: [12, 1],
        d: [15, -1],
        s1: [1, 3],
        s2: [2, -4],
      },
      [line('l', 'a', 'b'), line('k', 'c', 'd')],
      [
        con('pointOnLine', ['p', 'l']),
        con('midpoint', ['m', 'l']),
        con('collinear', ['l', 'k']),
        con('symmetric', ['s1', 's2', 'l']),
      ],
    ),
    ok: true,
    dof: 5,
    check: (s) => {
      expect(pt(s, 'p')[1]).toBeCloseTo(0, 9);
      expect(pt(s, 'm')).toEqual([expect.closeTo(5, 9), expect.closeTo(0, 9)]);
      expect(pt(s, 'c')[1]).toBeCloseTo(0, 9);
      expect(pt(s, 'd')[1]).toBeCloseTo(0, 9);
      expect(pt(s, 's1')[0]).toBeCloseTo(pt(s, 's2')[0], 9);
      expect(pt(s, 's1')[1]).toBeCloseTo(-pt(s, 's2')[1], 9);
    },
  },
  {
    name: 'concentric circles, diameter, equal radii and point on circle',
    sketch: sk(
      { c1: [0, 0, 'fixed'], c2: [1, 1], p: [9, 9] },
      [circle('k1', 'c1', 5), circle('k2', 'c2', 6), circle('k3', 'p', 2)],
      [
        con('concentric', ['k1', 'k2']),
        con('diameter', ['k1'], { value: 12 }),
        con('equal', ['k2', 'k1']),
        con('pointOnCircle', ['p', 'k2']),
      ],
    ),
    ok: true,
    dof: 2,
    check: (s) => {
      expect(radius(s, 'k1')).toBeCloseTo(6, 9);
      expect(radius(s, 'k2')).toBeCloseTo(6, 9);
      expect(radius(s, 'k3')).toBe(2);
      expect(dist(pt(s, 'p'), pt(s, 'c2'))).toBeCloseTo(6, 9);
    },
  },
  {
    name: 'distance of a point from a line and between centres',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [10, 0, 'fixed'], p: [4, 3], c: [30, 4] },
      [line('l', 'a', 'b'), circle('k', 'c', 2)],
      [con('distance', ['p', 'l'], { value: 7 }), con('distance', ['k', 'b'], { value: 12 })],
    ),
    ok: true,
    dof: 3,
    check: (s) => {
      expect(Math.abs(pt(s, 'p')[1])).toBeCloseTo(7, 9);
      expect(dist(pt(s, 'c'), [10, 0])).toBeCloseTo(12, 9);
    },
  },
  {
    name: 'horizontal and vertical distances with signs, angle between lines',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [5, 5], c: [0, 0, 'fixed'], d: [10, 0, 'fixed'], e: [0, 0], f: [3, 8] },
      [line('l1', 'c', 'd'), line('l2', 'e', 'f')],
      [
        con('hDistance', ['a', 'b'], { value: 20, s: -1 }),
        con('vDistance', ['a', 'b'], { value: 15 }),
        con('angle', ['l1', 'l2'], { value: 60 }),
        con('coincident', ['e', 'c']),
      ],
    ),
    ok: true,
    dof: 1,
    check: (s) => {
      expect(pt(s, 'b')).toEqual([expect.closeTo(-20, 9), expect.closeTo(15, 9)]);
      const [x, y] = dir(s, 'e', 'f');
      expect((Math.atan2(y, x) * 180) / Math.PI).toBeCloseTo(60, 7);
    },
  },
  {
    name: 'a slot of two lines and two tangent arcs',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [30, 0.5], c: [31, 11], d: [1, 10], e: [0, 5], f: [30, 5] },
      [line('l1', 'a', 'b'), arc('r1', 'f', 'b', 'c'), line('l2', 'c', 'd'), arc('r2', 'e', 'd', 'a')],
      [
        con('tangent', ['l1', 'r1']),
        con('tangent', ['r1', 'l2']),
        con('tangent', ['l2', 'r2']),
        con('tangent', ['r2', 'l1']),
        con('horizontal', ['l1']),
        con('distance', ['l1'], { value: 30 }),
        con('radius', ['r1'], { value: 5 }),
        con('equal', ['r1', 'r2']),
      ],
    ),
    ok: true,
    dof: 0,
    check: (s) => {
      expect(pt(s, 'c')).toEqual([expect.closeTo(30, 8), expect.closeTo(10, 8)]);
      expect(pt(s, 'e')).toEqual([expect.closeTo(0, 8), expect.closeTo(5, 8)]);
    },
  },
  {
    name: 'a second length on a dimensioned line conflicts',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [10, 0] },
      [line('l', 'a', 'b')],
      [con('distance', ['l'], { value: 10 }), con('distance', ['a', 'b'], { value: 12 })],
    ),
    ok: false,
    dof: 1,
  },
  {
    name: 'a locked point that breaks a dimension cannot be satisfied',
    sketch: sk({ a: [0, 0, 'fixed'], b: [15, 0] }, [line('l', 'a', 'b')], [con('distance', ['l'], { value: 10 })]),
    lock: ['b'],
    ok: false,
    dof: 0,
    still: ['a', 'b'],
  },
  {
    name: 'a redundant but consistent constraint keeps the count right',
    sketch: sk(
      { a: [0, 0, 'fixed'], b: [10, 1], c: [10, 9] },
      [line('l1', 'a', 'b'), line('l2', 'b', 'c'), line('l3', 'c', 'a')],
      [con('horizontal', ['l1']), con('vertical', ['l2']), con('perpendicular', ['l1', 'l2'])],
    ),
    ok: true,
    dof: 2,
  },
];

const motions: Motion[] = [
  { dx: 0, dy: 0, deg: 0 },
  { dx: 123.4, dy: -56.7, deg: 0 },
  { dx: -40, dy: 75.5, deg: 90 },
  { dx: 12, dy: 8, deg: 33 },
];

describe('solve', () => {
  for (const m of motions) {
    const label = `moved by (${m.dx}, ${m.dy}) turned ${m.deg}°`;
    describe(label, () => {
      for (const c of cases) {
        const still = m.dx === 0 && m.dy === 0 && m.deg === 0;
        it.skipIf(!canTurn(c.sketch, m.deg) || (c.anchored && !still))(c.name, () => {
          const input = moveSketch(c.sketch, m);
          const res = solve(input, c.lock);
          expect(res.ok).toBe(c.ok);
          expect(res.dof).toBe(c.dof);
          if (c.ok) expect(res.residual).toBeLessThan(1e-5);
          for (const id of c.still ?? []) expect(dist(pt(res.sketch, id), pt(input, id))).toBeLessThan(1e-10);
          // the same answer as the unmoved sketch, moved; the difference step scales with the
          // coordinates, so an under-defined sketch may land a hair elsewhere on its solutions
          const base = solve(c.sketch, c.lock).sketch;
          for (const p of base.points) expect(dist(pt(res.sketch, p.id), movePoint(m, [p.x, p.y]))).toBeLessThan(1e-5);
          c.check?.(moveBack(res.sketch, m));
        });
      }
    });
  }

  it('keeps the constraint objects and writes circle radii as positive', () => {
    const s = sk({ c: [0, 0, 'fixed'] }, [circle('k', 'c', 3)], [con('radius', ['k'], { value: 4 })]);
    const res = solve(s);
    expect(res.sketch.constraints).toBe(s.constraints);
    expect(radius(res.sketch, 'k')).toBeCloseTo(4, 10);
    expect(s.entities[0]).toEqual(circle('k', 'c', 3));
  });

  it('solves a sketch whose parts are far apart as each part alone', () => {
    const one = rectSketch(80);
    const far = moveSketch(rectSketch(60), { dx: 500, dy: 0, deg: 0 });
    const rename = (id: string) => (id === 'o' ? 'o' : `${id}2`);
    const both: SketchData = {
      points: [...one.points, ...far.points.filter((p) => p.id !== 'o').map((p) => ({ ...p, id: rename(p.id) }))],
      entities: [
        ...one.entities,
        ...far.entities.map((e) =>
          e.kind === 'line' ? { ...e, id: rename(e.id), p1: rename(e.p1), p2: rename(e.p2) } : e,
        ),
      ],
      constraints: [
        ...one.constraints,
        ...far.constraints.map((c) => ({ ...c, id: rename(c.id), refs: c.refs.map(rename) })),
      ],
    };
    const res = solve(both);
    expect(res.ok).toBe(true);
    expect(res.dof).toBe(0);
    expect(pt(res.sketch, 'c2')).toEqual([expect.closeTo(560, 9), expect.closeTo(40, 9)]);
  });
});

function moveBack(s: SketchData, m: Motion): SketchData {
  return moveSketch(moveSketch(s, { dx: -m.dx, dy: -m.dy, deg: 0 }), { dx: 0, dy: 0, deg: -m.deg });
}
