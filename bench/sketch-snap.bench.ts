// Benchmark of the sketch editor's per-move work on a large sketch: the object snap and the hit
// test at 2,000 entities (lines, circles and arcs in a grid of cells). The goal is under 2 ms
// each, an eighth of a 60 Hz frame.
// Run: npx vitest bench --run bench/sketch-snap.bench.ts
import { bench, describe } from 'vitest';
import { DEFAULT_SNAP } from '../src/model/options';
import type { SketchData, SkEntity, SkPoint, V2 } from '../src/model/types';
import { hitAt } from '../src/sketch/snap/hit';
import { snapAt } from '../src/sketch/snap/snapAt';

/** Cells of two crossing lines, a circle and an arc: 4 entities per cell. */
function grid(entities: number): SketchData {
  const points: SkPoint[] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  const ents: SkEntity[] = [];
  const side = Math.ceil(Math.sqrt(entities / 4));
  for (let i = 0; ents.length < entities; i++) {
    const x = (i % side) * 20;
    const y = Math.floor(i / side) * 20;
    const P = (n: string, px: number, py: number) => {
      points.push({ id: `${n}${i}`, x: x + px, y: y + py });
      return `${n}${i}`;
    };
    ents.push({ id: `l${i}`, kind: 'line', p1: P('a', 0, 0), p2: P('b', 15, 12) });
    ents.push({ id: `m${i}`, kind: 'line', p1: P('c', 0, 12), p2: P('d', 15, 0) });
    ents.push({ id: `k${i}`, kind: 'circle', c: P('e', 8, 6), r: 4 });
    ents.push({ id: `r${i}`, kind: 'arc', c: P('f', 8, 6), p1: P('g', 14, 6), p2: P('h', 2, 6) });
  }
  return { points, entities: ents.slice(0, entities), constraints: [] };
}

const sketch = grid(2000);
const side = Math.ceil(Math.sqrt(2000 / 4));
// cursors spread over the sketch: near crossings, curves and empty space
const cursors: V2[] = [];
for (let i = 0; i < 64; i++)
  cursors.push([((i * 37) % side) * 20 + 7.3 + (i % 5), ((i * 11) % side) * 20 + 5.9 + (i % 3)]);
let k = 0;

describe('sketch snap and hit test, 2,000 entities', () => {
  bench('snapAt (all snaps on but grid and ortho)', () => {
    snapAt({ sketch, cursor: cursors[k++ % cursors.length], tol: 0.8, options: DEFAULT_SNAP });
  });
  bench('hitAt', () => {
    hitAt(sketch, cursors[k++ % cursors.length], 0.8);
  });
});
