// Benchmark of the assembly's joint solver on one drag frame: a mechanism of 50 occurrences and 60
// joints (twelve four-bar loops hanging off a grounded base, and a chain of thirteen links), solved
// with one crank driven, plus the drag solve of a coupler following the cursor. One frame of the
// view lasts 16 ms; the solver's share of it is printed before the timings.
// Run: npx vitest bench --run bench/assembly-solver.bench.ts
import { bench, describe } from 'vitest';
import { dragSolve, solve } from '../src/assembly/solve';
import type { AsmDoc, Joint, JointOrigin, Occurrence } from '../src/assembly/types';

const I = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
const at = (occ: string, o: [number, number, number]): JointOrigin => ({ occ, o, z: [0, 0, 1], x: [1, 0, 0] });
const rev = (id: string, a: JointOrigin, b: JointOrigin, v: number): Joint => ({
  id,
  name: id,
  type: 'revolute',
  a,
  b,
  offset: [0, 0, 0],
  angle: 0,
  values: [v],
  asBuilt: true,
});

/** A parallelogram four-bar at 45° (crank 20, coupler 50) hanging at x on the base. */
function fourBar(k: number, x: number): { occs: Occurrence[]; joints: Joint[] } {
  const [c, q, r] = [`c${k}`, `k${k}`, `r${k}`];
  return {
    occs: [c, q, r].map((id) => ({ id, comp: 'link', name: `${id}:1`, T: I })),
    joints: [
      rev(`a${k}`, at(c, [0, 0, 0]), at('g', [x, 0, 0]), 45),
      rev(`b${k}`, at(q, [0, 0, 0]), at(c, [20, 0, 0]), -45),
      rev(`d${k}`, at(r, [0, 0, 0]), at('g', [x + 50, 0, 0]), 45),
      rev(`e${k}`, at(q, [50, 0, 0]), at(r, [20, 0, 0]), -45),
    ],
  };
}

function mechanism(): AsmDoc {
  const occurrences: Occurrence[] = [{ id: 'g', comp: 'base', name: 'Base:1', T: I, grounded: true }];
  const joints: Joint[] = [];
  for (let k = 0; k < 12; k++) {
    const bar = fourBar(k, k * 120);
    occurrences.push(...bar.occs);
    joints.push(...bar.joints);
  }
  let prev = 'g';
  for (let k = 0; k < 13; k++) {
    const id = `n${k}`;
    occurrences.push({ id, comp: 'link', name: `${id}:1`, T: I });
    if (k < 12) joints.push(rev(`n${k}`, at(id, [0, 0, 0]), at(prev, prev === 'g' ? [0, -100, 0] : [10, 0, 0]), 10));
    prev = id;
  }
  return { components: [], occurrences, joints };
}

const doc = mechanism();
// settle the mechanism once, as the store keeps it solved
const settled = solve(doc);
const solvedDoc: AsmDoc = {
  ...doc,
  occurrences: doc.occurrences.map((o) => ({ ...o, T: settled.T[o.id] ?? o.T })),
  joints: doc.joints.map((j) => ({ ...j, values: settled.values[j.id] ?? j.values })),
};
const project = (p: readonly number[]) => [p[0] * 4, -p[1] * 4];
// the crank is dragged back and forth half a degree per frame
let angle = 45;
let step = 0.5;

function frame(): void {
  if (angle + step > 60 || angle + step < 40) step = -step;
  angle += step;
  solve(solvedDoc, { values: { a0: [angle] }, lockValues: new Set(['a0']) });
  dragSolve(solvedDoc, 'k3', [25, 0, 0], project, [1500, -150]);
}

{
  const rounds = 40;
  // the first frames compile the solver; the share is of frames after them
  for (let i = 0; i < 20; i++) frame();
  const start = performance.now();
  for (let i = 0; i < rounds; i++) frame();
  const ms = (performance.now() - start) / rounds;
  const problems = Object.keys(settled.status).length;
  let t0 = performance.now();
  for (let i = 0; i < rounds; i++)
    solve(solvedDoc, { values: { a0: [45 + (i % 30) / 2] }, lockValues: new Set(['a0']) });
  const solveMs = (performance.now() - t0) / rounds;
  t0 = performance.now();
  for (let i = 0; i < rounds; i++) dragSolve(solvedDoc, 'k3', [25, 0, 0], project, [1500, -150]);
  console.log(`solve ${solveMs.toFixed(2)} ms, dragSolve ${((performance.now() - t0) / rounds).toFixed(2)} ms`);
  console.log(
    `assembly drag frame (${doc.occurrences.length} occurrences, ${doc.joints.length} joints, ${problems} problems): ` +
      `${ms.toFixed(2)} ms, ${((ms / 16) * 100).toFixed(0)} % of a 16 ms frame`,
  );
}

describe('assembly solver, one drag frame', () => {
  bench('solve with a driven crank + dragSolve', frame);
});
