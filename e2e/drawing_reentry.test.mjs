// Re-entering a drawing: with the part unchanged the views are on the sheet in the first frame
// after the drawing environment comes back and no projection is asked of the service; after the
// part changed, re-entering projects the views again. Requests are counted in the page, on the
// command road (fetch to /ipc/project_views).
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openPlate, plateExtrusion, plateSketch } from './plate_kit.mjs';

const FEATURES = [plateSketch({ hole: 5 }), plateExtrusion('e1', 'Extrusion1', 10)];

describe('drawing re-entry', () => {
  let page;
  let close;

  const projections = () => page.evaluate(() => window.__projections);
  const viewLines = () => page.$$eval('[data-testid="drawing-sheet"] polyline', (els) => els.length);
  const notBusy = () =>
    page.waitForFunction(
      () => !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting'),
    );

  /** Leaves the drawing for the model and comes back; the view polylines in the first frame after. */
  async function reenter() {
    await page.evaluate(() => window.__plovex.store.getState().setEnv('model'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor({ state: 'detached' });
    return page.evaluate(async () => {
      window.__plovex.store.getState().setEnv('drawing');
      await new Promise((done) => requestAnimationFrame(() => done()));
      return document.querySelectorAll('[data-testid="drawing-sheet"] polyline').length;
    });
  }

  before(async () => {
    ({ page, close } = await openPlate(FEATURES));
    await page.evaluate(() => {
      window.__projections = 0;
      const send = window.fetch.bind(window);
      window.fetch = (url, init) => {
        if (String(url).includes('/ipc/project_views')) window.__projections += 1;
        return send(url, init);
      };
      window.__plovex.store.getState().setEnv('drawing');
    });
    await page.locator('[data-testid="drawing-workspace"]').waitFor();
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    await page
      .locator('.rb-btn .rb-label', { hasText: /^Base$/ })
      .first()
      .click();
    await page.mouse.click(box.x + (120 / 420) * box.width, box.y + (120 / 297) * box.height);
    await page.waitForFunction(() => window.__projections >= 1);
    await notBusy();
    await page.keyboard.press('Escape');
  });

  after(async () => {
    await close?.();
  });

  it('shows an unchanged part’s views in the first frame and asks the service for nothing', async () => {
    const shown = await viewLines();
    const asked = await projections();
    assert.ok(shown > 6, 'the base view has lines besides the frame');
    assert.equal(await reenter(), shown, 'the views are on the sheet in the first frame');
    // the workspace asks on mount; two more frames let any request start
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.equal(await projections(), asked, 'no projection was asked for');
    assert.equal(await viewLines(), shown);
  });

  it('projects again after the part changed', async () => {
    const asked = await projections();
    await page.evaluate(() => window.__plovex.store.getState().setEnv('model'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor({ state: 'detached' });
    const before = await page.evaluate(() => window.__plovex.store.getState().result);
    await page.evaluate(
      ([sketch, extrusion]) => window.__plovex.store.getState().commit([sketch, extrusion]),
      [plateSketch({ hole: 5 }), plateExtrusion('e1', 'Extrusion1', 14)],
    );
    await page.waitForFunction(
      (v) => window.__plovex.store.getState().result?.bodies[0]?.volume !== v,
      before.bodies[0].volume,
    );
    await page.evaluate(() => window.__plovex.store.getState().setEnv('drawing'));
    await page.waitForFunction((n) => window.__projections > n, asked);
    await notBusy();
  });
});
