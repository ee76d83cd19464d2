// Benchmark of the sketch edit operations on large sketches, and of the 3D sketch solver: a trim
// (crossings with every curve, cut points, clean-up) on a grid of lines, an offset of a closed
// polygon, a fillet, and a 3D solve of a long constrained path.
// Run: npx vitest bench --run bench/sketch-ops.bench.ts
import { bench, describe } from 'vitest';
import type { C3, SketchData, SkEntity, SkPoint, V3 } from '../src/model/types';
import { SketchOps } from '../src/sketch/ops';
import { solve3d } from '../src/sketch/solve3d';

/** A grid of n horizontal and n vertical lines, 10 apart. */
function grid(n: number): SketchData {
  const points: SkPoint[] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  const entities: SkEntity[] = [];
  for (let i = 0; i < n; i++) {
    const k = 5 + 10 * i;
    points.push({ id: `h${i}a`, x: 0, y: k }, { id: `h${i}b`, x: 10 * n, y: k });
    points.push({ id: `v${i}a`, x: k, y: 0 }, { id: `v${i}b`, x: k, y: 10 * n });
    entities.push({ id: `h${i}`, kind: 'line', p1: `h${i}a`, p2: `h${i}b` });
    entities.push({ id: `v${i}`, kind: 'line', p1: `v${i}a`, p2: `v${i}b` });
  }
  return { points, entities, constraints: [] };
}

/** A closed polygon of n sides on a circle of radius 100. */
function polygon(n: number): SketchData {
  const points: SkPoint[] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  const entities: SkEntity[] = [];
  for (let i = 0; i < n; i++) {
    const t = (2 * Math.PI * i) / n;
    points.push({ id: `p${i}`, x: 100 * Math.cos(t), y: 100 * Math.sin(t) });
    entities.push({ id: `l${i}`, kind: 'line', p1: `p${i}`, p2: `p${(i + 1) % n}` });
  }
  return { points, entities, constraints: [] };
}

let k = 0;
const mk = (p: string): string => `${p}${k++}`;

for (const n of [150, 1000]) {
  const s = grid(n / 2);
  describe(`${n} lines`, () => {
    bench('trim the middle of a line', () => {
      new SketchOps(s, mk).trim('h1', [10 * (n / 4) + 10, 15]);
    });
  });
}

for (const n of [300]) {
  const s = polygon(n);
  describe(`${n}-sided polygon`, () => {
    bench('offset every side by 2', () => {
      new SketchOps(s, mk).offset(
        s.entities.map((e) => e.id),
        2,
      );
    });
    bench('fillet one corner', () => {
      new SketchOps(s, mk).fillet('p3', 0.5);
    });
  });
}

describe('3D sketch of 40 points', () => {
  const points: V3[] = Array.from({ length: 40 }, (_, i) => [10 * i + Math.sin(i), 3 * Math.cos(i), i % 3]);
  const constraints: C3[] = [{ id: 'f', kind: 'fix', a: 0 }];
  for (let i = 0; i < 39; i++) {
    constraints.push({ id: `a${i}`, kind: i % 2 ? 'axisX' : 'axisY', a: i });
    constraints.push({ id: `l${i}`, kind: 'length', a: i, value: 10 });
  }
  bench('solve from nearly placed points', () => {
    solve3d(points, constraints);
  });
});
