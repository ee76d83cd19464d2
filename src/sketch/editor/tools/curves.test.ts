import { describe, expect, it } from 'vitest';
import type { V2 } from '../../../model/types';
import { dist, distToLine } from '../../snap/geom';
import { setSketch } from '../session';
import { NO_TANGENT_CIRCLE, tangentCircleStart } from './curves';
import { drive, st } from '../../testing/toolDriver';

type D = ReturnType<typeof drive>;
const round = (p: V2) => p.map((v) => +v.toFixed(6));

/** Lines drawn with the line tool, one chain per list of points. */
function lines(d: D, ...chains: V2[][]): void {
  d.use('line');
  for (const chain of chains) {
    d.click(...chain);
    d.keys('Escape');
  }
}

describe('Tangent Circle', () => {
  it.each([
    [
      'a triangle: its incircle',
      [
        [
          [0, 0],
          [12, 0],
          [0, 9],
          [0, 0],
        ],
      ],
      [
        [6, 0],
        [6, 4.5],
        [0, 4.5],
      ],
      [3, 3],
      3,
    ],
    [
      'two parallel lines and a crossing one',
      [
        [
          [0, 0],
          [20, 0],
        ],
        [
          [0, 10],
          [20, 10],
        ],
        [
          [2, -5],
          [2, 15],
        ],
      ],
      [
        [10, 0],
        [10, 10],
        [2, 5],
      ],
      null,
      null,
    ],
  ] as [string, V2[][], V2[], V2 | null, number | null][])(
    'touches the three lines of %s',
    (_n, chains, picks, c, r) => {
      const d = drive('circleTangent');
      lines(d, ...chains);
      d.use('circleTangent');
      d.click(...picks);
      const [circle] = d.of('circle');
      expect(circle).toBeDefined();
      expect(d.kinds(circle.id)).toEqual(['tangent', 'tangent', 'tangent']);
      const centre = d.at(circle.c);
      if (c) expect(round(centre)).toEqual(c);
      if (r) expect(circle.r).toBeCloseTo(r, 6);
      // the lines are free: the solver may move them, but the circle touches all three
      for (const l of d.of('line')) expect(distToLine(centre, d.at(l.p1), d.at(l.p2))).toBeCloseTo(circle.r, 6);
    },
  );

  it('starts at the cursor with its distance from the first line when two lines are parallel', () => {
    const start = tangentCircleStart(
      [
        [
          [0, 0],
          [1, 0],
        ],
        [
          [0, 10],
          [1, 10],
        ],
        [
          [2, 0],
          [2, 1],
        ],
      ],
      [6, 4],
    );
    expect(start).toEqual({ c: [6, 4], r: 4 });
  });

  it('takes a line once and ignores clicks off lines', () => {
    const d = drive('circleTangent');
    lines(d, [
      [0, 0],
      [12, 0],
      [0, 9],
      [0, 0],
    ]);
    d.use('circleTangent');
    d.click([6, 0], [6, 0], [30, 30]);
    expect(d.core.prompt()?.step).toBe('Click line 2 of 3');
  });

  it('says so when no circle touches three parallel lines', () => {
    const d = drive('circleTangent');
    const ys = [0, 5, 20];
    setSketch({
      points: ys.flatMap((y) => [
        { id: `a${y}`, x: 0, y, fixed: true },
        { id: `b${y}`, x: 20, y, fixed: true },
      ]),
      entities: ys.map((y) => ({ id: `l${y}`, kind: 'line' as const, p1: `a${y}`, p2: `b${y}` })),
      constraints: [],
    });
    d.click([10, 0], [10, 5], [10, 20]);
    expect(d.of('circle')).toHaveLength(0);
    expect(st().message).toEqual({ text: NO_TANGENT_CIRCLE, level: 'error' });
  });
});

describe('Ellipse', () => {
  it.each([
    ['along x', [10, 0] as V2, [3, 4] as V2, { r1: 10, r2: 4, rot: 0 }],
    ['turned', [6, 8] as V2, [-4, 3] as V2, { r1: 10, r2: 5, rot: Math.atan2(8, 6) }],
  ])('takes the first axis and the distance from it (%s)', (_n, axis, third, want) => {
    const d = drive('ellipse');
    d.click([0, 0], axis, third);
    const [e] = d.of('ellipse');
    expect(round(d.at(e.c))).toEqual([0, 0]);
    expect([e.r1, e.r2, e.rot].map((v) => +v.toFixed(9))).toEqual(
      [want.r1, want.r2, want.rot].map((v) => +v.toFixed(9)),
    );
  });

  it('makes nothing for a third point on the first axis', () => {
    const d = drive('ellipse');
    d.click([0, 0], [10, 0], [4, 0]);
    expect(d.of('ellipse')).toHaveLength(0);
  });
});

describe('Spline', () => {
  const fits: V2[] = [
    [0, 0],
    [10, 5],
    [20, 0],
  ];
  it.each([
    ['Enter', (d: D) => d.keys('Enter')],
    ['Escape', (d: D) => d.keys('Escape')],
    ['OK', (d: D) => d.core.ok()],
    ['a double click', (d: D) => d.core.doubleClick([20, 0])],
  ])('%s finishes it with the clicked fit points', (_n, finish) => {
    const d = drive('spline');
    d.click(...fits);
    expect(d.core.prompt()).toEqual({
      step: 'Click point 4',
      tip: 'OK / Enter finishes  ·  click the first point to close',
    });
    finish(d);
    const [s] = d.of('spline');
    expect(s.pts.map((id) => round(d.at(id)))).toEqual(fits.map(round));
    expect(st().sketchTool).toBe('spline');
  });

  it('closes on a click at its first point, with the same point id first and last', () => {
    const d = drive('spline');
    d.click([5, 5], [15, 10], [25, 5], [15, 0], [5.3, 5.2]);
    const [s] = d.of('spline');
    expect(s.pts).toHaveLength(5);
    expect(s.pts[4]).toBe(s.pts[0]);
    expect(d.core.busy).toBe(false);
  });

  it('makes nothing from one point, and the second click of a double click adds no point', () => {
    const d = drive('spline');
    d.click([0, 0]);
    d.keys('Enter');
    expect(d.of('spline')).toHaveLength(0);
    d.click([0, 0], [10, 5], [10, 5]);
    d.core.doubleClick([10, 5]);
    expect(d.of('spline')[0].pts).toHaveLength(2);
  });

  it('reuses an existing point it snaps to', () => {
    const d = drive('spline');
    d.click([0, 0], [10, 5]);
    d.keys('Enter');
    const first = d.of('spline')[0].pts[0];
    expect(first).toBe('o');
    expect(dist(d.at(first), [0, 0])).toBe(0);
  });
});
