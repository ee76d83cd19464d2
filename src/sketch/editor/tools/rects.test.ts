import { describe, expect, it } from 'vitest';
import type { V2 } from '../../../model/types';
import { finishSketch } from '../session';
import { drive, st } from '../../testing/toolDriver';

const sorted = (pts: V2[]) => pts.map((p) => p.map((v) => +v.toFixed(6))).sort((a, b) => a[0] - b[0] || a[1] - b[1]);

describe('Two Point Center Rectangle', () => {
  it('makes four new corners, a construction diagonal and the centre as its midpoint', () => {
    const d = drive('rectCenter');
    d.click([10, 10], [16, 14]);
    const lines = d.of('line');
    const plain = lines.filter((l) => !l.construction);
    const [diag] = lines.filter((l) => l.construction);
    expect(plain).toHaveLength(4);
    expect(sorted(plain.map((l) => d.at(l.p1)))).toEqual(
      sorted([
        [4, 6],
        [16, 6],
        [16, 14],
        [4, 14],
      ]),
    );
    expect([d.at(diag.p1), d.at(diag.p2)]).toEqual([
      [4, 6],
      [16, 14],
    ]);
    const mid = d.sketch().constraints.find((c) => c.kind === 'midpoint')!;
    expect(mid.refs[1]).toBe(diag.id);
    expect(d.at(mid.refs[0])).toEqual([10, 10]);
    expect(plain.map((l) => d.kinds(l.id))).toEqual([['horizontal'], ['vertical'], ['horizontal'], ['vertical']]);
  });

  it('turns a typed width and height into dimensions about the centre', () => {
    const d = drive('rectCenter');
    d.click([10, 10]);
    d.core.move([13, 12]);
    d.keys('2', '0', 'Tab', '1', '0', 'Enter');
    const plain = d.of('line').filter((l) => !l.construction);
    const xs = plain.map((l) => d.at(l.p1)[0]);
    const ys = plain.map((l) => d.at(l.p1)[1]);
    expect([Math.min(...xs), Math.max(...xs), Math.min(...ys), Math.max(...ys)].map((v) => +v.toFixed(6))).toEqual([
      0, 20, 5, 15,
    ]);
    expect(
      d
        .sketch()
        .constraints.filter((c) => c.kind === 'distance')
        .map((c) => [c.refs[0], c.value]),
    ).toEqual([
      [plain[0].id, 20],
      [plain[1].id, 10],
    ]);
  });

  it('makes nothing for a corner level with the centre', () => {
    const d = drive('rectCenter');
    d.click([10, 10], [16, 10]);
    expect(d.of('line')).toHaveLength(0);
  });
});

describe('Three Point Rectangle', () => {
  it.each([
    ['on the left of the first side', [3, 5] as V2, 5],
    ['on the right of the first side', [3, -5] as V2, -5],
  ])('puts the width %s', (_n, third, w) => {
    const d = drive('rect3');
    d.click([0, 0], [10, 0], third);
    const lines = d.of('line');
    expect(lines.map((l) => d.at(l.p1).map((v) => +v.toFixed(6)))).toEqual([
      [0, 0],
      [10, 0],
      [10, w],
      [0, w],
    ]);
    const [s1, s2, s3, s4] = lines.map((l) => l.id);
    expect(d.sketch().constraints.map((c) => [c.kind, ...c.refs])).toEqual([
      ['perpendicular', s1, s2],
      ['parallel', s1, s3],
      ['parallel', s2, s4],
    ]);
  });

  it.each([
    [
      'a third click on the first side',
      [
        [0, 0],
        [10, 0],
        [4, 0],
      ],
    ],
    [
      'a first side shorter than 1e-6',
      [
        [0, 0],
        [0, 0],
        [4, 4],
      ],
    ],
  ] as [string, V2[]][])('makes nothing for %s', (_n, clicks) => {
    const d = drive('rect3');
    d.click(...clicks);
    expect(d.of('line')).toHaveLength(0);
  });

  it('keeps the length typed for the first side until the width is typed, then dimensions both', () => {
    const d = drive('rect3');
    d.click([0, 0]);
    d.core.move([5, 5]);
    d.keys('2', '0', 'Enter');
    d.core.move([3, 9]);
    d.keys('6', 'Enter');
    const [s1, s2] = d.of('line');
    expect(d.at(s1.p2).map((v) => +v.toFixed(6))).toEqual([14.142136, 14.142136]);
    expect(
      d
        .sketch()
        .constraints.filter((c) => c.kind === 'distance')
        .map((c) => [c.refs[0], c.value]),
    ).toEqual([
      [s1.id, 20],
      [s2.id, 6],
    ]);
  });
});

describe('Slot', () => {
  it('makes two lines, two equal end arcs tangent to both lines and a construction centre line', () => {
    const d = drive('slot');
    d.click([0, 0], [20, 0], [5, 4]);
    const lines = d.of('line');
    const arcs = d.of('arc');
    expect(lines.map((l) => [d.at(l.p1), d.at(l.p2), !!l.construction])).toEqual([
      [[0, 4], [20, 4], false],
      [[20, -4], [0, -4], false],
      [[0, 0], [20, 0], true],
    ]);
    expect(arcs.map((a) => [d.at(a.c), d.at(a.p1), d.at(a.p2)])).toEqual([
      [
        [20, 0],
        [20, -4],
        [20, 4],
      ],
      [
        [0, 0],
        [0, 4],
        [0, -4],
      ],
    ]);
    const cons = d.sketch().constraints.map((c) => [c.kind, ...c.refs]);
    const [top, bottom] = lines.map((l) => l.id);
    const [a2, a1] = arcs.map((a) => a.id);
    expect(cons).toEqual([
      ['tangent', top, a2],
      ['tangent', top, a1],
      ['tangent', bottom, a2],
      ['tangent', bottom, a1],
      ['equal', a2, a1],
    ]);
    const name = st().features[0].name;
    finishSketch();
    expect(st().message?.text).toBe(`${name}: 1 closed profile`);
  });

  it('keeps the length and angle typed at the second centre as dimensions of the centre line', () => {
    const d = drive('slot');
    d.click([0, 0]);
    d.core.move([10, 1]);
    d.keys('3', '0', 'Tab', '0', 'Enter');
    d.core.move([10, 3]);
    d.keys('8', 'Enter');
    const axis = d.of('line').find((l) => l.construction)!;
    expect(d.at(axis.p2).map((v) => +v.toFixed(6))).toEqual([30, 0]);
    const dims = d.sketch().constraints.filter((c) => ['distance', 'horizontal', 'radius'].includes(c.kind));
    expect(dims.map((c) => [c.kind, c.value])).toEqual([
      ['distance', 30],
      ['horizontal', undefined],
      ['radius', 4],
    ]);
  });
});
