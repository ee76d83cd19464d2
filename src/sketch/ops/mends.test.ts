import { describe, expect, it } from 'vitest';
import type { SketchData, SkEntity, V2 } from '../../model/types';
import { arc, con, line, sk } from '../fixtures';
import { solve } from '../solver';
import { splinePoles } from '../../model/curves/spline';
import { autoMergePairs, SketchOps } from './index';

const ids = (): ((p: string) => string) => {
  let n = 0;
  return (p) => `${p}_${n++}`;
};
const at = (s: SketchData, id: string): V2 => {
  const p = s.points.find((q) => q.id === id)!;
  return [p.x, p.y];
};
const ent = (s: SketchData, id: string): SkEntity | undefined => s.entities.find((e) => e.id === id);
const solvesInPlace = (s: SketchData): void => {
  const r = solve(s);
  expect(r.ok).toBe(true);
  for (const p of s.points) {
    const q = r.sketch.points.find((x) => x.id === p.id)!;
    expect(Math.hypot(q.x - p.x, q.y - p.y)).toBeLessThan(1e-6);
  }
};

describe('merging points', () => {
  it('never drops the origin: merging it away keeps it and drops the other point', () => {
    const ops = new SketchOps(sk({ a: [0, 0], b: [5, 0] }, [line('l', 'a', 'b')]));
    expect(ops.mergePoints('a', 'o')).toBe(true);
    expect(ops.sk.points.map((p) => p.id)).toEqual(['o', 'b']);
    expect(ent(ops.sk, 'l')).toMatchObject({ p1: 'o', p2: 'b' });
  });

  it('keeps the fixed point of a fixed and a free one', () => {
    const ops = new SketchOps(sk({ f: [3, 3, 'fixed'], a: [3, 3.1] }, [line('l', 'a', 'o')]));
    expect(ops.mergePoints('a', 'f')).toBe(true);
    expect(ent(ops.sk, 'l')).toMatchObject({ p1: 'f' });
    expect(at(ops.sk, 'f')).toEqual([3, 3]);
  });

  it('refuses two fixed points lying apart, and the origin with a fixed point elsewhere', () => {
    const s = sk({ f: [3, 3, 'fixed'], g: [3, 3.1, 'fixed'] }, []);
    const ops = new SketchOps(s);
    expect(ops.mergePoints('f', 'g')).toBe(false);
    expect(ops.mergePoints('o', 'g')).toBe(false);
    expect(ops.sk).toEqual(s);
  });

  it('auto merging pairs points of different entities only', () => {
    const s = sk({ a: [0, 5], b: [0.1, 5], c: [0.15, 5], d: [9, 9] }, [line('l1', 'a', 'b'), line('l2', 'c', 'd')]);
    // a–b is one short line; b–c lie 0.05 apart on two lines
    expect(autoMergePairs(s, ['a', 'b', 'c', 'd'], 0.2)).toEqual([['b', 'c']]);
  });
});

