// The property column in the browser front end against the real service: a rebuilt block's
// mass, volume, area and size in a millimetre and an inch document, the material select changing
// the mass, and the column photographed in the dark and light theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, loadWorkbenchModule, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('property panel', () => {
  let server;
  let browser;
  let page;
  let solve;
  let sketchGeom;
  let computeRegions;
  const failures = [];

  /** A finished sketch of an x × y rectangle at the origin and its extrusion by z, in mm. */
  const block = (x, y, z) => {
    const corners = [
      ['p1', 0, 0],
      ['p2', x, 0],
      ['p3', x, y],
      ['p4', 0, y],
    ];
    const drawn = {
      points: corners.map(([id, px, py]) => ({ id, x: px, y: py })),
      entities: corners.map(([id], i) => ({ id: `l${i}`, kind: 'line', p1: id, p2: corners[(i + 1) % 4][0] })),
      constraints: [],
    };
    const sketch = solve(drawn).sketch;
    return [
      {
        id: 'blk-s',
        name: 'Sketch1',
        type: 'sketch',
        plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
        sketch,
        geom: sketchGeom(sketch),
        regions: computeRegions(sketch),
      },
      {
        id: 'blk-e',
        name: 'Extrusion1',
        type: 'extrude',
        sketch: 'blk-s',
        regions: [0],
        distance: z,
        distance2: 0,
        direction: 'one',
        through: false,
        reverse: false,
        operation: 'new',
      },
    ];
  };
  const stats = () =>
    page.$$eval('.right .stat', (cells) =>
      Object.fromEntries(
        cells.map((c) => [c.querySelector('.stat-label').textContent, c.querySelector('.stat-value').textContent]),
      ),
    );
  const build = async (features, units) => {
    await page.evaluate(
      ([f, u]) => {
        window.__plovex.store.setState({ units: u, material: 'Steel S235' });
        window.__plovex.store.getState().commit(f);
      },
      [features, units],
    );
    await page.waitForFunction(
      () => {
        const s = window.__plovex.store.getState();
        return !s.rebuilding && s.result?.bodies.length === 1 && s.result.features.length === 2;
      },
      null,
      { timeout: 30000 },
    );
  };

  before(async () => {
    ({ solve } = await loadWorkbenchModule('/src/sketch/solver/index.ts'));
    ({ sketchGeom, computeRegions } = await loadWorkbenchModule('/src/sketch/profiles/index.ts'));
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    assert.deepEqual(failures, []);
  });

  it('reads a 20 × 10 × 10 mm steel block, and its mass in Aluminium 6061', async () => {
    await build(block(20, 10, 10), 'mm');
    await page.locator('.right .pp-aside', { hasText: '1 body' }).waitFor();
    assert.deepEqual(await stats(), { Mass: '15.7 g', Volume: '2.00', Area: '10.0', Size: '20×10×10' });
    await page.locator('#material-select').selectOption('Aluminium 6061');
    assert.equal((await stats()).Mass, '5.4 g');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForTimeout(200);
      await page.screenshot({ path: `${SHOTS}/panel-props-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('reads a measurement of two faces and drives a dimensioned sketch to its end', async () => {
    const [sk, ex] = block(20, 10, 10);
    const dim = { id: 'w', kind: 'distance', refs: ['p1', 'p2'], value: 20, name: 'width' };
    await build([{ ...sk, sketch: { ...sk.sketch, constraints: [dim] } }, ex], 'mm');
    await page.evaluate(() =>
      window.__plovex.store.setState({
        measure: {
          pts: [
            { p: [0, 5, 5], label: 'Face 1', normal: [-1, 0, 0] },
            { p: [20, 2, 3], label: 'Face 2', normal: [1, 0, 0] },
          ],
        },
      }),
    );
    assert.equal((await stats())['Face distance'], '20.000');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForTimeout(200);
      await page.screenshot({ path: `${SHOTS}/panel-measure-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.setState({ measure: null, panel: 'drive' }));
    await page.locator('.right select').nth(1).selectOption('point:p2');
    assert.deepEqual(await page.evaluate(() => window.__plovex.store.getState().motion), {
      sketch: 'blk-s',
      links: [{ body: 0, ref: 'p2', kind: 'point' }],
    });
    await page.fill('.right input >> nth=2', '10');
    await page.fill('.right input >> nth=3', '1');
    await page.click('.right [title="Forward"]');
    await page.waitForFunction(() => document.querySelector('.right [role="progressbar"]')?.ariaValueNow === '100');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForTimeout(200);
      await page.screenshot({ path: `${SHOTS}/panel-drive-${theme}.png` });
    }
    await page.click('.right [title="Back to start"]');
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().message), null);
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'props' }));
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('reads a 1 × 0.5 × 0.5 in block in an inch document', async () => {
    await build(block(25.4, 12.7, 12.7), 'in');
    await page.waitForFunction(() => document.querySelector('.right .stat-value')?.textContent.endsWith('lb'));
    const got = await stats();
    assert.deepEqual([got.Mass, got.Volume, got.Size], ['0.071 lb', '0.250', '1×0.5×0.5']);
  });
});
