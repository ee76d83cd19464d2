import { describe, expect, it } from 'vitest';
import { arr, dragSolve, frameMatrix, mat, OVER_CONSTRAINED, solve } from './solve';
import type { AsmDoc, Joint, JointOrigin, JointType, M4, Occurrence } from './types';

const I: M4 = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
const tr = (x: number, y: number, z: number): M4 => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1];

const occ = (id: string, T: M4 = I, grounded = false): Occurrence => ({ id, comp: 'c1', name: `${id}:1`, T, grounded });
const at = (occId: string, o: number[] = [0, 0, 0], z: number[] = [0, 0, 1], x: number[] = [1, 0, 0]): JointOrigin => ({
  occ: occId,
  o: o as [number, number, number],
  z: z as [number, number, number],
  x: x as [number, number, number],
});
const joint = (id: string, type: JointType, a: JointOrigin, b: JointOrigin, extra: Partial<Joint> = {}): Joint => ({
  id,
  name: id,
  type,
  a,
  b,
  offset: [0, 0, 0],
  angle: 0,
  values: [],
  ...extra,
});
const doc = (occurrences: Occurrence[], joints: Joint[]): AsmDoc => ({ components: [], occurrences, joints });

function expectMatrix(actual: M4 | undefined, expected: M4) {
  expect(actual).toBeDefined();
  actual!.forEach((v, i) => expect(v, `entry ${i}`).toBeCloseTo(expected[i], 6));
}

describe('mechanism table', () => {
  // B is grounded at the origin; A is moved onto it. A's origin (1, 0, 0), B's (0, 0, 10).
  const a = at('A', [1, 0, 0]);
  const b = at('B', [0, 0, 10]);
  const cases: [string, Joint, M4][] = [
    [
      'rigid mated: A turned over onto B',
      joint('j', 'rigid', a, b),
      [1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, -1, 0, 10, 1],
    ],
    ['rigid flipped: Z axes the same way', joint('j', 'rigid', a, b, { flip: true }), tr(-1, 0, 10)],
    ['rigid as built: frames kept', joint('j', 'rigid', a, b, { asBuilt: true }), tr(-1, 0, 10)],
    [
      'offset (0, 0, 5) and angle 90 in B’s joint frame',
      joint('j', 'rigid', a, b, { offset: [0, 0, 5], angle: 90 }),
      [0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 15, 1],
    ],
    [
      'revolute about X at 90',
      joint('j', 'revolute', at('A'), at('B'), { asBuilt: true, rotAxis: 'x', values: [90] }),
      [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1],
    ],
    [
      'cylindrical slides along its rotation axis, whatever slideAxis says',
      joint('j', 'cylindrical', at('A'), at('B'), { asBuilt: true, slideAxis: 'x', values: [0, 7] }),
      tr(0, 0, 7),
    ],
    [
      'pin-slot slides along X',
      joint('j', 'pinSlot', at('A'), at('B'), { asBuilt: true, values: [0, 4] }),
      tr(4, 0, 0),
    ],
  ];
  it.each(cases)('%s', (_, j, expected) => {
    const d = doc([occ('A', tr(3, 3, 3)), occ('B', I, true)], [j]);
    const r = solve(d);
    expect(r.status).toEqual({});
    expectMatrix(r.T.A, expected);
    expectMatrix(r.T.B, I);
  });

  it('places component 2 through the inverse of the joint', () => {
    // A grounded, B hangs from it: T2 = T1 · F1 · J⁻¹ · F2⁻¹ = Tr(5, 0, 0) · Rz(-90)
    const j = joint('j', 'revolute', at('A', [5, 0, 0]), at('B'), { asBuilt: true, values: [90] });
    const r = solve(doc([occ('A', I, true), occ('B')], [j]));
    expectMatrix(r.T.B, [0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1]);
    expect(r.root).toEqual({ A: 'ground', B: 'ground' });
  });

  it('keeps a free root where it is and hangs the others from it', () => {
    const j = joint('j', 'rigid', at('A'), at('B'), { asBuilt: true });
    const r = solve(doc([occ('A', tr(9, 9, 9)), occ('B', tr(3, 4, 5))], [j]));
    expectMatrix(r.T.B, tr(3, 4, 5));
    expectMatrix(r.T.A, tr(3, 4, 5));
    expect(r.root).toEqual({ A: 'B', B: 'B' });
  });

  it('keeps every placement of an assembly without joints, each occurrence its own group', () => {
    const r = solve(doc([occ('A', tr(1, 2, 3)), occ('B', tr(4, 5, 6))], []));
    expectMatrix(r.T.A, tr(1, 2, 3));
    expect(r.root).toEqual({ A: 'A', B: 'B' });
  });
});

