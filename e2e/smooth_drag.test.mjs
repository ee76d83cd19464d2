// A drag step sends the form view only the changed ranges of the smooth body's buffers. Whatever
// it leaves out stays stale on the GPU, so the body drawn after a few drag steps must look exactly
// like the same body drawn afresh (its whole buffers sent again), for an unrefined torus, where
// a vertex on the index seam changes patches at both ends of the buffers, and for a quadball
// refined twice.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight, frames, openWorkbench } from './harness.mjs';

const cases = [
  ['torus of 24 x 12 quads', 'torus', { size: [60, 15, 0], faces: [24, 12, 1], caps: true }],
  ['quadball of 6 per side', 'quadball', { size: [40, 40, 0], faces: [6, 6, 6], caps: true }],
];

describe('smooth body during a drag', () => {
  let session;
  let page;
  const shot = async () => {
    await frames(page);
    return page.locator('canvas').first().screenshot();
  };

  before(async () => {
    session = await openWorkbench();
    page = session.page;
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  for (const [name, kind, params] of cases) {
    it(`${name}: after drag steps it is drawn as the same body drawn afresh`, async () => {
      await page.evaluate(
        ([k, p]) => {
          const { actions, store } = window.__plovexForm;
          if (store.getState().active) actions.cancel();
          actions.start();
          actions.startPrim(k);
          actions.setTool({ params: { ...store.getState().tool.params, ...p } });
          actions.okTool();
        },
        [kind, params],
      );
      await page.waitForFunction(
        () =>
          window.__plovex.store.getState().env === 'form' && window.__plovexForm.store.getState().cage.faces.length > 0,
      );
      await afterViewFlight(page);
      const start = await shot();
      // three drag steps of vertex 0, then one more vertex, each a store update the view follows
      await page.evaluate(async () => {
        const { actions, store } = window.__plovexForm;
        const base = store.getState().cage;
        const next = () => new Promise((done) => requestAnimationFrame(done));
        const at = (v, d) => [base.verts[v][0] + d, base.verts[v][1] + d, base.verts[v][2] + 2 * d];
        for (const d of [1, 2.5, 4]) {
          actions.moveRaw(base, new Map([[0, at(0, d)]]));
          await next();
        }
        actions.moveTo(
          base,
          new Map([
            [0, at(0, 4)],
            [5, at(5, -3)],
          ]),
          true,
        );
        await next();
      });
      const dragged = await shot();
      assert.ok(!dragged.equals(start), 'the drag changed nothing on screen');
      await page.evaluate(() => {
        const { actions } = window.__plovexForm;
        actions.setDisplay('box');
        actions.setDisplay('smooth');
      });
      const afresh = await shot();
      assert.ok(dragged.equals(afresh), 'the dragged body differs from the same body drawn afresh');
    });
  }
});
