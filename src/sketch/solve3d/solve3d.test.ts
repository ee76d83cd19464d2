import { describe, expect, it } from 'vitest';
import type { C3, V3 } from '../../model/types';
import { autoConstrain3d, segLength, solve3d } from './index';

let n = 0;
const c3 = (kind: C3['kind'], a: number, b?: number, value?: number): C3 => ({ id: `c3${n++}`, kind, a, b, value });
const unitOf = (p: V3[], i: number): V3 => {
  const l = segLength(p, i);
  return [0, 1, 2].map((k) => (p[i + 1][k] - p[i][k]) / l) as V3;
};
const dot = (a: V3, b: V3): number => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];

describe('solve3d', () => {
  it('an axisZ segment stands straight above its first point and leaves 4 DOF', () => {
    const r = solve3d(
      [
        [1, 2, 3],
        [4, 6, 10],
      ],
      [c3('axisZ', 0)],
    );
    expect(r.ok).toBe(true);
    expect(r.points[1][0]).toBeCloseTo(r.points[0][0], 9);
    expect(r.points[1][1]).toBeCloseTo(r.points[0][1], 9);
    expect(r.dof).toBe(4);
  });

  it('one fixed point and every segment with an axis and a length leave nothing free', () => {
    const r = solve3d(
      [
        [0, 0, 0],
        [9, 1, 0],
        [9, 11, 2],
      ],
      [c3('fix', 0), c3('axisX', 0), c3('length', 0, undefined, 10), c3('axisY', 1), c3('length', 1, undefined, 5)],
    );
    expect(r.ok).toBe(true);
    expect(r.points[0]).toEqual([0, 0, 0]);
    r.points[2].forEach((v, k) => expect(v).toBeCloseTo([10, 5, 0][k], 9));
    expect(r.dof).toBe(0);
  });

  it('constraints that already hold still count in the DOF', () => {
    const pts: V3[] = [
      [0, 0, 0],
      [0, 0, 5],
    ];
    const r = solve3d(pts, [c3('axisZ', 0), c3('length', 0, undefined, 5)]);
    expect(r.points).toEqual(pts);
    expect(r.dof).toBe(3);
  });

  it.each([
    ['parallel', 'at exactly 90°', [10, 0, 0] as V3, [0, 10, 0] as V3],
    ['perpendicular', 'exactly parallel', [-10, 0, 0] as V3, [10, 0, 0] as V3],
    ['perpendicular', 'exactly antiparallel', [10, 0, 0] as V3, [20, 0, 0] as V3],
  ] as const)('%s on segments %s about a fixed middle point turns the free geometry', (kind, _how, a, b) => {
    const r = solve3d([a, [0, 0, 0], b], [c3('fix', 1), c3(kind, 0, 1)]);
    expect(r.ok).toBe(true);
    expect(r.points[1]).toEqual([0, 0, 0]);
    const d = dot(unitOf(r.points, 0), unitOf(r.points, 1));
    if (kind === 'parallel') expect(Math.abs(d)).toBeCloseTo(1, 9);
    else expect(d).toBeCloseTo(0, 9);
    expect(segLength(r.points, 0)).toBeGreaterThan(1);
    expect(segLength(r.points, 1)).toBeGreaterThan(1);
  });

  it('parallel between segments that carry different axes conflicts', () => {
    const r = solve3d(
      [
        [10, 0, 0],
        [0, 0, 0],
        [0, 10, 0],
      ],
      [c3('axisX', 0), c3('axisY', 1), c3('parallel', 0, 1)],
    );
    expect(r.ok).toBe(false);
  });

  it('a relation that only a zero-length segment meets is a conflict', () => {
    const r = solve3d(
      [
        [0, 0, 0],
        [3, 4, 0],
      ],
      [c3('axisX', 0), c3('axisY', 0)],
    );
    expect(segLength(r.points, 0)).toBeLessThan(1e-6);
    expect(r.ok).toBe(false);
  });

  it('a held point stays where the view put it and the rest follows', () => {
    const r = solve3d(
      [
        [0, 0, 0],
        [9, 0.5, 0.2],
        [10, 7, 0],
      ],
      [c3('fix', 0), c3('axisX', 0), c3('axisY', 1)],
      [2],
    );
    expect(r.ok).toBe(true);
    expect(r.points[2]).toEqual([10, 7, 0]);
    r.points[1].forEach((v, k) => expect(v).toBeCloseTo([10, 0, 0][k], 9));
    // without holding it, the moved point is pulled back part of the way instead
    const free = solve3d(
      [
        [0, 0, 0],
        [9, 0.5, 0.2],
        [10, 7, 0],
      ],
      [c3('fix', 0), c3('axisX', 0), c3('axisY', 1)],
    );
    expect(free.points[2][0]).not.toBeCloseTo(10, 3);
  });

  it('a constraint on a segment that does not exist contributes nothing', () => {
    const r = solve3d(
      [
        [0, 0, 0],
        [1, 1, 1],
      ],
      [c3('axisX', 1), c3('length', -1, undefined, 3), c3('parallel', 0, 4)],
    );
    expect(r.ok).toBe(true);
    expect(r.dof).toBe(6);
  });

  it('equal makes two segments the same length', () => {
    const r = solve3d(
      [
        [0, 0, 0],
        [3, 0, 0],
        [3, 8, 0],
      ],
      [c3('fix', 1), c3('equal', 0, 1)],
    );
    expect(r.ok).toBe(true);
    expect(segLength(r.points, 0)).toBeCloseTo(segLength(r.points, 1), 9);
  });
});

describe('autoConstrain3d', () => {
  const tilted = (deg: number): V3[] => {
    const t = (deg * Math.PI) / 180;
    return [
      [1, 1, 1],
      [1 + 10 * Math.sin(t), 1 + 10 * Math.cos(t), 1],
    ];
  };
  it('adds axisY to a segment 2° off the Y axis, nothing at 4°', () => {
    const mk = (p: string): string => `${p}x`;
    expect(autoConstrain3d(tilted(2), [], mk)).toEqual([{ id: 'c3x', kind: 'axisY', a: 0 }]);
    expect(autoConstrain3d(tilted(4), [], mk)).toEqual([]);
  });

  it('leaves segments that already have an axis', () => {
    const have = [c3('axisZ', 0)];
    expect(autoConstrain3d(tilted(0), have, (p) => p)).toEqual(have);
  });
});
