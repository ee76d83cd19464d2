import { describe, expect, it } from 'vitest';
import type { V2 } from '../../../model/types';
import { dist, distToLine } from '../../snap/geom';
import { commonTangents, DRAG_AWAY } from './lineTangents';
import { drive, st } from '../../testing/toolDriver';

type D = ReturnType<typeof drive>;

/** Circles drawn with the circle tool: centre and a point on it. */
function circles(d: D, ...cs: [V2, V2][]): void {
  d.use('circle');
  for (const [c, on] of cs) d.click(c, on);
  d.use('line');
}

/** The one line of the sketch made last, its ends and whether it touches circle `ci`. */
function lastLine(d: D) {
  const lines = d.of('line');
  const l = lines[lines.length - 1];
  const a = d.at(l.p1);
  const b = d.at(l.p2);
  return {
    l,
    a,
    b,
    touches: (ci: string) => {
      const c = d.of('circle').find((x) => x.id === ci)!;
      return Math.abs(distToLine(d.at(c.c), a, b) - c.r) < 1e-6;
    },
  };
}

describe('tangent lines of the line tool', () => {
  it('ends a chain line on the touch point near the cursor, tangent, and goes on from there', () => {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    const [ci] = d.of('circle');
    d.click([0, 10], [4.4, 2.4]);
    const { l, b, touches } = lastLine(d);
    expect(touches(ci.id)).toBe(true);
    expect(dist(b, [0, 0])).toBeCloseTo(5, 6);
    expect(d.kinds(l.id)).toEqual(['tangent']);
    expect(d.kinds(l.p2)).toEqual(['pointOnCircle']);
    expect(d.core.chainLast).toBe(l.p2);
  });

  it('leaves a point on a circle along its tangent instead of making the line vertical', () => {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    const [ci] = d.of('circle');
    d.click([5, 0], [5.1, 8]);
    const { l, b, touches } = lastLine(d);
    expect(touches(ci.id)).toBe(true);
    expect(b[0]).toBeCloseTo(5, 6);
    expect(d.kinds(l.id)).toEqual(['tangent']);
  });

  it('draws a tangent from a circle pressed and dragged to empty space, on the side of the press', () => {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    const [ci] = d.of('circle');
    d.drag([3.5355, 3.5355], [20, 0]);
    const { l, a, b, touches } = lastLine(d);
    expect(touches(ci.id)).toBe(true);
    expect(a[1]).toBeGreaterThan(0);
    expect(b).toEqual([20, 0]);
    expect(d.kinds(l.p1)).toEqual(['pointOnCircle']);
    expect(d.core.chainLast).toBe(l.p2);
  });

  it.each([
    ['outer', [0, 5] as V2, [20, 3] as V2, (a: V2, b: V2) => a[1] > 0 && b[1] > 0],
    ['inner', [0, 5] as V2, [20, -3] as V2, (a: V2, b: V2) => a[1] > 0 && b[1] < 0],
  ])('joins two circles by the %s tangent nearest the press and release', (_n, from, to, sides) => {
    const d = drive('line');
    circles(
      d,
      [
        [0, 0],
        [5, 0],
      ],
      [
        [20, 0],
        [23, 0],
      ],
    );
    const [c1, c2] = d.of('circle');
    d.drag(from, to);
    const { l, a, b, touches } = lastLine(d);
    expect([touches(c1.id), touches(c2.id)]).toEqual([true, true]);
    expect(sides(a, b)).toBe(true);
    expect(d.kinds(l.id)).toEqual(['tangent', 'tangent']);
    expect(d.core.chainLast).toBeNull();
  });

  it('refuses a drag from a circle released inside it', () => {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    d.drag([0, -5], [0, -2]);
    expect(st().message).toEqual({ text: DRAG_AWAY, level: 'error' });
    expect(d.of('line')).toHaveLength(0);
  });

  it('a dragged line released over a circle ends where it touches it', () => {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    const [ci] = d.of('circle');
    d.drag([0, 12], [-4, 3]);
    const { l, a, b, touches } = lastLine(d);
    expect(a).toEqual([0, 12]);
    expect(touches(ci.id)).toBe(true);
    expect(b[0]).toBeLessThan(0);
    expect(d.kinds(l.p2)).toEqual(['pointOnCircle']);
  });

  it('a dragged line away from curves is one line from the press to the release', () => {
    const d = drive('line');
    d.drag([10, 10], [30, 17]);
    const { a, b } = lastLine(d);
    expect([a, b]).toEqual([
      [10, 10],
      [30, 17],
    ]);
  });

  it('finds two outer and two inner tangents of apart circles, each touching both', () => {
    const pairs = commonTangents([0, 0], 5, [20, 0], 3);
    expect(pairs).toHaveLength(4);
    for (const [p, q] of pairs) {
      expect(dist(p, [0, 0])).toBeCloseTo(5, 9);
      expect(dist(q, [20, 0])).toBeCloseTo(3, 9);
      expect(distToLine([0, 0], p, q)).toBeCloseTo(5, 9);
      expect(distToLine([20, 0], p, q)).toBeCloseTo(3, 9);
    }
  });
});

describe('tracking after a tangent line made by dragging', () => {
  /** The line tool's drag, with a circle of radius 5 about the origin drawn first. */
  function dragged(from: V2, to: V2) {
    const d = drive('line');
    circles(d, [
      [0, 0],
      [5, 0],
    ]);
    d.drag(from, to);
    return { d, line: lastLine(d) };
  }

  it.each([
    ['from a circle to empty space', [0, -5] as V2, [20, -10] as V2],
    ['towards a circle, ending on it', [0, 12] as V2, [-4, 3] as V2],
  ])('a tangent dragged %s leaves the reference at its end, where the chain goes on', (_, from, to) => {
    const { d, line } = dragged(from, to);
    expect(d.core.tracking.ref).toBe(line.l.p2);
    expect(d.core.chainLast).toBe(line.l.p2);
  });

  it('a tangent between two circles leaves the reference at its touch point on the pressed one', () => {
    const d = drive('line');
    circles(
      d,
      [
        [0, 0],
        [5, 0],
      ],
      [
        [20, 0],
        [23, 0],
      ],
    );
    d.drag([0, 5], [20, 3]);
    const { l, a } = lastLine(d);
    expect(d.core.chainLast).toBeNull();
    expect(dist(a, [0, 5])).toBeLessThan(1);
    expect(d.core.tracking.ref).toBe(l.p1);
    // the next line, waiting for its start, measures from there
    expect(d.core.stage()).toEqual({ kind: 'track', ref: a });
  });
});
