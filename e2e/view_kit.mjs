// What the browser tests of the 3D view share: the program serving a plate opened from a file
// through the File menu, a page at 1500 x 940 and a second page that decodes screenshots, and
// helpers that read the store, draw frames, shoot the canvas alone and count changed pixels.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, loadWorkbenchModule, startServer } from './harness.mjs';

export const SHOTS = '/tmp/shots';

export async function openPlateView() {
  const warm = await loadWorkbenchModule('/src/boot/warmUp.ts');
  const sketch = warm.warmSketch();
  const features = [sketch, { ...warm.warmExtrude(warm.plateRegion(sketch)), name: 'Extrusion1' }];
  const dir = mkdtempSync(join(tmpdir(), 'plovex-view-'));
  const plate = join(dir, 'Plate.plovex');
  writeFileSync(plate, JSON.stringify({ format: 'plovex', version: 1, name: 'Plate', units: 'mm', features }));
  mkdirSync(SHOTS, { recursive: true });
  const server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [plate] }) });
  const browser = await launchBrowser();
  const page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
  const failures = [];
  page.on('pageerror', (e) => failures.push(e.message));
  const decoder = await browser.newPage();

  const state = (fn, arg) => page.evaluate(fn, arg);
  const store = (fn) => page.evaluate(`(${fn})(window.__plovex.store.getState())`);
  const host = () => page.locator('.viewport-host');
  const frames = () =>
    page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)))),
    );
  /** The view's picture, with its widgets hidden, as base64 PNG. */
  const canvasShot = async () => {
    await frames();
    const widgets = (shown) =>
      page.evaluate((v) => {
        for (const e of document.querySelectorAll('.viewport > :not(.viewport-host)')) e.style.visibility = v;
      }, shown);
    await widgets('hidden');
    const png = (await page.locator('.viewport-canvas').screenshot()).toString('base64');
    await widgets('');
    return png;
  };
  /** The number of pixels that differ between two screenshots of the same size. */
  const changedPixels = (a, b) =>
    decoder.evaluate(
      async ([x, y]) => {
        const load = async (b64) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const c = new OffscreenCanvas(bmp.width, bmp.height);
          const g = c.getContext('2d');
          g.drawImage(bmp, 0, 0);
          return g.getImageData(0, 0, bmp.width, bmp.height).data;
        };
        const [p, q] = [await load(x), await load(y)];
        let n = 0;
        for (let i = 0; i < p.length; i += 4) {
          if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) n++;
        }
        return n;
      },
      [a, b],
    );
  /** The host's box in page pixels. */
  const hostBox = () => host().boundingBox();
  /** Presses a button of the navigation bar. */
  const click = (label) => page.click(`.vp-navbar button[aria-label="${label}"]`);

  await page.goto(server.url);
  await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
  await page.click('.file-btn');
  await page.click('.file-menu .menu-item:has(.menu-text:text-is("Open…"))');
  await page.waitForFunction(() => {
    const s = window.__plovex.store.getState();
    return !s.rebuilding && s.meshes.length === 1;
  });
  await frames();

  const close = async () => {
    await browser.close();
    server.stop();
    rmSync(dir, { recursive: true, force: true });
  };
  return { page, failures, state, store, host, frames, canvasShot, changedPixels, hostBox, click, close };
}
