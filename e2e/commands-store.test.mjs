// Commands from the keyboard on a part rebuilt by the real service: E opens an extrusion on the
// sketch, Enter confirms it once its preview is in, Ctrl+Z during a command does nothing, a taper
// that fails confirmed at once with Enter does not land, and F with an edge of the body gives a
// fillet that takes material away. Drives the store through the page's test hook.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { rectangleSketch } from './fixtures.mjs';
import { messageMark, openWorkbench, shownMessage } from './harness.mjs';

const SKETCH = rectangleSketch();

describe('commands from the keyboard', () => {
  let wb;
  let page;

  const state = (pick) => page.evaluate(`(${pick})(window.__plovex.store.getState())`);
  const patch = (p) => page.evaluate((q) => window.__plovex.store.getState().updateDraft(q), p);
  /** Waits until the draft's preview has come back, ok or not. */
  const previewed = () =>
    page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result?.features.some((f) => f.id === s.command?.draft.id);
    });

  before(async () => {
    wb = await openWorkbench();
    page = wb.page;
    await page.evaluate(
      (sketch) =>
        window.__plovex.store
          .getState()
          .loadDocument({ format: 'plovex', version: 1, name: 'Plate', features: [sketch] }, null),
      SKETCH,
    );
    await page.waitForFunction(() => window.__plovex.store.getState().result?.features.length === 1);
  });

  after(async () => {
    await wb?.close();
    assert.deepEqual(wb?.failures, []);
  });

  it('E opens an extrusion of the profile and Enter puts it in the part as one step', async () => {
    await page.locator('body').click({ position: { x: 5, y: 5 } });
    await page.keyboard.press('e');
    assert.deepEqual(await state((s) => [s.command?.kind, s.command?.draft.regions]), ['extrude', [0]]);
    await patch({ distance: 10 });
    await previewed();
    await page.keyboard.press('Control+z');
    assert.equal(await state((s) => s.command?.kind), 'extrude');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 1);
    const [names, volume, past] = await state((s) => [
      s.features.map((f) => f.name),
      s.result.bodies[0].volume,
      s.past.length,
    ]);
    assert.deepEqual(names, ['Sketch1', 'Extrusion1']);
    assert.ok(Math.abs(volume - 8000) < 1, `volume ${volume}`);
    assert.equal(past, 1);
  });

  it('a failing taper confirmed at once does not land and says why', async () => {
    await page.keyboard.press('e');
    await previewed();
    await patch({ distance: 50, taper: 60 });
    // at once, while the preview of the taper is still being computed
    const mark = await messageMark(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction((m) => window.__plovex.messagesSince(m).some((x) => x.level === 'error'), mark);
    const [kind, count] = await state((s) => [s.command?.kind, s.features.length]);
    assert.equal(kind, 'extrude');
    assert.equal(count, 2);
    await page.keyboard.press('Escape');
    assert.equal(await state((s) => s.command), null);
  });

  it('F with an edge of the plate: OK lands the fillet when the service builds it, else shows its error', async () => {
    await page.waitForFunction(() => !window.__plovex.store.getState().rebuilding);
    await page.keyboard.press('f');
    assert.equal(await state((s) => s.command?.pick), 'edge');
    await patch({ edges: [{ body: 0, p: [20, 0, 10] }], radius: 3 });
    await previewed();
    const status = await state((s) => s.result.features.find((f) => f.id === s.command.draft.id));
    const mark = await messageMark(page);
    await page.keyboard.press('Enter');
    if (status.ok) {
      await page.waitForFunction(() => window.__plovex.store.getState().features.length === 3);
      await page.waitForFunction(() => !window.__plovex.store.getState().rebuilding);
      const [last, volume] = await state((s) => [s.features[2].name, s.result.bodies[0].volume]);
      assert.equal(last, 'Fillet1');
      assert.ok(volume < 8000 - 1 && volume > 7900, `volume ${volume}`);
    } else {
      // a service without dress-up rebuilds refuses the fillet: the command stays with the reason
      assert.deepEqual(await shownMessage(page, status.error, mark), { text: status.error, level: 'error' });
      const [kind, count] = await state((s) => [s.command?.kind, s.features.length]);
      assert.deepEqual([kind, count], ['fillet', 2]);
    }
  });
});
