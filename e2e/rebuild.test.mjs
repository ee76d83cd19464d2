// The rebuild client in the page against the real service: a part committed to the design store
// rebuilds on its own into the warm-up's holed plate, a feature the kernel refuses shows in the
// status bar as its name and error, undoing it clears that, and a fillet command gets the meshes
// of the part without its preview.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, loadWorkbenchModule, messageMark, shownMessage, startServer } from './harness.mjs';

// A 20 × 20 × 10 plate less its Ø8 hole.
const PLATE_VOLUME = 4000 - Math.PI * 160;

describe('the rebuild client against the service', () => {
  let server;
  let browser;
  let page;
  let plate;
  const failures = [];

  // The page's security policy runs no script text, so each read of the page's store is a function.
  /** Waits until no rebuild is in flight and the page function `test` holds of the store's state. */
  const settled = (test) =>
    page.waitForFunction((t) => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && window[t](s);
    }, test);
  /** Installs the page functions the waits name. */
  const installWaits = () =>
    page.evaluate(() => {
      window.plateBuilt = (s) => s.result?.bodies.length === 1 && s.result.features.length === 2;
      window.cutRefused = (s) => s.result?.features.length === 3;
      window.basePrepared = (s) => s.baseMeshes?.length === 1 && s.previewing;
      window.baseCleared = (s) => s.baseMeshes === null;
    });

  before(async () => {
    const warm = await loadWorkbenchModule('/src/boot/warmUp.ts');
    const sketch = warm.warmSketch();
    plate = [sketch, { ...warm.warmExtrude(warm.plateRegion(sketch)), name: 'Extrusion1' }];
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
    await installWaits();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('rebuilds a committed part into the plate with its hole', async () => {
    await page.evaluate((features) => window.__plovex.store.getState().commit(features), plate);
    await settled('plateBuilt');
    const { statuses, volume, meshes, message } = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      return {
        statuses: s.result.features.map((f) => f.ok),
        volume: s.result.bodies[0].volume,
        meshes: s.meshes.length,
        message: s.message,
      };
    });
    assert.deepEqual(statuses, [true, true]);
    assert.ok(Math.abs(volume - PLATE_VOLUME) < 1e-3, `volume ${volume}`);
    assert.equal(meshes, 1);
    assert.equal(message, null);
  });

  it('shows a feature the kernel refuses as its name and error, and clears it when undone', async () => {
    const cut = {
      id: 'cut-missing',
      name: 'Extrusion2',
      type: 'extrude',
      sketch: 'no-such-sketch',
      regions: [0],
      distance: 5,
      distance2: 0,
      direction: 'one',
      through: false,
      reverse: false,
      operation: 'cut',
    };
    const mark = await messageMark(page);
    await page.evaluate((f) => {
      const s = window.__plovex.store.getState();
      s.commit([...s.features, f]);
    }, cut);
    await settled('cutRefused');
    const { status, volume } = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      return { status: s.result.features[2], volume: s.result.bodies[0].volume };
    });
    assert.equal(status.ok, false);
    assert.ok(status.error, 'the service says why');
    const said = `Extrusion2: ${status.error}`;
    assert.deepEqual(await shownMessage(page, said, mark), { text: said, level: 'error' });
    assert.ok(Math.abs(volume - PLATE_VOLUME) < 1e-3, 'the plate stands');
    mkdirSync('/tmp/shots', { recursive: true });
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.screenshot({ path: `/tmp/shots/rebuild-feature-error-${theme}.png` });
    }

    await page.evaluate(() => window.__plovex.store.getState().undo());
    await settled('plateBuilt');
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().message), null);
  });

  it("gives a fillet command the meshes of the part without the fillet's preview", async () => {
    const fillet = { id: 'fl', name: 'Fillet1', type: 'fillet', radius: 1, edges: [{ body: 0, p: [0, 0, 5] }] };
    await page.evaluate(
      (draft) => window.__plovex.store.setState({ command: { kind: 'fillet', draft, pick: 'edge', start: draft } }),
      fillet,
    );
    await settled('basePrepared');
    const { faces, message } = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      return { faces: s.baseMeshes[0].faces.length, message: s.message };
    });
    assert.ok(faces >= 7, `${faces} faces of the plate`);
    assert.equal(message, null, "the draft's own failure is its panel's to show");
    // ending the command takes them away
    await page.evaluate(() => window.__plovex.store.setState({ command: null }));
    await settled('baseCleared');
    assert.deepEqual(failures, []);
  });
});
