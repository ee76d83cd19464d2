// Benchmark of one Select drag step of the sketch editor in Chromium, as the user sees it: the
// cursor moves, the dragged corner is solved held at its new place and committed, the editor
// redraws the sketch (lines, marks, profiles, dimensions, glyphs) and the 3D view renders a
// frame. Sketches of 200 and 300 entities (a strip of dimensioned cells with circles); each run
// drags the free corner back and forth. Prints the fastest run and the median per step;
// target: under 16 ms at 300 entities. The step is timed on the page's thread, where the editor
// runs; the frame's pixels are drawn in the GPU process meanwhile. Without a GPU (as here) that
// is the software rasterizer, so the step is also timed waiting until its pixels are done.
/* global document */ // the page's, in the functions evaluated there
import { openModulePage } from '../e2e/modulePage.mjs';

const ROUNDS = 15;
const STEPS = 20;

const session = await openModulePage({ width: 1200, height: 800 });
const { page } = session;
try {
  for (const n of [200, 300]) {
    const r = await page.evaluate(
      async ({ n, rounds, steps }) => {
        const { Scene } = await import('/src/viewport/Scene.ts');
        const { useStore } = await import('/src/model/store/index.ts');
        const { ORIGIN_PLANES } = await import('/src/model/types/index.ts');
        const { startSketch, setSketch, finishSketch } = await import('/src/sketch/editor/session.ts');
        const { SketchEditor } = await import('/src/sketch/editor/SketchEditor.ts');
        const { stripSketch } = await import('/bench/sketches.ts');
        const host = document.createElement('div');
        host.style.cssText = 'position:absolute;left:0;top:0;width:1200px;height:800px';
        document.body.appendChild(host);
        const scene = new Scene(host);
        const { sketch, dragPoint } = stripSketch(n);
        startSketch(ORIGIN_PLANES.XY);
        if (!setSketch(sketch, [], false)) throw new Error('the strip does not solve');
        const st = useStore.getState();
        const feature = st.features.find((f) => f.id === st.editSketchId);
        const editor = new SketchEditor(scene, host, feature, () => {});
        useStore.getState().setSketchTool('select');
        const p = useStore.getState().sketch.points.find((q) => q.id === dragPoint);
        const core = editor.core;
        core.tol = 0.5;
        core.wpp = 0.2;
        if (!core.down([p.x, p.y], false)) throw new Error('the drag did not start');
        let k = 0;
        const step = () => {
          k++;
          core.move([p.x + 3 * Math.sin(k / 4), p.y]);
          scene['draw']();
        };
        const gl = scene.renderer.getContext();
        const pixel = new Uint8Array(4);
        const timed = (finish) => {
          const t = performance.now();
          for (let i = 0; i < steps; i++) {
            step();
            if (finish) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
          }
          return (performance.now() - t) / steps;
        };
        for (let i = 0; i < 3; i++) timed(false);
        const runs = [];
        for (let i = 0; i < rounds; i++) runs.push(timed(false));
        const finished = [];
        for (let i = 0; i < 3; i++) finished.push(timed(true));
        const moved = useStore.getState().sketch.points.find((q) => q.id === dragPoint);
        if (Math.abs(moved.x - p.x) < 1e-6) throw new Error('the corner did not move');
        core.up([p.x, p.y], false);
        editor.dispose();
        finishSketch();
        scene.dispose();
        host.remove();
        runs.sort((a, b) => a - b);
        return {
          entities: sketch.entities.length,
          fastest: runs[0],
          median: runs[Math.floor(runs.length / 2)],
          finished: Math.min(...finished),
        };
      },
      { n, rounds: ROUNDS, steps: STEPS },
    );
    console.log(
      `sketch drag step (move, held solve, commit, redraw, frame), ${r.entities} entities: ` +
        `fastest run ${r.fastest.toFixed(2)} ms, median ${r.median.toFixed(2)} ms per step` +
        (n === 300 ? `; target < 16 ms: ${r.fastest < 16 ? 'met' : 'NOT MET'}` : ''),
    );
    console.log(`  the same step waiting until the frame's pixels are drawn: ${r.finished.toFixed(2)} ms`);
  }
  if (session.errors.length) throw new Error(session.errors.join('\n'));
} finally {
  await session.close();
}
