// The 3D view's environment lighting in Chromium with WebGL: the view starts without the map, stays
// without it after start-up while it shows nothing lit, and makes it before the first frame that
// shows a lit body, which looks clearly different from the same body without it.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { frames } from './harness.mjs';
import { openModulePage } from './modulePage.mjs';

describe("the 3D view's environment lighting", () => {
  let session;
  let page;

  before(async () => {
    session = await openModulePage({ width: 800, height: 300 });
    page = session.page;
    await page.evaluate(async () => {
      window.Scene = (await import('/src/viewport/Scene.ts')).Scene;
      window.startUp = await import('/src/model/startUp.ts');
      window.fixtures = await import('/e2e/pickFixtures.mjs');
      window.views = {};
      /** Pixels of a view's own frame, drawn now. */
      window.pixelsOf = async (view) => {
        const bmp = await createImageBitmap(await (await fetch(view.capture())).blob());
        const c = new OffscreenCanvas(bmp.width, bmp.height);
        const g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        return g.getImageData(0, 0, bmp.width, bmp.height).data;
      };
      /** The largest difference of one channel of one pixel between two frames. */
      window.largestDifference = (a, b) => {
        let most = a.length === b.length ? 0 : 255;
        for (let i = 0; i < Math.min(a.length, b.length); i++) most = Math.max(most, Math.abs(a[i] - b[i]));
        return most;
      };
    });
  });

  after(async () => {
    await session?.close();
  });

  /** A view in a 400 × 300 host at `left`, under `name`. */
  const openView = (name, left) =>
    page.evaluate(
      ([n, x]) => {
        const host = document.createElement('div');
        host.style.cssText = `position:absolute;left:${x}px;top:0;width:400px;height:300px`;
        document.body.appendChild(host);
        const view = new window.Scene(host);
        view.setViewSettings({ style: 'shaded', perspective: false, grid: true });
        window.views[n] = view;
      },
      [name, left],
    );

  /** Shows the same box in the view, framed from the home view. */
  const showBox = (name) =>
    page.evaluate((n) => {
      const view = window.views[n];
      view.setBodies([window.fixtures.boxMesh([-20, -15, -10], [20, 15, 10])]);
      view.setHiddenBodies([]);
      view.setView('iso', false);
      view.fitAll();
    }, name);

  const hasMap = (name) => page.evaluate((n) => window.views[n].scene.environment !== null, name);

  it('draws the empty view without the map and makes it for the first frame that shows a body', async () => {
    await openView('onDemand', 0);
    await frames(page);
    await frames(page);
    assert.equal(await hasMap('onDemand'), false, 'the grid and axes need no environment map');
    await showBox('onDemand');
    await page.evaluate(async () => {
      window.onDemandPixels = await window.pixelsOf(window.views.onDemand);
    });
    assert.equal(await hasMap('onDemand'), true);
  });

  it('stays without the map after start-up until a lit body shows, and the map lights that body', async () => {
    await openView('later', 400);
    await page.evaluate(() => window.startUp.endStartUp());
    // the page idles after start-up, and the view draws frames
    await page.evaluate(() => new Promise((done) => requestIdleCallback(() => done(), { timeout: 2000 })));
    await frames(page);
    assert.equal(await hasMap('later'), false, 'the map was made while the view showed nothing lit');
    await showBox('later');
    const { same, unlit } = await page.evaluate(async () => {
      const view = window.views.later;
      const lit = await window.pixelsOf(view);
      const map = view.scene.environment;
      view.scene.environment = null;
      const without = await window.pixelsOf(view);
      view.scene.environment = map;
      return {
        same: window.largestDifference(window.onDemandPixels, lit),
        unlit: window.largestDifference(without, lit),
      };
    });
    assert.ok(same <= 2, `two views of the same body differ by ${same} in a channel`);
    // the comparison means something: without the map the body looks clearly different
    assert.ok(unlit > 20, `without the map the frame differs by only ${unlit}`);
  });
});