describe('transform', () => {
  const spline = (): SketchData => ({
    ...sk({ a: [0, 0], b: [10, 5], c: [20, 0] }, []),
    entities: [{ id: 's', kind: 'spline', pts: ['a', 'b', 'c'], tangents: [[1, 2], null, [1, -1]] }],
  });
  const polesOf = (s: SketchData, id: string): V2[] => {
    const e = ent(s, id);
    if (e?.kind !== 'spline') throw new Error('no spline');
    return splinePoles(
      e.pts.map((p) => at(s, p)),
      e.tangents,
    );
  };
  const cases: { name: string; f: (p: V2) => V2; rot?: number; scale?: number; mirror?: boolean }[] = [
    {
      name: 'a quarter turn about (5, 5) and a scale of 2',
      f: ([x, y]) => [5 - 2 * (y - 5), 5 + 2 * (x - 5)],
      rot: Math.PI / 2,
      scale: 2,
    },
    {
      name: 'a turn by 30°',
      f: ([x, y]) => [x * Math.cos(0.5236) - y * Math.sin(0.5236), x * Math.sin(0.5236) + y * Math.cos(0.5236)],
      rot: 0.5236,
    },
    { name: 'a mirror about y = x', f: ([x, y]) => [y, x], mirror: true },
  ];
  for (const c of cases) {
    it(`carries a spline's tangents along with ${c.name}: the curve is the moved curve`, () => {
      const s = spline();
      s.points.push({ id: 'm1', x: 0, y: 0 }, { id: 'm2', x: 10, y: 10 });
      s.entities.push(line('m', 'm1', 'm2'));
      const ops = new SketchOps(s, ids());
      const mirror = c.mirror ? { mirror: true, mirrorLine: 'm' } : {};
      expect(ops.transform(['s'], c.f, { copy: true, rot: c.rot, scale: c.scale, ...mirror })).toBe(true);
      const copy = ops.sk.entities.find((e) => e.kind === 'spline' && e.id !== 's')!;
      const want = polesOf(s, 's').map(c.f);
      polesOf(ops.sk, copy.id).forEach((p, i) => {
        expect(p[0]).toBeCloseTo(want[i][0], 9);
        expect(p[1]).toBeCloseTo(want[i][1], 9);
      });
    });
  }

  it('a circular pattern copy of a horizontal line keeps an orientation only at quarter turns', () => {
    const s = sk({ a: [10, 0], b: [20, 0] }, [line('h', 'a', 'b')], [con('horizontal', ['h'])]);
    const turn = (deg: number): SketchData => {
      const t = (deg * Math.PI) / 180;
      const ops = new SketchOps(s, ids());
      ops.transform(['h'], ([x, y]) => [x * Math.cos(t) - y * Math.sin(t), x * Math.sin(t) + y * Math.cos(t)], {
        copy: true,
        rot: t,
      });
      return ops.clean();
    };
    const quarter = turn(90);
    expect(quarter.constraints.map((c) => c.kind).sort()).toEqual(['equal', 'horizontal', 'vertical']);
    solvesInPlace(quarter);
    const eighth = turn(45);
    expect(eighth.constraints.map((c) => c.kind).sort()).toEqual(['equal', 'horizontal']);
    solvesInPlace(eighth);
  });

  it('a scaling move drops the sizes and every move drops the fixes of moved points', () => {
    const s = sk(
      { a: [10, 0], b: [20, 0] },
      [line('h', 'a', 'b')],
      [con('distance', ['h'], { value: 10 }), con('fix', ['a']), con('horizontal', ['h'])],
    );
    const ops = new SketchOps(s, ids());
    expect(ops.transform(['h'], ([x, y]) => [2 * x, 2 * y], { scale: 2 })).toBe(true);
    expect(ops.sk.constraints.map((c) => c.kind)).toEqual(['horizontal']);
    expect(at(ops.sk, 'b')).toEqual([40, 0]);
  });
});

describe('corner cuts', () => {
  it('drops a length dimension that a nearly straight corner cannot carry', () => {
    // 178°: sin θ = 0.035, the distance to the other line would be an ill-posed size
    const t = (178 * Math.PI) / 180;
    const s = sk(
      { P: [10, 10], a: [30, 10], b: [10 + 20 * Math.cos(t), 10 + 20 * Math.sin(t)] },
      [line('l1', 'P', 'a'), line('l2', 'P', 'b')],
      [con('distance', ['l1'], { value: 20 })],
    );
    const ops = new SketchOps(s, ids());
    expect(ops.fillet('P', 1)).toBe(true);
    const out = ops.clean();
    expect(out.constraints.filter((c) => c.kind === 'distance')).toEqual([]);
    solvesInPlace(out);
  });

  it('converts the length at a corner just past the limit', () => {
    const t = (170 * Math.PI) / 180;
    const s = sk(
      { P: [10, 10], a: [30, 10], b: [10 + 20 * Math.cos(t), 10 + 20 * Math.sin(t)] },
      [line('l1', 'P', 'a'), line('l2', 'P', 'b')],
      [con('distance', ['l1'], { value: 20 })],
    );
    const ops = new SketchOps(s, ids());
    expect(ops.chamfer('P', 2)).toBe(true);
    const [d] = ops.clean().constraints.filter((c) => c.kind === 'distance');
    expect(d).toMatchObject({ refs: ['a', 'l2'] });
    expect(d.value).toBeCloseTo(20 * Math.sin((10 * Math.PI) / 180), 12);
    solvesInPlace(ops.sk);
  });

  const square = (): SketchData =>
    sk(
      { P: [10, 10], a: [15, 10], b: [10, 30] },
      [line('l1', 'P', 'a'), line('l2', 'P', 'b')],
      [con('vertical', ['l2'])],
    );
  it.each([
    ['a fillet whose tangent point is the line end', (o: SketchOps) => o.fillet('P', 5)],
    ['a chamfer as long as the line', (o: SketchOps) => o.chamfer('P', 5, 4, 'l1')],
  ])('%s leaves no zero-length line', (_name, run) => {
    const ops = new SketchOps(square(), ids());
    expect(run(ops)).toBe(true);
    const out = ops.clean();
    expect(ent(out, 'l1')).toBeUndefined();
    const lens = out.entities.flatMap((e) =>
      e.kind === 'line' ? [Math.hypot(...sub(at(out, e.p2), at(out, e.p1)))] : [],
    );
    expect(Math.min(...lens)).toBeGreaterThan(1e-6);
    // the cut ends on the removed line's far end
    expect(out.entities.some((e) => (e.kind === 'arc' || e.kind === 'line') && (e.p1 === 'a' || e.p2 === 'a'))).toBe(
      true,
    );
    solvesInPlace(out);
  });

  it('refuses a fillet larger than the lines allow and a chamfer longer than its line', () => {
    const s = square();
    const ops = new SketchOps(s, ids());
    expect(ops.fillet('P', 5.5)).toBe(false);
    expect(ops.chamfer('P', 6, 1, 'l1')).toBe(false);
    expect(ops.sk).toEqual(s);
  });
});

