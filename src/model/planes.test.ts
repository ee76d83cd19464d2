import { describe, expect, it } from 'vitest';
import {
  HINGE_MESSAGE,
  PARALLEL_PLANES_MESSAGE,
  SAME_POINT_MESSAGE,
  anglePlane,
  axisFromRefs,
  hingeError,
  normalize,
  offsetPlane,
  planeFrom3,
  planeFromFace,
  planeTo2,
  rebasePlane,
  sameLine,
  samePlane,
} from './planes';
import { cross, dot, len, sub } from './vec';
import type { AxisRef, PlaneDef, V3 } from './types';

const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const expectV = (got: V3, want: V3) => want.forEach((w, i) => expect(got[i]).toBeCloseTo(w, 9));

const point = (p: V3): AxisRef => ({ kind: 'point', p });
const line = (origin: V3, dir: V3, what?: string): AxisRef => ({
  kind: 'line',
  origin,
  dir,
  ...(what ? { what } : {}),
});
const plane = (origin: V3, normal: V3, at: V3 = origin): AxisRef => ({
  kind: 'plane',
  plane: { origin, xDir: [1, 0, 0], normal },
  at,
});

describe('axisFromRefs', () => {
  it.each<[string, AxisRef[], ReturnType<typeof axisFromRefs>]>([
    ['no refs', [], null],
    ['one point: incomplete', [point([1, 2, 3])], null],
    ['one line', [line([1, 0, 0], [0, 0, 2])], { origin: [1, 0, 0], dir: [0, 0, 1], label: 'on line' }],
    [
      'one line with its own label',
      [line([0, 0, 0], [0, 3, 0], 'along edge')],
      { origin: [0, 0, 0], dir: [0, 1, 0], label: 'along edge' },
    ],
    [
      'one plane',
      [plane([0, 0, 5], [0, 0, 2], [1, 1, 5])],
      { origin: [1, 1, 5], dir: [0, 0, 1], label: 'normal to face (pick a point or a 2nd plane)' },
    ],
    [
      'two points',
      [point([0, 0, 0]), point([0, 0, 4])],
      { origin: [0, 0, 0], dir: [0, 0, 1], label: 'through 2 points' },
    ],
    ['two points 1e-7 apart', [point([1, 1, 1]), point([1, 1, 1 + 1e-7])], { error: SAME_POINT_MESSAGE }],
    [
      'point and line',
      [line([0, 0, 0], [2, 0, 0]), point([0, 5, 0])],
      { origin: [0, 5, 0], dir: [1, 0, 0], label: 'through point, parallel to line' },
    ],
    [
      'point and plane',
      [plane([0, 0, 0], [0, 1, 0]), point([3, 3, 3])],
      { origin: [3, 3, 3], dir: [0, 1, 0], label: 'normal to plane through point' },
    ],
    [
      'two parallel planes',
      [plane([0, 0, 0], [0, 0, 1]), plane([0, 0, 5], [0, 0, -1])],
      { error: PARALLEL_PLANES_MESSAGE },
    ],
    ['two lines', [line([0, 0, 0], [1, 0, 0]), line([0, 1, 0], [0, 1, 0])], null],
  ])('%s', (_, refs, want) => {
    const got = axisFromRefs(refs);
    if (want === null || 'error' in want) {
      expect(got).toEqual(want);
    } else {
      expect(got && 'label' in got && got.label).toBe(want.label);
      expectV((got as { origin: V3 }).origin, want.origin);
      expectV((got as { dir: V3 }).dir, want.dir);
    }
  });

  it('meets two planes in the line nearest the origin, also with a point among the refs', () => {
    const got = axisFromRefs([plane([0, 0, 3], [0, 0, 1]), point([9, 9, 9]), plane([2, 0, 0], [1, 0, 0])]);
    expect(got && 'label' in got && got.label).toBe('intersection of 2 planes');
    const axis = got as { origin: V3; dir: V3 };
    expectV(axis.origin, [2, 0, 3]);
    expectV(axis.dir, [0, 1, 0]); // (0, 0, 1) × (1, 0, 0)
  });
});

describe('planeFrom3', () => {
  it('puts the origin at the first point and x toward the second', () => {
    const p = planeFrom3([
      [1, 1, 0],
      [3, 1, 0],
      [1, 4, 0],
    ])!;
    expect(p.origin).toEqual([1, 1, 0]);
    expectV(p.xDir, [1, 0, 0]);
    expectV(p.normal, [0, 0, 1]);
  });

  it.each<[string, V3[]]>([
    [
      'collinear',
      [
        [0, 0, 0],
        [1, 1, 1],
        [2, 2, 2],
      ],
    ],
    [
      'nearly collinear',
      [
        [0, 0, 0],
        [1, 0, 0],
        [2, 1e-9, 0],
      ],
    ],
    [
      'a repeated point',
      [
        [0, 0, 0],
        [0, 0, 0],
        [1, 0, 0],
      ],
    ],
    [
      'two points',
      [
        [0, 0, 0],
        [1, 0, 0],
      ],
    ],
  ])('is null for %s', (_, pts) => {
    expect(planeFrom3(pts)).toBeNull();
  });
});

