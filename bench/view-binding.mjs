// Benchmark of the 3D view's reaction to input in an open sketch of 300 entities, before and after
// the view was bound to the store outside React, in one run: the same steps against the sources
// of the tree before that change (commit BEFORE, or $BENCH_BEFORE) and of this checkout. Each
// tree's workbench is composed as at start-up (without the rebuild client) and its 3D view mounted
// in Chromium; then
// - a keystroke in the sketch editor: "l" (the Line tool) and Escape (back to Select), in turn,
//   dispatched to the window through the input router;
// - a pointer move over the sketch: the cursor moves back and forth across the strip.
// Each step is timed from the event until the page has handled it (its handlers, the store's
// subscribers and the frame's re-rendering, three task turns); animation frames are held back
// meanwhile, so the GL frame (the same code in both trees) and the hover pick of the next frame
// are left out. The two trees take their rounds in turn. Prints the median and the tenth percentile
// of each.
/* global document, window, PointerEvent, KeyboardEvent */ // the page's
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { openModulePage } from '../e2e/modulePage.mjs';

/** The last commit whose 3D view followed the store in React effects. */
const BEFORE = process.env.BENCH_BEFORE ?? '0ac6449';
const STEPS = 50;
const ROUNDS = 6;
const ENTITIES = 300;

const here = resolve(import.meta.dirname, '..');

/** The sources of `commit` in a folder of their own, with this checkout's packages. */
function checkout(commit) {
  const dir = mkdtempSync(join(tmpdir(), 'plovex-bench-before-'));
  const archive = execFileSync(
    'git',
    [
      '-C',
      here,
      'archive',
      commit,
      'src',
      'bench',
      'vite.config.ts',
      'tsconfig.json',
      'package.json',
      'index.html',
      'splash.html',
    ],
    {
      maxBuffer: 1 << 30,
    },
  );
  execFileSync('tar', ['-x', '-C', dir], { input: archive });
  symlinkSync(join(here, 'node_modules'), join(dir, 'node_modules'), 'dir');
  cpSync(join(here, 'bench', 'viewMount.ts'), join(dir, 'bench', 'viewMount.ts'));
  return dir;
}

/** A page of one tree with the sketch open in its view, ready to time steps (`window.benchSteps`). */
async function openTree(root) {
  const session = await openModulePage({ width: 1200, height: 800, root });
  await session.page.evaluate(
    async ({ entities }) => {
      const { mountWorkbenchView } = await import('/bench/viewMount.ts');
      const { useStore } = await import('/src/model/store/index.ts');
      const { ORIGIN_PLANES } = await import('/src/model/types/index.ts');
      const { startSketch, setSketch } = await import('/src/sketch/editor/session.ts');
      const { openEditor } = await import('/src/sketch/editor/current.ts');
      const { stripSketch } = await import('/bench/sketches.ts');

      const frame = document.createElement('div');
      frame.style.cssText = 'position:absolute;left:0;top:0;width:1200px;height:800px;display:flex';
      document.body.appendChild(frame);
      mountWorkbenchView(frame);

      const channel = new MessageChannel();
      const turn = () =>
        new Promise((done) => {
          channel.port1.onmessage = () => done();
          channel.port2.postMessage(0);
        });
      const settle = async () => {
        for (let i = 0; i < 3; i++) await turn();
      };
      const until = async (ok, what) => {
        for (let i = 0; i < 500 && !ok(); i++) await new Promise((r) => window.setTimeout(r, 10));
        if (!ok()) throw new Error(`${what} did not happen`);
      };

      const { sketch } = stripSketch(entities);
      startSketch(ORIGIN_PLANES.XY);
      if (!setSketch(sketch, [], false)) throw new Error('the strip does not solve');
      await until(() => openEditor() !== null, 'the sketch editor opening');
      useStore.getState().requestView('fit');
      await new Promise((r) => window.setTimeout(r, 300));
      const host = document.querySelector('[data-testid="viewport"]');
      const box = host.getBoundingClientRect();

      const key = (i) =>
        window.dispatchEvent(new KeyboardEvent('keydown', { key: i % 2 ? 'Escape' : 'l', bubbles: true }));
      const move = (i) => {
        const u = 0.2 + 0.6 * Math.abs(Math.sin(i / 17));
        host.dispatchEvent(
          new PointerEvent('pointermove', {
            clientX: box.left + u * box.width,
            clientY: box.top + box.height * (0.45 + 0.1 * Math.sin(i / 5)),
            bubbles: true,
            pointerId: 1,
            pointerType: 'mouse',
          }),
        );
      };
      // keys reach the editor: "l" starts the Line tool, Escape ends it
      key(0);
      await settle();
      if (useStore.getState().sketchTool !== 'line') throw new Error(`"l" gave ${useStore.getState().sketchTool}`);
      key(1);
      await settle();
      if (useStore.getState().sketchTool !== 'select') throw new Error('Escape left the Line tool running');

      // while timed, animation frames are held back: the frame drawn there is the same code in
      // both trees, and in the software renderer it would swamp what differs
      let n = 0;
      window.benchSteps = async (kind, steps) => {
        const step = kind === 'key' ? key : move;
        const { requestAnimationFrame, cancelAnimationFrame } = window;
        window.requestAnimationFrame = () => 0;
        window.cancelAnimationFrame = () => {};
        const times = [];
        try {
          for (let i = 0; i < steps; i++) {
            const t = performance.now();
            step(n++);
            await settle();
            times.push(performance.now() - t);
          }
        } finally {
          Object.assign(window, { requestAnimationFrame, cancelAnimationFrame });
        }
        // let the held-back frame draw between rounds
        await new Promise((r) => window.setTimeout(r, 50));
        return times;
      };
      return useStore.getState().sketch.entities.length;
    },
    { entities: ENTITIES },
  );
  return session;
}

const steps = (session, kind, count) =>
  session.page.evaluate(({ kind, count }) => window.benchSteps(kind, count), { kind, count });

/** The times of both trees, their rounds taken in turn so that a change of the machine's load hits both alike. */
async function measure(trees) {
  const times = trees.map(() => ({ key: [], move: [] }));
  for (const kind of ['key', 'move']) {
    for (const session of trees) await steps(session, kind, STEPS); // warm-up
    for (let round = 0; round < ROUNDS; round++) {
      for (const [i, session] of trees.entries()) times[i][kind].push(...(await steps(session, kind, STEPS)));
    }
  }
  for (const session of trees) if (session.errors.length) throw new Error(session.errors.join('\n'));
  return times;
}

const beforeDir = checkout(BEFORE);
const trees = [];
try {
  trees.push(await openTree(beforeDir), await openTree(here));
  const [before, after] = await measure(trees);
  const at = (list, q) => [...list].sort((a, b) => a - b)[Math.floor(q * (list.length - 1))];
  const ms = (v) => `${v.toFixed(2)} ms`;
  const line = (what, b, a) =>
    console.log(
      `${what}, sketch of ${ENTITIES} entities: before (${BEFORE}) median ${ms(at(b, 0.5))}, tenth percentile ${ms(at(b, 0.1))}; ` +
        `after median ${ms(at(a, 0.5))}, tenth percentile ${ms(at(a, 0.1))}`,
    );
  line('keystroke in the sketch editor', before.key, after.key);
  line('pointer move over the sketch', before.move, after.move);
} finally {
  for (const session of trees) await session.close();
  rmSync(beforeDir, { recursive: true, force: true });
}
