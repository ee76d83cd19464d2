// Benchmark of one Select drag step in the sketch editor: the cursor moves, the dragged corner is
// solved held at its new place and the result is committed to the store (the drawing is left
// out: it runs in the browser). Sketches of 200 and 300 entities; a whole step including the
// drawing and the frame should stay under 16 ms at 300 entities, so this part must be well below.
// Run: npx vitest bench --run bench/sketch-drag.bench.ts
import { bench, describe } from 'vitest';
import { useStore } from '../src/model/store';
import { ORIGIN_PLANES, type V2 } from '../src/model/types';
import { EditorCore } from '../src/sketch/editor/core';
import { setSketch, startSketch } from '../src/sketch/editor/session';
import { stripSketch } from './sketches';

for (const n of [200, 300]) {
  const { sketch, dragPoint } = stripSketch(n);
  const core = new EditorCore();
  let from: V2 = [0, 0];
  let step = 0;

  const setup = () => {
    startSketch(ORIGIN_PLANES.XY);
    setSketch(sketch, [], false);
    const p = useStore.getState().sketch!.points.find((q) => q.id === dragPoint)!;
    from = [p.x, p.y];
    core.tol = 0.5;
    core.wpp = 0.1;
    useStore.getState().setSketchTool('select');
    if (!core.down(from, false)) throw new Error('the drag did not start');
  };

  describe(`Select drag step, ${n} entities`, () => {
    bench(
      'move, solve held, commit',
      () => {
        step++;
        core.move([from[0] + 2 * Math.sin(step / 5), from[1]]);
      },
      { setup, teardown: () => core.up(from, false) },
    );
  });
}
