import { describe, expect, it } from 'vitest';
import type { SkArc, V2 } from '../../../model/types';
import { dist } from '../../snap/geom';
import { TANGENT_ARC_START } from './arcs';
import { drive, st } from '../../testing/toolDriver';

type D = ReturnType<typeof drive>;
const round = (p: V2) => p.map((v) => +v.toFixed(6));

/** The unit direction in which an arc leaves point `at` (one of its ends), going away from the arc. */
function leaving(d: D, a: SkArc, at: string): V2 {
  const c = d.at(a.c);
  const p = d.at(at);
  const r = dist(c, p);
  const ccw: V2 = [-(p[1] - c[1]) / r, (p[0] - c[0]) / r];
  return round(a.p1 === at ? ccw : [-ccw[0], -ccw[1]]) as V2;
}

/** A line from the origin to (10, 0), its chain ended. */
function withLine(d: D): void {
  d.use('line');
  d.click([0, 0], [10, 0]);
  d.keys('Escape');
}

/** An arc about the origin counter-clockwise from (5, 0) to (0, 5). */
function withArc(d: D): void {
  d.use('arcCenter');
  d.click([0, 0], [5, 0], [0, 7]);
}

describe('Three Point Arc', () => {
  it.each([
    [
      'above the chord: stored from the end to the start',
      [5, 5] as V2,
      [
        [10, 0],
        [0, 0],
      ],
    ],
    [
      'below the chord: stored from the start to the end',
      [5, -5] as V2,
      [
        [0, 0],
        [10, 0],
      ],
    ],
  ])('through a third point %s', (_n, third, ends) => {
    const d = drive('arc');
    d.click([0, 0], [10, 0], third);
    const [a] = d.of('arc');
    expect([d.at(a.p1), d.at(a.p2)].map(round)).toEqual(ends);
    expect(round(d.at(a.c))).toEqual([5, 0]);
  });

  it('makes nothing when the three clicks are collinear', () => {
    const d = drive('arc');
    d.click([0, 0], [10, 0], [4, 0]);
    expect(d.of('arc')).toHaveLength(0);
    expect(d.core.prompt()?.step).toBe('Click a point on the arc');
  });

  it('started on a free line end continues tangentially, with a "tangent" constraint', () => {
    const d = drive('arc');
    withLine(d);
    d.use('arc');
    d.click([10, 0]);
    expect(d.core.prompt()?.step).toBe('Click the end point  ·  the arc continues smoothly from the line');
    d.click([15, 5]);
    const [line] = d.of('line');
    const [a] = d.of('arc');
    expect(leaving(d, a, line.p2)).toEqual([1, 0]);
    expect(d.kinds(a.id)).toEqual(['tangent']);
  });

  it('with Ctrl held on the line end draws a free arc through three points', () => {
    const d = drive('arc');
    withLine(d);
    d.use('arc');
    d.ctrlClick([10, 0]);
    d.click([20, 0], [15, 5]);
    const [a] = d.of('arc');
    expect(round(d.at(a.c))).toEqual([15, 0]);
    expect(d.kinds(a.id)).toEqual([]);
  });
});

describe('Tangent Arc', () => {
  it.each([
    ['from the end of a line, in the line’s direction', withLine, [10, 0] as V2, [15, 5] as V2, [1, 0]],
    ['from the end of a line, bending the other way', withLine, [10, 0] as V2, [15, -5] as V2, [1, 0]],
    ['from an arc’s p2, counter-clockwise', withArc, [0, 5] as V2, [-3, 8] as V2, [-1, 0]],
    ['from an arc’s p1, clockwise', withArc, [5, 0] as V2, [8, -3] as V2, [0, -1]],
  ])('continues %s', (_n, setup, start, end, dir) => {
    const d = drive('arcTangent');
    setup(d);
    const before = d.of('arc').length;
    d.use('arcTangent');
    d.click(start, end);
    const arcs = d.of('arc');
    expect(arcs).toHaveLength(before + 1);
    const a = arcs[arcs.length - 1];
    const s = [a.p1, a.p2].find((id) => dist(d.at(id), start) < 1e-6)!;
    expect(leaving(d, a, s)).toEqual(dir);
    const ends = [a.p1, a.p2].map((id) => round(d.at(id)));
    expect(ends).toContainEqual(round(end));
    const tan = d.sketch().constraints.find((c) => c.kind === 'tangent')!;
    expect(tan.refs[1]).toBe(a.id);
  });

  it('refuses a first click away from a line or arc end', () => {
    const d = drive('arcTangent');
    withLine(d);
    d.use('arcTangent');
    d.click([5, 3]);
    expect(st().message).toEqual({ text: TANGENT_ARC_START, level: 'error' });
    expect(d.core.prompt()?.step).toBe('Click the end of a line or arc to continue from');
  });

  it('makes nothing for an end straight ahead on the tangent', () => {
    const d = drive('arcTangent');
    withLine(d);
    d.use('arcTangent');
    d.click([10, 0], [20, 0]);
    expect(d.of('arc')).toHaveLength(0);
  });
});

describe('Center Point Arc', () => {
  it('runs counter-clockwise from the start to the end direction at the start’s radius', () => {
    const d = drive('arcCenter');
    d.click([0, 0], [5, 0], [0, 9]);
    const [a] = d.of('arc');
    expect([d.at(a.c), d.at(a.p1), d.at(a.p2)].map(round)).toEqual([
      [0, 0],
      [5, 0],
      [0, 5],
    ]);
  });

  it('turns a typed radius into a radius dimension and a typed sweep into the end', () => {
    const d = drive('arcCenter');
    d.click([1, 1]);
    d.core.move([4, 1.2]);
    d.keys('8', 'Enter');
    d.core.move([1, 5]);
    d.keys('9', '0', 'Enter');
    const [a] = d.of('arc');
    const t = Math.atan2(0.2, 3);
    const at = (ang: number): V2 => [1 + 8 * Math.cos(ang), 1 + 8 * Math.sin(ang)];
    expect([d.at(a.p1), d.at(a.p2)].map(round)).toEqual([round(at(t)), round(at(t + Math.PI / 2))]);
    expect(
      d
        .sketch()
        .constraints.filter((c) => c.kind === 'radius')
        .map((c) => c.value),
    ).toEqual([8]);
  });
});