describe('anglePlane and hinges', () => {
  it('turns the base about a line in it', () => {
    const p = anglePlane(XY, { origin: [0, 2, 0], dir: [1, 0, 0] }, 90);
    expect(p.origin).toEqual([0, 2, 0]);
    expectV(p.xDir, [1, 0, 0]);
    expectV(p.normal, [0, -1, 0]);
    expectV(anglePlane(XY, { origin: [0, 0, 0], dir: [1, 0, 0] }, 0).normal, [0, 0, 1]);
    expectV(anglePlane(XY, { origin: [0, 0, 0], dir: [1, 0, 0] }, 0, 5).origin, [0, 0, 5]);
  });

  it.each([0, 30, 90, 137])('contains a line along the base normal at %s degrees', (deg) => {
    const axis = { origin: [1, 2, 3] as V3, dir: [0, 0, 1] as V3 };
    const p = anglePlane(XY, axis, deg);
    expect(Math.abs(dot(p.normal, axis.dir))).toBeLessThan(1e-12);
    expect(Math.abs(dot(sub(axis.origin, p.origin), p.normal))).toBeLessThan(1e-12);
    expect(len(p.normal)).toBeCloseTo(1, 12);
  });

  it('accepts a hinge in or parallel to the base and refuses one that leaves it', () => {
    expect(hingeError(XY, { origin: [0, 0, 7], dir: [1, 1, 0] })).toBeNull();
    expect(hingeError(XY, { origin: [0, 0, 0], dir: [1, 0, 0.0009] })).toBeNull();
    expect(hingeError(XY, { origin: [0, 0, 0], dir: [1, 0, 0.002] })).toBe(HINGE_MESSAGE);
  });

  it('offsets along the unit normal and keeps the frame', () => {
    const p = offsetPlane({ origin: [1, 0, 0], xDir: [0, 1, 0], normal: [2, 0, 0] }, 3);
    expect(p).toEqual({ origin: [4, 0, 0], xDir: [0, 1, 0], normal: [2, 0, 0] });
  });
});

describe('re-basing and tolerances', () => {
  it('keeps x square; an x along the new normal takes an axis direction in the plane', () => {
    // turned 90° about the old y: the old x direction now lies along the new normal
    const p = rebasePlane({ origin: [5, 5, 1], xDir: [1, 0, 0], normal: [0, 0, 1] }, [1, 0, 0], [2, 0, 0]);
    expectV(p.normal, [1, 0, 0]);
    expectV(p.xDir, [0, 1, 0]);
    expectV(p.origin, [2, 5, 1]);
    expect(Math.abs(dot(p.xDir, p.normal))).toBeLessThan(1e-12);
  });

  it('tell lines and planes apart by the stated tolerances', () => {
    const a = { origin: [0, 0, 0] as V3, dir: [1, 0, 0] as V3 };
    expect(sameLine(a, { origin: [5, 5e-5, 0], dir: [-2, 0, 0] })).toBe(true);
    expect(sameLine(a, { origin: [5, 2e-4, 0], dir: [1, 0, 0] })).toBe(false);
    expect(sameLine(a, { origin: [0, 0, 0], dir: [1, 1e-3, 0] })).toBe(false);
    expect(samePlane(XY, { origin: [3, 3, 5e-5], normal: [0, 0, 2] })).toBe(true);
    expect(samePlane(XY, { origin: [0, 0, 0], normal: [0, 0, -1] })).toBe(false);
  });

  it('normalize leaves a zero vector at zero', () => {
    expect(normalize([0, 0, 0])).toEqual([0, 0, 0]);
    expectV(normalize([0, 3, 4]), [0, 0.6, 0.8]);
  });
});

describe('planeTo2', () => {
  it('maps world points into the frame, x along xDir and y along normal × xDir', () => {
    const [a, b] = planeTo2({ origin: [0, 0, 0], xDir: [0, 0, -1], normal: [1, 0, 0] })([7, 2, -3]);
    expect(a).toBeCloseTo(3, 12);
    expect(b).toBeCloseTo(2, 12);
  });

  it('solves a frame whose x is not square to the normal', () => {
    const p: PlaneDef = { origin: [1, 1, 1], xDir: [1, 0, 1], normal: [0, 0, 1] };
    const x = normalize(p.xDir);
    const y = normalize(cross(p.normal, p.xDir));
    const q: V3 = [0, 1, 2].map((i) => p.origin[i] + 2 * x[i] + 3 * y[i] + 5 * (i === 2 ? 1 : 0)) as V3;
    const [a, b] = planeTo2(p)(q);
    expect(a).toBeCloseTo(2, 12);
    expect(b).toBeCloseTo(3, 12);
  });
});

describe('planeFromFace', () => {
  it.each([
    ['a face looking up', [0, 1, 0], [1, 0, 0]],
    ['a face looking along z', [0, 0, 1], [1, 0, 0]],
    ['a face looking along x', [1, 0, 0], [0, 0, -1]],
    ['a face looking down', [0, -1, 0], [1, 0, 0]],
  ] as [string, V3, V3][])('%s takes the x direction of its frame from world Y', (_name, normal, xDir) => {
    const p = planeFromFace([3, 4, 5], normal);
    p.xDir.forEach((c, i) => expect(c).toBeCloseTo(xDir[i], 12));
  });

  it('lies on the face, through the projected world origin, with a unit normal and a square frame', () => {
    const n: V3 = [1, 2, 2];
    const point: V3 = [4, -1, 7];
    const p = planeFromFace(point, n);
    expect(len(p.normal)).toBeCloseTo(1, 12);
    expect(dot(p.xDir, p.normal)).toBeCloseTo(0, 12);
    expect(len(p.xDir)).toBeCloseTo(1, 12);
    // the origin is on the face's plane and on the normal through the world origin
    expect(dot(sub(p.origin, point), p.normal)).toBeCloseTo(0, 12);
    expect(len(cross(p.origin, p.normal))).toBeCloseTo(0, 12);
  });
});