// A four-bar in the XY plane: ground G with pivots at (0, 0) and (d, 0), crank C of length a,
// coupler K of length b, rocker R of length c. Each link runs along its own X axis; all joints are
// as-built revolutes about Z, so a joint's value is the angle between its two links.
const deg = (r: number) => (r * 180) / Math.PI;
const rad = (v: number) => (v * Math.PI) / 180;
const wrap = (v: number) => v - 360 * Math.ceil((v - 180) / 360);

/** The open branch of the linkage at crank angle t2, worked out by the law of cosines. */
function fourBarAngles(a: number, b: number, c: number, d: number, t2: number) {
  const B = [a * Math.cos(rad(t2)), a * Math.sin(rad(t2))];
  const P = [d - B[0], -B[1]];
  const len = Math.hypot(P[0], P[1]);
  const k = (b * b - c * c - len * len) / (2 * c);
  const t4 = deg(Math.atan2(P[1], P[0]) + Math.acos(k / len));
  const C = [d + c * Math.cos(rad(t4)), c * Math.sin(rad(t4))];
  const phi = deg(Math.atan2(C[1] - B[1], C[0] - B[0]));
  return { j1: t2, j2: wrap(phi - t2), j3: t4, j4: wrap(phi - t4) };
}

function fourBar(a: number, b: number, c: number, d: number, start: number): AsmDoc {
  const v = fourBarAngles(a, b, c, d, start);
  const rev = (id: string, A: JointOrigin, B: JointOrigin, value: number) =>
    joint(id, 'revolute', A, B, { asBuilt: true, values: [value] });
  return doc(
    [occ('G', I, true), occ('C'), occ('K'), occ('R')],
    [
      rev('j1', at('C'), at('G'), v.j1),
      rev('j2', at('K'), at('C', [a, 0, 0]), v.j2),
      rev('j3', at('R'), at('G', [d, 0, 0]), v.j3),
      rev('j4', at('K', [b, 0, 0]), at('R', [c, 0, 0]), v.j4),
    ],
  );
}

describe('four-bar linkage', () => {
  it.each([
    // crank, coupler, rocker, ground; start and driven crank angles
    [20, 50, 40, 50, 80, 90],
    [20, 50, 40, 50, 80, 60],
    [20, 50, 20, 50, 45, 60],
    [15, 45, 35, 40, 100, 120],
  ])('a=%d b=%d c=%d d=%d driven from %d° to %d°', (a, b, c, d, start, driven) => {
    const before = fourBar(a, b, c, d, start);
    expect(solve(before).status).toEqual({});
    const r = solve(before, { values: { j1: [driven] }, lockValues: new Set(['j1']) });
    expect(r.status).toEqual({});
    const want = fourBarAngles(a, b, c, d, driven);
    expect(r.values.j1[0]).toBeCloseTo(driven, 6);
    for (const id of ['j2', 'j3', 'j4'] as const) expect(wrap(r.values[id][0] - want[id])).toBeCloseTo(0, 3);
    // the rocker's tip sits where the law of cosines puts it
    const tip = r.T.R;
    expect(tip[12] + c * tip[0]).toBeCloseTo(d + c * Math.cos(rad(want.j3)), 3);
    expect(tip[13] + c * tip[1]).toBeCloseTo(c * Math.sin(rad(want.j3)), 3);
  });
});

