// The workbench frame in Chromium through the browser front end: the layout and the kernel state
// with and without the service, undo and redo after an edit from the buttons and the keys, the
// shortcut help, and the theme option switching the stylesheet's tokens (and following the system
// on "Follow system"). Pictures of the frame in both themes go to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, messageAfter, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';
const point = (id, name, x) => ({ id, name, type: 'workPoint', point: [x, 0, 0] });

const pillText = (page) => page.$eval('.kernel-pill', (e) => e.textContent);
const featureNames = (page) => page.$$eval('.feature-row .row-name', (els) => els.map((e) => e.textContent));
const disabled = (page, name) => page.$eval(`.topbar button[aria-label="${name}"]`, (b) => b.disabled);
const barColour = (page) => page.$eval('.topbar', (e) => getComputedStyle(e).backgroundColor);

async function openPage(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForSelector('.topbar .kernel-pill');
  return { page, errors };
}

async function fileMenu(page, entry) {
  await page.click('.file-btn');
  await page.click(`.file-menu .menu-item:has(.menu-text:text-is("${entry}"))`);
  await page.waitForSelector('.file-menu', { state: 'detached' });
}

async function chooseTheme(page, label) {
  await fileMenu(page, 'Options…');
  await page.click(`[role="dialog"] .seg[aria-label="Theme"] button:text-is("${label}")`);
  await page.click('[role="dialog"] button:text-is("Close")');
  await page.waitForSelector('[role="dialog"]', { state: 'detached' });
}

describe('the workbench frame', () => {
  let dir;
  let server;
  let browser;

  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'plovex-frame-'));
    const bracket = join(dir, 'Bracket.plovex');
    const features = [point('f1', 'Point1', 1), point('f2', 'Point2', 2), point('f3', 'Point3', 3)];
    writeFileSync(bracket, JSON.stringify({ format: 'plovex', version: 1, name: 'Bracket', units: 'mm', features }));
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [bracket] }) });
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('lays out the top bar, the ribbon row, the three columns and the status bar, with the kernel ready', async () => {
    const { page, errors } = await openPage(browser, server.url);
    await page.waitForFunction(
      () => document.querySelector('.kernel-pill')?.textContent === 'Kernel ready · OpenCASCADE',
    );
    assert.equal(await page.$eval('.kernel-pill .dot', (e) => e.className), 'dot ok');
    const box = (selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
    const [top, ribbon, work, status] = await Promise.all(['.topbar', '.ribbon', '.work', '.statusbar'].map(box));
    assert.deepEqual([top.y, top.height, top.width], [0, 56, 1500]);
    assert.equal(ribbon.y, 56);
    assert.equal(work.y, ribbon.y + ribbon.height);
    assert.deepEqual([status.height, status.y + status.height], [34, 940]);
    const columns = await Promise.all(['.work > .left', '.work > .center', '.work > .right'].map(box));
    assert.deepEqual(
      columns.map((c) => [Math.round(c.x), Math.round(c.width)]),
      [
        [8, 250],
        [266, 1500 - 8 - 250 - 8 - 8 - 290 - 8],
        [1500 - 8 - 290, 290],
      ],
    );
    assert.deepEqual(await page.$eval('.brand', (e) => [e.querySelector('img').alt, e.textContent]), [
      'Vimrek',
      'Plovex',
    ]);
    assert.ok(await page.$eval('.brand img', (img) => img.complete && img.naturalHeight > 0), 'the logo loads');
    assert.equal(await page.$eval('.ribbon .file-btn', (e) => e.textContent), 'File');
    assert.deepEqual(errors, []);
    await page.screenshot({ path: `${SHOTS}/frame-dark.png` });
    await page.click('.file-btn');
    await page.screenshot({ path: `${SHOTS}/frame-file-menu-dark.png` });
    await page.context().close();
  });

  it('says "Preview mode · kernel offline" on a page without the service', async () => {
    const { page, errors } = await openPage(browser, `${server.base}/`);
    assert.equal(await pillText(page), 'Preview mode · kernel offline');
    assert.equal(await page.$eval('.kernel-pill .dot', (e) => e.className), 'dot warn');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

  it('enables undo after an edit and redo after an undo, from the buttons and from Ctrl+Z', async () => {
    const { page } = await openPage(browser, server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await fileMenu(page, 'Open…');
    await page.waitForFunction(() => document.querySelectorAll('.feature-row').length === 3);
    assert.deepEqual([await disabled(page, 'Undo'), await disabled(page, 'Redo')], [true, true]);

    await page.click('.feature-row[data-feature="f2"]');
    await messageAfter(page, 'Deleted Point2  ·  Ctrl+Z brings it back', () => page.keyboard.press('Delete'));
    assert.deepEqual(await featureNames(page), ['Point1', 'Point3']);
    assert.deepEqual([await disabled(page, 'Undo'), await disabled(page, 'Redo')], [false, true]);

    await page.keyboard.press('Control+z');
    assert.deepEqual(await featureNames(page), ['Point1', 'Point2', 'Point3']);
    assert.deepEqual([await disabled(page, 'Undo'), await disabled(page, 'Redo')], [true, false]);

    await page.click('.topbar button[aria-label="Redo"]');
    assert.deepEqual(await featureNames(page), ['Point1', 'Point3']);
    await page.click('.topbar button[aria-label="Undo"]');
    assert.deepEqual(await featureNames(page), ['Point1', 'Point2', 'Point3']);
    await page.context().close();
  });

  it('opens the shortcut help and closes it with "Got it" or the backdrop', async () => {
    const { page } = await openPage(browser, server.url);
    await page.click('.topbar button[title="Help & shortcuts"]');
    const row = (name) => page.$eval(`.help-dialog tr:has(td:text-is("${name}")) td.mono`, (e) => e.textContent);
    assert.equal(await page.$eval('.help-dialog h2', (e) => e.textContent), 'Shortcuts');
    assert.equal(await row('Undo / Redo'), 'Ctrl+Z / Shift+Ctrl+Z');
    assert.equal(await row('Save / Open / New'), 'Ctrl+S / Ctrl+O / Ctrl+N');
    await page.screenshot({ path: `${SHOTS}/frame-help-dark.png` });
    await page.click('.help-dialog button:text-is("Got it")');
    assert.equal(await page.$('.help-dialog'), null);
    await page.click('.topbar button[title="Help & shortcuts"]');
    await page.mouse.click(20, 900);
    assert.equal(await page.$('.backdrop'), null);
    await page.context().close();
  });

  it('switches the tokens with the theme option, and follows the system on "Follow system"', async () => {
    const { page } = await openPage(browser, server.url);
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.equal(await barColour(page), 'rgb(17, 17, 19)');
    await chooseTheme(page, 'Light');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
    assert.equal(await barColour(page), 'rgb(251, 251, 252)');
    await page.screenshot({ path: `${SHOTS}/frame-light.png` });
    await page.click('.topbar button[title="Help & shortcuts"]');
    await page.screenshot({ path: `${SHOTS}/frame-help-light.png` });
    await page.click('.help-dialog button:text-is("Got it")');
    await page.click('.file-btn');
    await page.screenshot({ path: `${SHOTS}/frame-file-menu-light.png` });
    await page.click('.file-btn');

    await chooseTheme(page, 'Dark');
    assert.equal(await barColour(page), 'rgb(17, 17, 19)');

    await chooseTheme(page, 'Follow system');
    assert.equal(await barColour(page), 'rgb(17, 17, 19)');
    await page.emulateMedia({ colorScheme: 'light' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    assert.equal(await barColour(page), 'rgb(251, 251, 252)');
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'dark');
    await page.context().close();
  });
});