const sub = (a: V2, b: V2): V2 => [a[0] - b[0], a[1] - b[1]];

describe('offset', () => {
  it('takes nearly parallel neighbours as parallel: their shared end moves straight out', () => {
    // two lines whose directions differ by about 1e-14 rad: computed in floating point, their offset
    // lines cross some hundredths away from the true corner
    const a: V2 = [0.3, 10.7];
    const b: V2 = [20.1, 10.3];
    const c: V2 = [40.7, 10.3 - (20.6 / 19.8) * 0.4 + 3e-13];
    const s = sk({ a, b, c }, [line('l1', 'a', 'b'), line('l2', 'b', 'c')]);
    const ops = new SketchOps(s, ids());
    expect(ops.offset(['l1', 'l2'], 2)).toBe(true);
    const added = ops.sk.entities.find((e) => e.kind === 'line' && e.id !== 'l1' && e.id !== 'l2');
    const mid = added?.kind === 'line' ? at(ops.sk, added.p2) : ([NaN, NaN] as V2);
    const n = Math.hypot(19.8, 0.4);
    // the end moves by 2 along the normal that points away from the lines' centroid (below them)
    const want: V2 = [b[0] - (2 * 0.4) / n, b[1] - (2 * 19.8) / n];
    expect(Math.hypot(mid[0] - want[0], mid[1] - want[1])).toBeLessThan(1e-6);
  });

  it('fails whole when an arc would shrink past its centre, changing nothing', () => {
    const s = sk({ k: [50, 50], p: [60, 50], q: [40, 50] }, [arc('r', 'k', 'p', 'q')]);
    const ops = new SketchOps(s, ids());
    expect(ops.offset(['r'], -15)).toBe(false);
    expect(ops.sk).toEqual(s);
  });
});

describe('projecting a point', () => {
  it('reuses a fixed point nearby but never a free one', () => {
    const s = sk({ free: [5, 5], held: [8, 8, 'fixed'] }, [line('l', 'free', 'o')]);
    const ops = new SketchOps(s, ids());
    expect(ops.projectPoint([5, 5])).toBe(true);
    const made = ops.sk.entities.find((e) => e.kind === 'point')!;
    expect(made.kind === 'point' && made.p).not.toBe('free');
    expect(ops.sk.points.find((p) => made.kind === 'point' && p.id === made.p)).toMatchObject({
      x: 5,
      y: 5,
      fixed: true,
    });
    expect(ops.projectPoint([8, 8.000004])).toBe(true);
    expect(ops.sk.entities.filter((e) => e.kind === 'point').map((e) => e.kind === 'point' && e.p)).toContain('held');
    expect(ops.projectPoint([8, 8])).toBe(true);
    expect(ops.sk.entities.filter((e) => e.kind === 'point')).toHaveLength(2);
  });
});
