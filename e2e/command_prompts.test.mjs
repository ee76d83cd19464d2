// Commands whose required pick is still missing when they open: on a plate with a round boss
// sketch (a circle and nothing else), Loft, Sweep, Coil and Hole open with their tool card asking
// for that pick, the draft stays out of the rebuild, and neither the dialog nor the status bar shows
// an error.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openWorkbench } from './harness.mjs';
import { plateExtrusion, plateSketch } from './plate_kit.mjs';

const XY = { origin: [0, 0, 10], xDir: [1, 0, 0], normal: [0, 0, 1] };

/** Sketch2 on the plate's top: one circle, so no line a coil could wind around. */
function circleSketch() {
  const circle = { k: 'circle', c: [20, 10], r: 4 };
  return {
    id: 's2',
    name: 'Sketch2',
    type: 'sketch',
    plane: XY,
    sketch: {
      points: [{ id: 'c', x: 20, y: 10 }],
      entities: [{ id: 'c1', kind: 'circle', c: 'c', r: 4 }],
      constraints: [],
    },
    geom: [{ id: 'c1', ...circle }],
    regions: [{ loops: [[circle]], area: Math.PI * 16 }],
  };
}

describe('commands open with their prompt while their pick is missing', () => {
  let wb;
  let page;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const dialog = () => page.locator('.right .command');

  before(async () => {
    wb = await openWorkbench();
    page = wb.page;
    await st(
      (features) => window.__plovex.store.getState().commit(features),
      [plateSketch(), plateExtrusion('e1', 'Extrusion1', 10), circleSketch()],
    );
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result?.features.length === 3 && s.result.features.every((f) => f.ok);
    });
  });

  after(async () => {
    await wb?.close();
    assert.deepEqual(wb?.failures, []);
  });

  for (const [kind, title, prompt] of [
    ['loft', 'Loft', 'Click the sections in order (at least 2)'],
    ['sweep', 'Sweep', 'Click the path'],
    ['coil', 'Coil', 'Click the axis line'],
    ['hole', 'Hole', 'Pick the hole centres'],
  ]) {
    it(`${title} asks for its pick and shows no error`, async () => {
      assert.equal(await st((k) => window.__plovex.store.getState().startCommand(k), kind), true);
      await dialog().waitFor();
      assert.equal(await dialog().locator('.cmd-head-text').textContent(), title);
      // a draft the rebuild took in would have started a rebuild by now; wait for it to answer
      await page.waitForFunction(() => !window.__plovex.store.getState().rebuilding);
      const seen = await st(() => {
        const s = window.__plovex.store.getState();
        return { ids: s.result.features.map((f) => f.id), failed: s.result.features.filter((f) => !f.ok).length };
      });
      assert.deepEqual(seen, { ids: ['s1', 'e1', 's2'], failed: 0 });
      assert.equal(await dialog().locator('.cmd-error').count(), 0);
      assert.equal(await page.locator('.health').textContent(), 'healthy');
      const step = await dialog().locator('.toolcard-step.active .toolcard-label').textContent();
      assert.ok(step.startsWith(prompt), step);
      await dialog().locator('.command-actions .pill-btn').click();
      await dialog().waitFor({ state: 'detached' });
    });
  }
});