describe('problems and the flip search', () => {
  it('turns a revolute joint end for end when that alone closes the loop, without touching the input', () => {
    // j1 mates P upside down onto G; j2 then needs P exactly as G is
    const d = doc(
      [occ('G', I, true), occ('P')],
      [
        joint('j1', 'revolute', at('P'), at('G'), { values: [0] }),
        joint('j2', 'rigid', at('P', [10, 0, 0]), at('G', [10, 0, 0]), { asBuilt: true }),
      ],
    );
    const copy = structuredClone(d);
    const r = solve(d);
    expect(r.flipped).toEqual(['j1']);
    expect(r.status).toEqual({});
    expectMatrix(r.T.P, I);
    expect(d).toEqual(copy);
  });

  it('flips the draft rather than the document joint it stands for', () => {
    const j1 = joint('j1', 'revolute', at('P'), at('G'), { values: [0] });
    const d = doc(
      [occ('G', I, true), occ('P')],
      [joint('j2', 'rigid', at('P', [10, 0, 0]), at('G', [10, 0, 0]), { asBuilt: true })],
    );
    const r = solve(d, { draft: j1 });
    expect(r.flipped).toEqual(['j1']);
    expect(j1.flip).toBeUndefined();
  });

  it('reports a joint between two grounded occurrences that do not fit, and moves nothing', () => {
    const d = doc(
      [occ('A', I, true), occ('B', tr(10, 0, 0), true)],
      [joint('j', 'rigid', at('A'), at('B'), { asBuilt: true })],
    );
    const r = solve(d);
    expect(r.status).toEqual({ j: 'Over-constrained: this joint conflicts with the other joints of these components' });
    expect(OVER_CONSTRAINED).toBe(r.status.j);
    expectMatrix(r.T.A, I);
    expectMatrix(r.T.B, tr(10, 0, 0));
  });

  it('clamps values to their limits even when the loop wants more', () => {
    const c45 = Math.SQRT1_2;
    const loop = joint('j2', 'rigid', at('P', [10, 0, 0]), at('G', [10 * c45, 10 * c45, 0], [0, 0, 1], [c45, c45, 0]), {
      asBuilt: true,
    });
    const free = solve(
      doc(
        [occ('G', I, true), occ('P')],
        [joint('j1', 'revolute', at('P'), at('G'), { asBuilt: true, values: [0] }), loop],
      ),
    );
    expect(free.status).toEqual({});
    expect(free.values.j1[0]).toBeCloseTo(45, 2);
    const limited = solve(
      doc(
        [occ('G', I, true), occ('P')],
        [joint('j1', 'revolute', at('P'), at('G'), { asBuilt: true, values: [0], limits: [{ max: 30 }] }), loop],
      ),
    );
    expect(limited.values.j1).toEqual([30]);
    expect(Object.keys(limited.status)).toEqual(['j2']);
  });

  it('pads short value lists with zeros so the next joint’s values stay its own', () => {
    const d = doc(
      [occ('G', I, true), occ('P'), occ('Q')],
      [
        joint('j1', 'cylindrical', at('P'), at('G'), { asBuilt: true, values: [90] }),
        joint('j2', 'slider', at('Q'), at('G'), { asBuilt: true, values: [6] }),
      ],
    );
    const r = solve(d);
    expect(r.values).toEqual({ j1: [90, 0], j2: [6] });
    expectMatrix(r.T.Q, tr(0, 0, 6));
  });
});

