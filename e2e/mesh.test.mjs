// The mesh environment in the browser front end: an STL cube imported through the preset open
// dialog shows its triangles and holes and its row in the browser's Mesh Bodies folder, its eye button hides
// it, a plane cut opens it and Ctrl+Z brings the whole cube back, Export STL writes the cube's
// 684 bytes, and the design saved with its mesh reopens with it. The environment is photographed
// in the dark and light theme. The soup welding's WebAssembly module is loaded at start-up.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, messageAfter, messageMark, shownMessage, startServer } from './harness.mjs';
import { cubeStl } from './stl_kit.mjs';

const SHOTS = '/tmp/shots';

describe('mesh environment', () => {
  let server;
  let browser;
  let page;
  const failures = [];
  const dir = mkdtempSync(join(tmpdir(), 'plovex-mesh-'));
  const stl = join(dir, 'cube.stl');
  const out = join(dir, 'out.stl');
  const design = join(dir, 'Scan.plovex');
  /** The mesh card's readouts as shown: its triangles and its holes. */
  const stats = () => page.$$eval('[data-testid="mesh-stats"] .stat-value', (els) => els.map((e) => e.textContent));
  const tool = (name) => page.locator('[aria-label="Mesh tools"]').getByRole('button', { name, exact: true });

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(stl, cubeStl());
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [stl, design], save: [out, design] }) });
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    page = await context.newPage();
    page.on('pageerror', (e) => failures.push(e.message));
    // the soup welding's module failing to load falls back quietly but for this warning
    page.on('console', (m) => /WebAssembly not loaded/.test(m.text()) && failures.push(m.text()));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await page.evaluate(() => window.__plovex.store.getState().setEnv('mesh'));
    await page.locator('[data-testid="mesh-env"]').waitFor();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    assert.deepEqual(failures, []);
  });

  it('loads the soup welding in WebAssembly at start-up', async () => {
    const loaded = await page.waitForFunction(() =>
      performance.getEntriesByType('resource').find((e) => /\/weld-[^/]*\.wasm$/.test(e.name) && e.responseEnd > 0),
    );
    assert.equal(await loaded.evaluate((e) => e.responseStatus), 200);
  });

  it('imports an STL cube through the open dialog, welded, with its counts and browser row', async () => {
    const mark = await messageMark(page);
    await tool('Import Mesh').click();
    assert.equal((await shownMessage(page, /^cube\.stl: /, mark)).text, 'cube.stl: 12 triangles, 0 hole(s)');
    assert.deepEqual(await stats(), ['12', '0']);
    const rows = await page.$$eval('.browser-scroll > .tree-row', (r) => r.map((x) => x.textContent));
    const at = rows.indexOf('Mesh Bodies');
    assert.ok(at >= 0, `no Mesh Bodies folder in ${rows.join(', ')}`);
    assert.equal(rows[at + 1], 'cube.stl');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await page.screenshot({ path: `${SHOTS}/mesh-env-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('scrolls its column by the wheel down to the mesh panel, and the page stays put', async () => {
    const column = page.locator('[data-testid="mesh-env"]');
    const box = await column.boundingBox();
    // over the row of tool buttons, clear of the fields
    await page.mouse.move(box.x + box.width / 2, box.y + 16);
    await page.mouse.wheel(0, 3000);
    await page.waitForFunction(() => {
      const c = document.querySelector('[data-testid="mesh-env"]');
      return c.scrollTop + c.clientHeight >= c.scrollHeight - 1;
    });
    const tips = await page.locator('.mesh-tips').boundingBox();
    const shown = await column.boundingBox();
    assert.ok(tips.y >= shown.y && tips.y + tips.height <= shown.y + shown.height + 1, JSON.stringify({ tips, shown }));
    assert.equal(await page.evaluate(() => document.querySelector('.app').getBoundingClientRect().top), 0);
    // every field label of the panel shows whole in the narrow column ("Section tolerance")
    const cut = await page.$$eval('.mesh-env .field-label', (labels) =>
      labels.filter((l) => l.scrollWidth > l.clientWidth).map((l) => l.textContent),
    );
    assert.deepEqual(cut, []);
    await column.evaluate((c) => c.scrollTo(0, 0));
  });

  it('hides and shows the mesh with its eye button', async () => {
    const row = page.locator('.browser-scroll > .tree-row', { hasText: 'cube.stl' });
    await row.locator('.eye-btn').click();
    assert.match(await row.getAttribute('class'), /is-rolledBack/);
    assert.equal(await row.locator('.eye-btn').getAttribute('title'), 'Show');
    await row.locator('.eye-btn').click();
    assert.doesNotMatch(await row.getAttribute('class'), /is-rolledBack/);
  });

  it('cuts the cube with a plane and takes the cut back with Ctrl+Z', async () => {
    const offset = page.locator('.mesh-card label.field', { hasText: 'Plane offset' }).locator('input');
    await offset.fill('4');
    await offset.press('Enter');
    await tool('Plane Cut').click();
    await page.waitForFunction(() => !document.querySelector('.mesh-card .pp-aside')?.textContent.endsWith('…'));
    await page.waitForFunction(
      () => document.querySelectorAll('[data-testid="mesh-stats"] .stat-value')[1]?.textContent === '1',
    );
    const cut = await stats();
    assert.notEqual(cut[0], '12');
    // the key goes to the window, not to the offset field
    await page.locator('[data-testid="viewport"]').click({ position: { x: 20, y: 20 } });
    await page.keyboard.press('Control+z');
    await page.waitForFunction(
      () => document.querySelectorAll('[data-testid="mesh-stats"] .stat-value')[1]?.textContent === '0',
    );
    assert.deepEqual(await stats(), ['12', '0']);
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().dirty), true);
  });

  it('runs Reduce through the simplifier, which the page may compile', async () => {
    const mark = await messageMark(page);
    await tool('Reduce').click();
    assert.match((await shownMessage(page, /^Reduce/, mark)).text, /^Reduced to \d+ triangles$/);
    await page.keyboard.press('Control+z');
    await page.waitForFunction(
      () => document.querySelector('[data-testid="mesh-stats"] .stat-value')?.textContent === '12',
    );
  });

  it('exports the cube as a binary STL of 684 bytes', async () => {
    const mark = await messageMark(page);
    await tool('Export STL').click();
    await shownMessage(page, 'STL saved', mark);
    assert.equal(statSync(out).size, 684);
    assert.equal(readFileSync(out).readUInt32LE(80), 12);
  });

  it('turns the cube into a Mesh to Solid feature that the service rebuilds with the mesh sent along', async () => {
    await tool('Mesh to Solid').click();
    await page.waitForFunction(() => window.__plovex.store.getState().result?.features.length === 1);
    const { names, status, volume } = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      return {
        names: s.features.map((f) => `${f.type} ${f.name}`),
        status: s.result.features[0],
        volume: s.result.bodies[0]?.volume ?? null,
      };
    });
    assert.deepEqual(names, ['meshSolid cube.stl solid']);
    assert.ok(status.ok, `the service answered ${status.error}`);
    assert.ok(Math.abs(volume - 1000) < 1e-6, `volume ${volume}`);
  });

  it('saves the design with its mesh and reopens it with the mesh, its counts and its solid', async () => {
    await messageAfter(page, 'Saved', () => page.keyboard.press('Control+s'));
    const saved = JSON.parse(readFileSync(design, 'utf8'));
    assert.deepEqual(
      saved.meshes.map((m) => [m.name, Buffer.from(m.indices, 'base64').length / 12]),
      [['cube.stl', 12]],
    );

    // a saved tab closes without a question, leaving a fresh part that takes the reopened file
    await page.click('.doc-tab.active .doc-tab-close');
    await page.waitForFunction(() => window.__plovex.store.getState().features.length === 0);
    assert.equal(await page.locator('.browser-scroll > .tree-row[data-mesh]').count(), 0);
    await page.keyboard.press('Control+o');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.features.length === 1);
    const reopened = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      const f = s.result.features[0];
      return { docName: s.docName, ok: f.ok, error: f.error, volume: s.result.bodies[0]?.volume ?? null };
    });
    assert.equal(reopened.docName, 'Scan');
    assert.ok(reopened.ok, `the reopened Mesh to Solid feature failed: ${reopened.error}`);
    assert.ok(Math.abs(reopened.volume - 1000) < 1e-6, `volume ${reopened.volume}`);

    await page.evaluate(() => window.__plovex.store.getState().setEnv('mesh'));
    await page.locator('.browser-scroll > .tree-row[data-mesh]', { hasText: 'cube.stl' }).click();
    await page.waitForFunction(() => document.querySelector('[data-testid="mesh-stats"]'));
    assert.deepEqual(await stats(), ['12', '0']);
    await page.screenshot({ path: `${SHOTS}/mesh-env-reopened.png` });
  });
});
