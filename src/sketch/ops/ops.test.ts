import { describe, expect, it } from 'vitest';
import type { SketchData, SkEntity, V2 } from '../../model/types';
import { arc, canTurn, circle, con, line, movePoint, moveSketch, sk, type Motion } from '../fixtures';
import { solve } from '../solver';
import { SketchOps } from './index';

const ids = (): ((p: string) => string) => {
  let n = 0;
  return (p) => `${p}_${n++}`;
};

/** Where a case runs: turned and moved by `m`, after a mirror in the y axis when `mirrored`. */
interface Placing {
  m: Motion;
  mirrored: boolean;
}

/** The case's sketch placed: x negated first when mirrored (arcs swap ends, x sizes flip sign). */
function place(s: SketchData, pl: Placing): SketchData {
  if (!pl.mirrored) return moveSketch(s, pl.m);
  const flipped: SketchData = {
    points: s.points.map((p) => ({ ...p, x: -p.x })),
    entities: s.entities.map((e) => (e.kind === 'arc' ? { ...e, p1: e.p2, p2: e.p1 } : e)),
    constraints: s.constraints.map((c) => (c.kind === 'hDistance' ? { ...c, s: -(c.s ?? 1) } : c)),
  };
  return moveSketch(flipped, pl.m);
}

/** Maps the case's own coordinates to the placed sketch's and back. */
class Place {
  constructor(readonly pl: Placing) {}
  vec(v: V2): V2 {
    return movePoint({ ...this.pl.m, dx: 0, dy: 0 }, this.pl.mirrored ? [-v[0], v[1]] : v);
  }
  at(p: V2): V2 {
    const [x, y] = this.vec(p);
    return [x + this.pl.m.dx, y + this.pl.m.dy];
  }
  local(p: V2): V2 {
    const t = (-this.pl.m.deg * Math.PI) / 180;
    const x = p[0] - this.pl.m.dx;
    const y = p[1] - this.pl.m.dy;
    const q: V2 = [Math.cos(t) * x - Math.sin(t) * y, Math.sin(t) * x + Math.cos(t) * y];
    return this.pl.mirrored ? [-q[0], q[1]] : q;
  }
}

/** Reads a result in the case's own frame, wherever it was placed. */
class Frame extends Place {
  constructor(
    readonly s: SketchData,
    pl: Placing,
  ) {
    super(pl);
  }
  pos(id: string): V2 {
    const p = this.s.points.find((q) => q.id === id);
    if (!p) throw new Error(`no point ${id}`);
    return this.local([p.x, p.y]);
  }
  /** An arc's ends as the case sees them: a mirror swaps which end starts the arc. */
  ends(a: SkEntity & { kind: 'arc' }): [V2, V2] {
    const e: [V2, V2] = [this.pos(a.p1), this.pos(a.p2)];
    return this.pl.mirrored ? [e[1], e[0]] : e;
  }
  of<K extends SkEntity['kind']>(kind: K): Extract<SkEntity, { kind: K }>[] {
    return this.s.entities.filter((e) => e.kind === kind) as Extract<SkEntity, { kind: K }>[];
  }
  entity(id: string): SkEntity {
    const e = this.s.entities.find((q) => q.id === id);
    if (!e) throw new Error(`no entity ${id}`);
    return e;
  }
  cons(kind: string): SketchData['constraints'] {
    return this.s.constraints.filter((c) => c.kind === kind);
  }
}

const near = (a: V2, b: V2, digits = 6): void => {
  expect(a[0]).toBeCloseTo(b[0], digits);
  expect(a[1]).toBeCloseTo(b[1], digits);
};
const lengthOf = (f: Frame, e: SkEntity): number => {
  if (e.kind !== 'line') return NaN;
  const a = f.pos(e.p1);
  const b = f.pos(e.p2);
  return Math.hypot(b[0] - a[0], b[1] - a[1]);
};
/** The sorted corner coordinates of the given lines. */
const cornersOf = (f: Frame, lines: SkEntity[]): string[] =>
  [...new Set(lines.flatMap((l) => (l.kind === 'line' ? [l.p1, l.p2] : [])))]
    .map((id) =>
      f
        .pos(id)
        .map((v) => v.toFixed(6))
        .join(','),
    )
    .sort();

