// The render studio in the browser front end, on the 40 × 20 plate in a small window with a preset
// save answer: entering it from the Environments tab (the Render tab, RENDER on the switch, the
// studio panel), the path tracer refining the view sample by sample (read from the canvas within a
// frame), the realtime preview and back, a lighting change restarting the count, the saved PNG of
// the view's size looking like the view, Escape leaving, and five more entries and exits leaving
// the renderer holding what it held. The studio is photographed in the dark and light theme.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { HANG_LIMIT_MS, messageMark, shownMessage } from './harness.mjs';
import { plateExtrusion, plateSketch, openPlate, SHOTS } from './plate_kit.mjs';

/** A small window: the tracer's first sample takes about a minute on the software renderer. */
const WINDOW = { width: 1000, height: 640 };
/**
 * The outer limit for the first sample: compiling the tracer's shader blocks the software
 * renderer for a minute on an idle machine and many times that on a loaded one.
 */
const FIRST_SAMPLE_LIMIT_MS = 15 * 60_000;

describe('the render studio', () => {
  let wb;
  let page;
  let folder;
  let pngPath;

  const store = (pick) => page.evaluate(`(${pick})(window.__plovex.store.getState())`);
  const button = (label) => page.locator('.rb-body .rb-btn', { has: page.locator(`.rb-label:text-is("${label}")`) });
  const overlay = () => page.locator('.vp-render').textContent({ timeout: FIRST_SAMPLE_LIMIT_MS });
  /** The samples the progress shows, as [n, max]; none without a count. */
  const count = () =>
    page.evaluate(() => {
      const m = /^(\d+) \/ (\d+)$/.exec(document.querySelector('.vp-render .mono')?.textContent ?? '');
      return m ? [Number(m[1]), Number(m[2])] : null;
    });
  /** Waits until the progress shows `n` samples; the first needs the tracer's shader compiled. */
  const waitForSamples = (n, timeout = HANG_LIMIT_MS) =>
    page.waitForFunction(
      (least) => {
        const m = /^(\d+) \//.exec(document.querySelector('.vp-render .mono')?.textContent ?? '');
        return m !== null && Number(m[1]) >= least;
      },
      n,
      { timeout },
    );
  /** The view's pixels on a 24 × 16 grid, read within an animation frame after the view drew. */
  const framePixels = () =>
    page.evaluate(
      () =>
        new Promise((done) =>
          requestAnimationFrame(() => {
            const c = document.querySelector('.viewport-canvas');
            const o = new OffscreenCanvas(24, 16);
            const g = o.getContext('2d');
            g.drawImage(c, 0, 0, 24, 16);
            done(Array.from(g.getImageData(0, 0, 24, 16).data));
          }),
        ),
    );
  const differing = (a, b) => a.filter((v, i) => Math.abs(v - b[i]) > 2).length;

  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'plovex-render-'));
    pngPath = join(folder, 'Plate.png');
    wb = await openPlate([plateSketch(), plateExtrusion('e1', 'Extrusion1', 8)], {
      env: { PLOVEX_TEST_DIALOGS: JSON.stringify({ save: [pngPath] }) },
      viewport: WINDOW,
    });
    page = wb.page;
  });

  after(async () => {
    await wb?.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it('is entered from the Environments tab, with its tab, its workspace and its panel', async () => {
    await page.locator('.rb-tab', { hasText: 'Environments' }).click();
    await button('Render Studio').click();
    // the page answers once the tracer's shader is compiled, which blocks a software renderer
    await page.waitForFunction(() => document.querySelector('.rb-tab.selected')?.textContent === 'Render', null, {
      timeout: FIRST_SAMPLE_LIMIT_MS,
    });
    assert.equal(await store((s) => s.env), 'render');
    // the compile may start only after the tab shows, and blocks the page while it runs
    assert.equal(await page.locator('.ws-btn').textContent({ timeout: FIRST_SAMPLE_LIMIT_MS }), 'RENDER ▾');
    const card = page.locator('section[aria-label="Render Studio"]');
    assert.deepEqual(await card.locator('.pp-row > span:first-child').allTextContents(), [
      'Lighting style',
      'Mode',
      'Quality (samples)',
      'Resolution',
    ]);
    assert.equal(await card.getByText('Ground plane & shadows').count(), 1);
    // the realtime picture shows at once while the tracer gets ready
    assert.match(await overlay(), /^Ray tracing…/);
    assert.equal((await count())?.[1], 400);
  });

  it('refines the view sample by sample', async () => {
    await waitForSamples(1, FIRST_SAMPLE_LIMIT_MS);
    const first = await count();
    const before = await framePixels();
    await waitForSamples(first[0] + 2);
    const later = await framePixels();
    assert.ok(differing(before, later) > 0, 'the picture changed between samples');
    // an opaque picture: the studio's sky is behind the part
    assert.ok(
      later.filter((v, i) => i % 4 === 3).every((a) => a === 255),
      'every pixel read is opaque',
    );
    await page.screenshot({ path: `${SHOTS}/render-studio-dark.png` });
  });

  it('switches to the realtime preview and back, and a lighting change restarts the count', async (t) => {
    const asked = Date.now();
    await button('Realtime').click();
    await page.waitForFunction(() => document.querySelector('.vp-render')?.textContent === 'Realtime preview');
    t.diagnostic(`"Realtime preview" after ${Date.now() - asked} ms`);
    await button('Render Image').click();
    await page.waitForFunction(() => document.querySelector('.vp-render')?.textContent.startsWith('Ray tracing…'));
    await waitForSamples(2);
    const [n] = await count();
    await button('Soft Light').click();
    assert.equal(await store((s) => s.render.lighting), 'soft');
    await page.waitForFunction((was) => {
      const m = /^(\d+) \//.exec(document.querySelector('.vp-render .mono')?.textContent ?? '');
      return m !== null && Number(m[1]) < was;
    }, n);
    await waitForSamples(1);
  });

  it('saves the view as a PNG of its size that looks like it', async () => {
    const size = await page.evaluate(() => {
      const c = document.querySelector('.viewport-canvas');
      return [c.width, c.height];
    });
    const mark = await messageMark(page);
    await button('Save Image').click();
    await shownMessage(page, 'Saved Plate.png', mark);
    const png = readFileSync(pngPath);
    assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], size);
    // the view as the page shows it, without its widgets
    await page.evaluate(() => {
      for (const e of document.querySelectorAll('.viewport > :not(.viewport-host)')) e.style.visibility = 'hidden';
    });
    const shown = (await page.locator('.viewport-canvas').screenshot()).toString('base64');
    await page.evaluate(() => {
      for (const e of document.querySelectorAll('.viewport > :not(.viewport-host)')) e.style.visibility = '';
    });
    const [saved, seen] = await page.evaluate(
      async ([a, b]) => {
        const grid = async (b64) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const o = new OffscreenCanvas(16, 10);
          o.getContext('2d').drawImage(bmp, 0, 0, 16, 10);
          return Array.from(o.getContext('2d').getImageData(0, 0, 16, 10).data);
        };
        return [await grid(a), await grid(b)];
      },
      [png.toString('base64'), shown],
    );
    assert.ok(
      saved.filter((v, i) => i % 4 === 3).every((a) => a === 255),
      'the saved picture is opaque, not blank',
    );
    const colour = saved.filter((_, i) => i % 4 !== 3);
    assert.ok(Math.max(...colour) - Math.min(...colour) > 40, 'the saved picture shows something');
    const diff = colour.reduce((sum, v, i) => sum + Math.abs(v - seen.filter((_, j) => j % 4 !== 3)[i]), 0);
    assert.ok(diff / colour.length < 24, `mean difference ${diff / colour.length} from the view`);
  });

  it('shows its studio in the light theme too', async () => {
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'light' }));
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await page.screenshot({ path: `${SHOTS}/render-studio-light.png` });
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('is left with Escape', async () => {
    await page.locator('.viewport-host').hover();
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.querySelector('.rb-tab.selected')?.textContent === '3D Model');
    assert.equal(await store((s) => s.env), 'model');
    assert.equal(await page.locator('.vp-render').count(), 0);
  });

  it('leaves the renderer holding what it held after five more entries and exits', async () => {
    const memory = () => page.evaluate(() => window.__plovex.rendererMemory());
    const frames = () =>
      page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    /**
     * What the renderer holds once the model view has drawn a few frames without a change: on a
     * loaded machine the frames after a change of environment may lag behind the first read.
     */
    const settledMemory = async () => {
      let last = await memory();
      for (let same = 0, round = 0; same < 3 && round < 60; round++) {
        await frames();
        const now = await memory();
        same = JSON.stringify(now) === JSON.stringify(last) ? same + 1 : 0;
        last = now;
      }
      return last;
    };
    const enterAndLeave = async () => {
      await page.evaluate(() => window.__plovex.store.getState().setEnv('render'));
      await waitForSamples(1);
      await page.evaluate(() => window.__plovex.store.getState().setEnv('model'));
      await page.waitForFunction(() => document.querySelector('.vp-render') === null);
    };
    // a studio leaves its materials and sky to the next one, so what the renderer holds between
    // entries is settled after one entry like the ones counted
    await enterAndLeave();
    const held = await settledMemory();
    for (let i = 0; i < 5; i++) await enterAndLeave();
    assert.deepEqual(await settledMemory(), held);
    assert.deepEqual(wb.failures, []);
  });
});