describe('frames and stored matrices', () => {
  it('reads a zero Z as (0, 0, 1), never NaN', () => {
    const m = frameMatrix({ o: [1, 2, 3], z: [0, 0, 0], x: [0, 0, 0] });
    expect(m.every(Number.isFinite)).toBe(true);
    expect(m.slice(8, 11)).toEqual([0, 0, 1]);
    expect(m.slice(12, 15)).toEqual([1, 2, 3]);
  });

  it('takes only 16 finite numbers as a placement, and rounds what it writes', () => {
    expect(mat([1, 2])).toEqual(I);
    expect(mat([...I.slice(0, 15), Number.NaN])).toEqual(I);
    expect(arr([1e-13, 0.123456789012345, -2, 1, ...I.slice(4)])).toEqual([0, 0.123456789, -2, 1, ...I.slice(4)]);
  });
});

/** The document with the placements its joints give (a fixture's occurrences start at the origin). */
function solveInPlace(d: AsmDoc): AsmDoc {
  const r = solve(d);
  return { ...d, occurrences: d.occurrences.map((o) => ({ ...o, T: r.T[o.id] ? arr(r.T[o.id]) : o.T })) };
}

describe('dragging', () => {
  const project = (p: readonly number[]) => [p[0], p[1]];

  it('gives nothing to move for a component on a rigid joint', () => {
    const d = doc([occ('G', I, true), occ('P')], [joint('j', 'rigid', at('P'), at('G'), { asBuilt: true })]);
    expect(dragSolve(d, 'P', [10, 0, 0], project, [0, 10])).toBeNull();
  });

  it('turns a revolute joint towards the cursor', () => {
    const d = doc(
      [occ('G', I, true), occ('P')],
      [joint('j', 'revolute', at('P'), at('G'), { asBuilt: true, values: [60] })],
    );
    const r = dragSolve(d, 'P', [10, 0, 0], project, [0, 10]);
    expect(r?.j[0]).toBeCloseTo(90, 1);
  });

  // a free chain of two links hung on the four-bar's ground at (0, 100)
  const chain = (grounded: boolean): AsmDoc =>
    doc(
      [occ('G', I, grounded), occ('L1', tr(0, 100, 0)), occ('L2', tr(30, 100, 0))],
      [
        joint('k1', 'revolute', at('L1'), at('G', [0, 100, 0]), { asBuilt: true, values: [0] }),
        joint('k2', 'revolute', at('L2'), at('L1', [30, 0, 0]), { asBuilt: true, values: [0] }),
      ],
    );
  const both = (): AsmDoc => {
    const linkage = solveInPlace(fourBar(20, 50, 40, 50, 80));
    const c = chain(true);
    return doc([...linkage.occurrences, ...c.occurrences.slice(1)], [...linkage.joints, ...c.joints]);
  };

  it.each([
    ['the four-bar crank', 'C', [20, 0, 0], [-5, 25], () => solveInPlace(fourBar(20, 50, 40, 50, 80))],
    ['the chain tip', 'L2', [20, 0, 0], [30, 130], () => chain(true)],
  ])('drags %s beside another mechanism as it drags alone', (_name, occId, grab, cursor, alone) => {
    const single = dragSolve(alone(), occId, grab, project, cursor)!;
    const joined = dragSolve(both(), occId, grab, project, cursor)!;
    expect(Object.keys(joined).sort()).toEqual(Object.keys(single).sort());
    for (const id of Object.keys(single)) expect(joined[id][0]).toBeCloseTo(single[id][0], 6);
    // the drag did something: some joint turned by more than a degree
    const start = new Map(both().joints.map((j) => [j.id, j.values[0]]));
    expect(Object.entries(joined).some(([id, v]) => Math.abs(wrap(v[0] - start.get(id)!)) > 1)).toBe(true);
  });

  it('moves both links of a chain with nothing grounded', () => {
    const r = dragSolve(chain(false), 'L2', [20, 0, 0], project, [30, 130])!;
    expect(Object.keys(r).sort()).toEqual(['k1', 'k2']);
  });
});