interface Case {
  name: string;
  sketch: SketchData;
  /** the operation, given the sketch's motion to place clicks and points */
  run: (ops: SketchOps, at: (p: V2) => V2, place: Place) => boolean;
  check: (f: Frame, before: SketchData) => void;
}

const sx = (...pts: [string, number, number][]): Record<string, V2> =>
  Object.fromEntries(pts.map(([id, x, y]) => [id, [x, y] as V2]));

const rect = sx(['r1', 10, 10], ['r2', 30, 10], ['r3', 30, 20], ['r4', 10, 20]);
const rectLines = [line('e1', 'r1', 'r2'), line('e2', 'r2', 'r3'), line('e3', 'r3', 'r4'), line('e4', 'r4', 'r1')];

const cases: Case[] = [
  {
    name: 'trimming the middle of a line crossed twice leaves two joined pieces',
    sketch: sk(
      sx(['a', 0, 10], ['b', 30, 10], ['c', 10, 0], ['d', 10, 20], ['e', 20, 0], ['f', 20, 20]),
      [line('h', 'a', 'b'), line('v1', 'c', 'd'), line('v2', 'e', 'f')],
      [con('horizontal', ['h']), con('distance', ['h'], { value: 30 })],
    ),
    run: (o, at) => o.trim('h', at([15, 10])),
    check: (f) => {
      const pieces = f.of('line').filter((l) => l.id !== 'v1' && l.id !== 'v2');
      expect(pieces).toHaveLength(2);
      for (const p of pieces) expect(lengthOf(f, p)).toBeCloseTo(10, 9);
      const h = f.entity('h') as SkEntity & { kind: 'line' };
      near(f.pos(h.p2), [10, 10]);
      // a quarter turn of the whole sketch makes the horizontal a vertical
      const upright = f.s.constraints.filter((c) => c.kind === 'horizontal' || c.kind === 'vertical');
      expect(upright.map((c) => c.refs[0]).sort()).toEqual(pieces.map((p) => p.id).sort());
      expect(f.cons('distance')).toHaveLength(0);
      const onLines = f
        .cons('pointOnLine')
        .map((c) => c.refs[1])
        .sort();
      expect(onLines).toEqual(['v1', 'v2']);
    },
  },
  {
    name: 'trimming a circle crossed once removes it',
    sketch: sk(sx(['k', 50, 50], ['a', 50, 50.5], ['b', 70, 50.5]), [circle('ci', 'k', 10), line('l', 'a', 'b')]),
    run: (o, at) => o.trim('ci', at([40, 50])),
    check: (f) => expect(f.of('circle')).toHaveLength(0),
  },
  {
    name: 'trimming a circle cut along x through its centre keeps the arc between the crossings',
    sketch: sk(
      sx(['k', 50, 50], ['a', 35, 50], ['b', 65, 50]),
      [circle('ci', 'k', 10), line('l', 'a', 'b')],
      [con('diameter', ['ci'], { value: 20 })],
    ),
    run: (o, at) => o.trim('ci', at([50, 61])),
    check: (f) => {
      const [a] = f.of('arc');
      expect(f.of('circle')).toHaveLength(0);
      near(f.ends(a)[0], [40, 50]);
      near(f.ends(a)[1], [60, 50]);
      expect(f.cons('radius')).toEqual([expect.objectContaining({ refs: [a.id], value: 10 })]);
    },
  },
  {
    name: 'trimming a line that crosses nothing removes it',
    sketch: sk(sx(['a', 0, 10], ['b', 30, 10]), [line('h', 'a', 'b')]),
    run: (o, at) => o.trim('h', at([5, 10])),
    check: (f) => {
      expect(f.s.entities).toHaveLength(0);
      expect(f.s.points.map((p) => p.id)).toEqual(['o']);
    },
  },
  {
    name: 'splitting a line at a crossing shares the cut point',
    sketch: sk(sx(['a', 0, 10], ['b', 30, 10], ['c', 12, 0], ['d', 12, 20]), [
      line('h', 'a', 'b'),
      line('v', 'c', 'd'),
    ]),
    run: (o, at) => o.split('h', at([14, 10])),
    check: (f) => {
      const pieces = f.of('line').filter((l) => l.id !== 'v');
      expect(pieces.map((p) => lengthOf(f, p)).sort()).toEqual([expect.closeTo(12, 9), expect.closeTo(18, 9)]);
      expect(pieces[0].p2).toBe(pieces[1].p1);
    },
  },
  {
    name: 'extending a line towards a circle stops at the first crossing',
    sketch: sk(sx(['a', 10, 5], ['b', 20, 5], ['k', 50, 5]), [line('l', 'a', 'b'), circle('ci', 'k', 10)]),
    run: (o, at) => o.extend('l', at([19, 5])),
    check: (f) => {
      const l = f.entity('l') as SkEntity & { kind: 'line' };
      near(f.pos(l.p2), [40, 5]);
      expect(f.cons('pointOnCircle')).toEqual([expect.objectContaining({ refs: [l.p2, 'ci'] })]);
    },
  },
  {
    name: 'extending a line at its start reaches back to the line behind it',
    sketch: sk(sx(['a', 20, 5], ['b', 30, 5], ['c', 10, 0], ['d', 10, 10]), [line('l', 'a', 'b'), line('v', 'c', 'd')]),
    run: (o, at) => o.extend('l', at([21, 5])),
    check: (f) => {
      const l = f.entity('l') as SkEntity & { kind: 'line' };
      near(f.pos(l.p1), [10, 5]);
      near(f.pos(l.p2), [30, 5]);
      expect(f.cons('pointOnLine')).toEqual([expect.objectContaining({ refs: [l.p1, 'v'] })]);
    },
  },
  {
    name: 'trimming an arc beyond its only crossing cuts its end piece away',
    sketch: sk(sx(['k', 50, 50], ['p', 60, 50], ['q', 40, 50], ['c', 50, 40], ['d', 50, 70]), [
      arc('r', 'k', 'p', 'q'),
      line('v', 'c', 'd'),
    ]),
    run: (o, at) => o.trim('r', at([43, 57])),
    check: (f) => {
      const [a] = f.of('arc');
      near(f.ends(a)[0], [60, 50]);
      near(f.ends(a)[1], [50, 60]);
      expect(f.cons('pointOnLine')).toHaveLength(1);
    },
  },
  {
    name: 'offsetting a 20 × 10 rectangle by 2 gives 24 × 14 with sharp corners',
    sketch: sk(rect, rectLines, [con('horizontal', ['e1']), con('vertical', ['e2'])]),
    run: (o) => o.offset(['e1', 'e2', 'e3', 'e4'], 2),
    check: (f) => {
      const added = f.of('line').filter((l) => !/^e\d$/.test(l.id));
      expect(added).toHaveLength(4);
      expect(cornersOf(f, added)).toEqual([
        '32.000000,22.000000',
        '32.000000,8.000000',
        '8.000000,22.000000',
        '8.000000,8.000000',
      ]);
    },
  },
  {
    name: 'offsetting a 20 × 10 rectangle by −2 gives 16 × 6',
    sketch: sk(rect, rectLines),
    run: (o) => o.offset(['e1', 'e2', 'e3', 'e4'], -2),
    check: (f) => {
      const added = f.of('line').filter((l) => !/^e\d$/.test(l.id));
      expect(cornersOf(f, added)).toEqual([
        '12.000000,12.000000',
        '12.000000,18.000000',
        '28.000000,12.000000',
        '28.000000,18.000000',
      ]);
    },
  },
  {
    name: 'a fillet of 5 on a square corner of two 20 mm lines keeps the length as a distance',
    sketch: sk(
      sx(['P', 10, 10], ['a', 30, 10], ['b', 10, 30]),
      [line('l1', 'P', 'a'), line('l2', 'P', 'b')],
      [con('distance', ['l1'], { value: 20, expr: '20' }), con('horizontal', ['l1']), con('vertical', ['l2'])],
    ),
    run: (o) => o.fillet('P', 5),
    check: (f) => {
      const [a] = f.of('arc');
      const ends = [f.pos(a.p1), f.pos(a.p2)].map((p) => p.map((v) => v.toFixed(6)).join(',')).sort();
      expect(ends).toEqual(['10.000000,15.000000', '15.000000,10.000000']);
      near(f.pos(a.c), [15, 15]);
      expect(f.cons('distance')).toEqual([expect.objectContaining({ refs: ['a', 'l2'], value: 20 })]);
      expect(f.cons('distance')[0].expr).toBeUndefined();
      expect(
        f
          .cons('tangent')
          .map((c) => c.refs[1])
          .sort(),
      ).toEqual(['l1', 'l2']);
      expect(f.cons('radius')).toEqual([expect.objectContaining({ value: 5 })]);
      expect(f.s.points.some((p) => p.id === 'P')).toBe(false);
    },
  },
  {
    name: 'a fillet moves dimensions on the corner to the new point that keeps them natural',
    sketch: sk(
      sx(['P', 10, 10], ['a', 30, 10], ['b', 10, 30], ['q', 10, 10]),
      [line('l1', 'P', 'a'), line('l2', 'P', 'b'), { id: 'pq', kind: 'point', p: 'q' }],
      [
        con('hDistance', ['o', 'P'], { value: 10 }),
        con('vDistance', ['o', 'P'], { value: 10 }),
        con('distance', ['P', 'b'], { value: 20 }),
        con('coincident', ['q', 'P']),
      ],
    ),
    run: (o) => o.fillet('P', 4),
    check: (f) => {
      const l1 = f.entity('l1') as SkEntity & { kind: 'line' };
      const l2 = f.entity('l2') as SkEntity & { kind: 'line' };
      // the x size now reaches the vertical line's new end, the y size the horizontal line's
      const sizes = f.s.constraints.filter((c) => c.kind === 'hDistance' || c.kind === 'vDistance');
      expect(sizes.map((c) => c.value)).toEqual([10, 10].map((v) => expect.closeTo(v, 9)));
      const byId = (id: string) => f.s.constraints.find((c) => c.id === id)!;
      expect(byId('c0').refs[1]).toBe(l2.p1);
      expect(byId('c1').refs[1]).toBe(l1.p1);
      // a distance between points goes to the point on the line more square to it: l1's
      const d = f.cons('distance')[0];
      expect(d.refs).toEqual([l1.p1, 'b']);
      expect(d.value).toBeCloseTo(Math.hypot(4, 20), 9);
      // the point tied to the corner stays there as a virtual sharp on both lines
      near(f.pos('q'), [10, 10]);
      expect(
        f
          .cons('pointOnLine')
          .map((c) => c.refs.join(' '))
          .sort(),
      ).toEqual(['q l1', 'q l2']);
    },
  },
  {
    name: 'a fillet at the fixed origin corner keeps both lines through the origin',
    sketch: sk(sx(['a', 20, 0], ['b', 0, 20]), [line('l1', 'o', 'a'), line('l2', 'o', 'b')]),
    run: (o) => o.fillet('o', 5),
    check: (f) => {
      near(f.pos('o'), [0, 0]);
      expect(
        f
          .cons('pointOnLine')
          .map((c) => c.refs.join(' '))
          .sort(),
      ).toEqual(['o l1', 'o l2']);
      const l1 = f.entity('l1') as SkEntity & { kind: 'line' };
      expect(l1.p1).not.toBe('o');
    },
  },
  {
    name: 'a fillet between a line and an arc touches both next to the corner',
    sketch: sk(sx(['P', 0, 10], ['a', 0, 30], ['k', 0, 0], ['q', 10, 0]), [
      line('l', 'P', 'a'),
      arc('r', 'k', 'q', 'P'),
    ]),
    run: (o) => o.fillet('P', 2),
    check: (f) => {
      const fil = f.of('arc').find((e) => e.id !== 'r')!;
      const y = Math.sqrt(140);
      near(f.pos(fil.c), [2, y]);
      const l = f.entity('l') as SkEntity & { kind: 'line' };
      near(f.pos(l.p1), [0, y]);
      const r = f.entity('r') as SkEntity & { kind: 'arc' };
      near(f.ends(r as SkEntity & { kind: 'arc' })[1], [20 / 12, (10 * y) / 12]);
      expect(f.cons('tangent')).toEqual(
        expect.arrayContaining([expect.objectContaining({ refs: [fil.id, 'r'], s: 1 })]),
      );
    },
  },
  {
    name: 'a 3 × 5 chamfer puts the 3 along the named line',
    sketch: sk(sx(['P', 10, 10], ['a', 30, 10], ['b', 10, 30]), [line('l1', 'P', 'a'), line('l2', 'P', 'b')]),
    run: (o) => o.chamfer('P', 3, 5, 'l2'),
    check: (f) => {
      const l1 = f.entity('l1') as SkEntity & { kind: 'line' };
      const l2 = f.entity('l2') as SkEntity & { kind: 'line' };
      near(f.pos(l2.p1), [10, 13]);
      near(f.pos(l1.p1), [15, 10]);
      const cut = f.of('line').find((l) => l.id !== 'l1' && l.id !== 'l2')!;
      expect(lengthOf(f, cut)).toBeCloseTo(Math.hypot(3, 5), 9);
    },
  },
  {
    name: 'a mirrored rectangle is tied by one symmetry per point',
    sketch: sk({ ...rect, m1: [40, 0], m2: [40, 30] }, [...rectLines, line('m', 'm1', 'm2', { construction: true })]),
    run: (o, at) => {
      const a = at([40, 0]);
      const b = at([40, 30]);
      const d: V2 = [(b[0] - a[0]) / 30, (b[1] - a[1]) / 30];
      const mirror = (p: V2): V2 => {
        const k = (p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1];
        return [2 * (a[0] + k * d[0]) - p[0], 2 * (a[1] + k * d[1]) - p[1]];
      };
      return o.transform(['e1', 'e2', 'e3', 'e4', 'm'], mirror, { copy: true, mirror: true, mirrorLine: 'm' });
    },
    check: (f) => {
      const sym = f.cons('symmetric');
      expect(sym).toHaveLength(4);
      const copyOf = (id: string): string => sym.find((c) => c.refs[0] === id)!.refs[1];
      near(f.pos(copyOf('r2')), [50, 10]);
      near(f.pos(copyOf('r4')), [70, 20]);
      // the source moves: the copy follows
      const moved = structuredClone(f.s);
      const r2 = moved.points.find((p) => p.id === 'r2')!;
      const shift = f.vec([-3, 0]);
      r2.x += shift[0];
      r2.y += shift[1];
      const solved = new Frame(solve(moved, ['r2', 'm1', 'm2']).sketch, f.pl);
      near(solved.pos(copyOf('r2')), [53, 10]);
    },
  },
  {
    name: 'moving a selection that holds the origin leaves the origin',
    sketch: sk(sx(['a', 10, 5]), [line('l', 'o', 'a')]),
    run: (o, _at, pl) => {
      const d = pl.vec([5, 5]);
      return o.transform(['l'], (p) => [p[0] + d[0], p[1] + d[1]]);
    },
    check: (f) => {
      near(f.pos('o'), [0, 0]);
      near(f.pos('a'), [15, 10]);
    },
  },
  {
    name: 'projecting a circular edge gives a circle about a fixed centre',
    sketch: sk({}, []),
    run: (o, at) =>
      o.project(
        Array.from({ length: 37 }, (_, i) =>
          at([20 + 7.5 * Math.cos((i * Math.PI) / 18), 10 + 7.5 * Math.sin((i * Math.PI) / 18)]),
        ),
      ),
    check: (f) => {
      const [c] = f.of('circle');
      expect(c.r).toBeCloseTo(7.5, 9);
      near(f.pos(c.c), [20, 10], 4);
      expect(f.s.points.find((p) => p.id === c.c)?.fixed).toBe(true);
    },
  },
  {
    name: 'projecting an open circular edge gives a counter-clockwise arc',
    sketch: sk({}, []),
    run: (o, at) =>
      o.project(
        Array.from({ length: 10 }, (_, i) =>
          at([5 * Math.cos((-i * Math.PI) / 18), 5 * Math.sin((-i * Math.PI) / 18)]),
        ),
      ),
    check: (f) => {
      const [a] = f.of('arc');
      near(f.ends(a)[0], [0, -5]);
      near(f.ends(a)[1], [5, 0]);
    },
  },
  {
    name: 'projecting a straight edge gives a line between fixed points',
    sketch: sk({}, []),
    run: (o, at) => o.project([at([1, 1]), at([4, 5]), at([7, 9])]),
    check: (f) => {
      const [l] = f.of('line');
      near(f.pos(l.p1), [1, 1]);
      near(f.pos(l.p2), [7, 9]);
      expect(f.s.points.filter((p) => p.fixed && p.id !== 'o')).toHaveLength(2);
    },
  },
  {
    name: 'projecting a free curve gives a spline of at most 13 fixed points',
    sketch: sk({}, []),
    run: (o, at) => o.project(Array.from({ length: 96 }, (_, i) => at([i, 5 * Math.sin(i / 7) + (i * i) / 300]))),
    check: (f) => {
      const [s] = f.of('spline');
      expect(s.pts.length).toBeLessThanOrEqual(13);
      expect(s.pts.every((id) => f.s.points.find((p) => p.id === id)?.fixed)).toBe(true);
      near(f.pos(s.pts[s.pts.length - 1]), [95, 5 * Math.sin(95 / 7) + 9025 / 300], 3);
    },
  },
  {
    name: 'a circle seen edge-on projects to a line of its diameter and a centre point',
    sketch: sk({}, []),
    run: (o, at) => o.project([at([3.2, 4]), at([10, 4]), at([16.9, 4])], at([10, 4]), 7),
    check: (f) => {
      const [l] = f.of('line');
      expect(lengthOf(f, l)).toBeCloseTo(14, 9);
      const [c] = f.of('point');
      expect(c.center).toBe(true);
      near(f.pos(c.p), [10, 4], 4);
    },
  },
];

