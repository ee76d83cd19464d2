// Benchmark of the sketch solver against planegcs on the same sketches in the same run: a whole
// solve from slightly wrong positions, and one drag step (the corner of the last cell held at a
// new place). planegcs is timed twice for the drag: rebuilding its system each step as our solver
// does, and keeping its system and only moving the held point, its fastest way.
// Run: npx vitest bench --run bench/sketch-solver.bench.ts
import { bench, describe } from 'vitest';
import type { SketchData } from '../src/model/types';
import { solve } from '../src/sketch/solver';
import { makeGcs, toPlanegcs } from './planegcs';
import { DebugMode } from '@salusoft89/planegcs';
import { stripSketch } from './sketches';

const gcs = await makeGcs();
gcs.debug_mode = DebugMode.NoDebug;
const SIZES = [20, 100, 300];
const STEP = 0.5;

function dragged(s: SketchData, id: string, dx: number): SketchData {
  return { ...s, points: s.points.map((p) => (p.id === id ? { ...p, x: p.x + dx } : p)) };
}

function gcsSolve(prims: ReturnType<typeof toPlanegcs>): void {
  gcs.clear_data();
  gcs.push_primitives_and_params(prims);
  gcs.solve();
  gcs.apply_solution();
}

function gcsPoint(id: string): [number, number] {
  const p = gcs.sketch_index.get_primitive_or_fail(id) as unknown as { x: number; y: number };
  return [p.x, p.y];
}

for (const n of SIZES) {
  const { sketch, dragPoint } = stripSketch(n);
  const solved = solve(sketch).sketch;
  const moved = dragged(solved, dragPoint, STEP);
  const lock = new Set([dragPoint]);
  const prims = toPlanegcs(sketch);
  const movedPrims = toPlanegcs(moved, lock);

  // both solvers must land on the same drag result before their times mean anything
  const ours = solve(moved, lock);
  gcsSolve(movedPrims);
  let gap = 0;
  for (const p of ours.sketch.points) {
    const [x, y] = gcsPoint(p.id);
    gap = Math.max(gap, Math.hypot(x - p.x, y - p.y));
  }
  console.log(
    `${n} entities: ${sketch.points.length} points, ${sketch.constraints.length} constraints, ours ok ${ours.ok} dof ${ours.dof}, largest gap to planegcs ${gap.toExponential(1)} mm`,
  );

  describe(`solve, ${n} entities`, () => {
    bench('plovex', () => {
      solve(sketch);
    });
    bench('planegcs', () => {
      gcsSolve(prims);
    });
  });

  describe(`drag step, ${n} entities`, () => {
    bench('plovex', () => {
      solve(moved, lock);
    });
    bench('planegcs, system rebuilt', () => {
      gcsSolve(movedPrims);
    });
    let flip = false;
    let xIndex = -1;
    let x0 = 0;
    bench(
      'planegcs, system kept',
      () => {
        flip = !flip;
        gcs.gcs.set_p_param(xIndex, x0 + (flip ? STEP : 0), true);
        gcs.solve();
        gcs.apply_solution();
      },
      {
        setup: () => {
          gcs.clear_data();
          gcs.push_primitives_and_params(toPlanegcs(solved, lock));
          xIndex = gcs.p_param_index.get(dragPoint)!;
          x0 = gcs.gcs.get_p_param(xIndex);
        },
      },
    );
  });
}
