// The assembly's STEP export and its file through the browser front end, on hostile targets and
// placements, with the native dialogs answered from presets: an export to a named pipe is refused
// at once and the next export still writes; a placement stored with ten significant digits (a 30°
// turn) exports and reads back; an assembly file with a sheared placement, or with an occurrence of
// a component it does not hold, is refused on opening: no tab takes it, and the open assembly's
// tab holds it as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { IDENTITY as I, boxPart as part } from './fixtures.mjs';
import { frames, launchBrowser, messageAfter, programPath, startServer } from './harness.mjs';

const SHOTS = resolve(import.meta.dirname, '..', 'build', 'shots');

// a 30° turn about Z, moved to (30, 0, 0), as a file written with ten significant digits holds it
const TURNED = [0.8660254038, 0.5, 0, 0, -0.5, 0.8660254038, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1];
const SHEARED = [1, 0, 0, 0, 0.3, 1, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1];

function kitFile(second) {
  return {
    format: 'plovex-assembly',
    version: 1,
    name: 'Kit',
    units: 'mm',
    components: [
      { id: 'c1', name: 'Plate', part: part(40, 20, 5) },
      { id: 'c2', name: 'Block', part: part(10, 10, 10) },
    ],
    occurrences: [{ id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true }, second],
    joints: [],
  };
}

/** A STEP file's products and placed components, as OpenCASCADE's XCAF reader sees them. */
function readBack(file) {
  const tool = join(dirname(programPath()), 'bin', 'step_products');
  return JSON.parse(execFileSync(tool, [file], { encoding: 'utf8' }));
}

const ribbon = (page, label) => page.locator('.rb-body .rb-btn', { hasText: new RegExp(`^${label}$`) });
const occNames = (page) => page.$$eval('.asm-browser [data-occ] .row-name', (els) => els.map((e) => e.textContent));

async function shoot(page, name) {
  await frames(page);
  for (const theme of ['dark', 'light']) {
    await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
    await page.screenshot({ path: join(SHOTS, `${name}-${theme}.png`) });
  }
  await page.evaluate(() => (document.documentElement.dataset.theme = 'dark'));
}

describe('assembly export hazards', () => {
  let dir;
  let files;
  let server;
  let browser;
  let page;
  const errors = [];

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    dir = mkdtempSync(join(tmpdir(), 'plovex-asm-hazards-'));
    files = {
      kit: join(dir, 'Kit.plovasm'),
      sheared: join(dir, 'Sheared.plovasm'),
      missing: join(dir, 'Missing.plovasm'),
      pipe: join(dir, 'pipe.step'),
      step: join(dir, 'Kit.step'),
    };
    writeFileSync(files.kit, JSON.stringify(kitFile({ id: 'o2', comp: 'c2', name: 'Block:1', T: TURNED })));
    writeFileSync(files.sheared, JSON.stringify(kitFile({ id: 'o2', comp: 'c2', name: 'Block:1', T: SHEARED })));
    writeFileSync(files.missing, JSON.stringify(kitFile({ id: 'o2', comp: 'c9', name: 'Block:1', T: I })));
    execFileSync('mkfifo', [files.pipe]);
    server = await startServer({
      PLOVEX_TEST_DIALOGS: JSON.stringify({
        open: [files.kit, files.sheared, files.missing],
        save: [files.pipe, files.step],
      }),
    });
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await page.click('button[aria-label="Open"]');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 2);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('refuses an export to a named pipe at once, and the next export writes the turned block', async () => {
    const refused = await messageAfter(page, /^Export failed: /, () => ribbon(page, 'Export STEP').click());
    assert.equal(refused.text, `Export failed: ${files.pipe}: not a regular file but a named pipe`);
    await shoot(page, 'asm-export-pipe');
    await messageAfter(page, 'Exported Kit.step (2 parts, 2 components)', () => ribbon(page, 'Export STEP').click());
    const read = readBack(files.step);
    assert.deepEqual(read.components, [
      { name: 'Plate:1', part: 'Plate' },
      { name: 'Block:1', part: 'Block' },
    ]);
  });

  it('refuses an assembly file with a sheared placement or a missing component, changing nothing', async () => {
    for (const error of [
      'occurrence 2: the placement of Block:1 is not a rigid motion',
      'occurrence 2: its component c9 is not in the file',
    ]) {
      const shown = await messageAfter(page, /^Open failed: /, () => page.click('button[aria-label="Open"]'));
      assert.equal(shown.text, `Open failed: ${error}`);
      // no tab took the file, and the assembly's own tab holds it as it was
      const names = await page.$$eval('.doc-tab .doc-tab-name', (els) => els.map((e) => e.textContent));
      assert.ok(!names.includes('Sheared') && !names.includes('Missing'), names.join(', '));
      await page.click('.doc-tab:has-text("Kit")');
      await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Kit');
      assert.deepEqual(await occNames(page), ['Plate:1', 'Block:1']);
      if (error.includes('rigid')) await shoot(page, 'asm-open-sheared');
    }
    assert.deepEqual(errors, []);
  });
});