const placings: Placing[] = [
  { m: { dx: 0, dy: 0, deg: 0 }, mirrored: false },
  { m: { dx: 37.5, dy: -12.25, deg: 0 }, mirrored: false },
  { m: { dx: -8, dy: 15, deg: 30 }, mirrored: false },
  { m: { dx: 5, dy: -3, deg: 90 }, mirrored: false },
  { m: { dx: 4, dy: 2, deg: 0 }, mirrored: true },
  { m: { dx: -6, dy: 9, deg: 30 }, mirrored: true },
];

describe('sketch edit operations', () => {
  for (const pl of placings) {
    const { m } = pl;
    describe(`${pl.mirrored ? 'mirrored, ' : ''}moved by (${m.dx}, ${m.dy}) and turned ${m.deg}°`, () => {
      for (const c of cases) {
        it.runIf(canTurn(c.sketch, m.deg))(c.name, () => {
          const input = place(c.sketch, pl);
          const ops = new SketchOps(input, ids());
          const where = new Place(pl);
          expect(c.run(ops, (p) => where.at(p), where)).toBe(true);
          const result = ops.clean();
          c.check(new Frame(result, pl), input);
          // the solver keeps every result exactly where the operation put it
          const solved = solve(result);
          expect(solved.ok).toBe(true);
          for (const p of result.points) {
            const q = solved.sketch.points.find((x) => x.id === p.id)!;
            expect(Math.hypot(q.x - p.x, q.y - p.y)).toBeLessThan(1e-6);
          }
        });
      }
    });
  }
});
