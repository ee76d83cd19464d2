// Constrained test sketches for the solver benchmark: a connected strip of rectangular cells with
// a dimensioned circle in each but the last, fully dimensioned except the width of the last cell, so that a
// drag of its top-right corner along x is a real drag with one degree of freedom left.
import type { SketchData, SkConstraint, SkEntity, SkPoint } from '../src/model/types';

export interface BenchSketch {
  /** the sketch with its points a little off the solution */
  sketch: SketchData;
  /** the point a drag step moves */
  dragPoint: string;
}

/** A strip sketch of exactly `entities` entities (a multiple of 4). */
export function stripSketch(entities: number): BenchSketch {
  const cells = entities / 4;
  const points: SkPoint[] = [{ id: 'o', x: 0, y: 0, fixed: true }];
  const ents: SkEntity[] = [];
  const cons: SkConstraint[] = [];
  let cid = 0;
  const c = (kind: SkConstraint['kind'], refs: string[], more: Partial<SkConstraint> = {}) =>
    cons.push({ id: `c${cid++}`, kind, refs, ...more });
  // a deterministic wobble so the solver has work to do
  const wob = (i: number) => 0.7 * Math.sin(i * 12.9898) * 1.3;
  const width = (i: number) => 30 + (i % 3) * 5;
  points.push({ id: 'b0', x: 0, y: 0, fixed: true }, { id: 't0', x: wob(1), y: 40 + wob(2) });
  ents.push({ id: 'e0', kind: 'line', p1: 'b0', p2: 't0' });
  c('vertical', ['e0']);
  c('distance', ['e0'], { value: 40 });
  let x = 0;
  for (let i = 1; i <= cells; i++) {
    const w = width(i);
    const cx = x + w / 2;
    x += w;
    points.push(
      { id: `b${i}`, x: x + wob(3 * i), y: wob(3 * i + 1) },
      { id: `t${i}`, x: x + wob(3 * i + 2), y: 40 + wob(3 * i + 3) },
    );
    ents.push(
      { id: `lb${i}`, kind: 'line', p1: `b${i - 1}`, p2: `b${i}` },
      { id: `lt${i}`, kind: 'line', p1: `t${i - 1}`, p2: `t${i}` },
      { id: `lr${i}`, kind: 'line', p1: `b${i}`, p2: `t${i}` },
    );
    c('horizontal', [`lb${i}`]);
    if (i % 2) c('perpendicular', [`lt${i}`, `lr${i}`]);
    else c('horizontal', [`lt${i}`]);
    c('vertical', [`lr${i}`]);
    if (i < cells) {
      c('distance', [`lb${i}`], { value: w });
      points.push({ id: `k${i}`, x: cx + wob(5 * i), y: 20 + wob(5 * i + 1) });
      ents.push({ id: `ci${i}`, kind: 'circle', c: `k${i}`, r: 8 + wob(7 * i) });
      c('radius', [`ci${i}`], { value: 8 + (i % 2) * 2 });
      c('hDistance', [`b${i - 1}`, `k${i}`], { value: w / 2 });
      c('vDistance', [`b${i - 1}`, `k${i}`], { value: 20 });
    }
  }
  return { sketch: { points, entities: ents, constraints: cons }, dragPoint: `t${cells}` };
}
