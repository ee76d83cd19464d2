// Documents in tabs through the browser front end, with the native dialogs answered from presets:
// opening, renaming, undoing, saving as and reopening; reopening a file already open; a second
// file in a tab of its own; switching back and forth; the new-design dialog; the question before
// an unsaved tab closes; the message outside the desktop program; and pictures of the tab strip.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { frames, launchBrowser, messageAfter, startServer } from './harness.mjs';

const point = (id, name, x) => ({ id, name, type: 'workPoint', point: [x, 0, 0] });
const designFile = (name, features) =>
  JSON.stringify({ format: 'plovex', version: 1, name, units: 'mm', features, appearances: {} });

/** A folder holding Bracket.plovex (three points) and Lid.plovex (one). */
function fixtures() {
  const dir = mkdtempSync(join(tmpdir(), 'plovex-docs-'));
  const files = {
    dir,
    bracket: join(dir, 'Bracket.plovex'),
    lid: join(dir, 'Lid.plovex'),
    copy: join(dir, 'Bracket copy.plovex'),
  };
  writeFileSync(
    files.bracket,
    designFile('Bracket', [point('f1', 'Point1', 1), point('f2', 'Point2', 2), point('f3', 'Point3', 3)]),
  );
  writeFileSync(files.lid, designFile('Lid', [point('g1', 'Peg', 5)]));
  return files;
}

const tabNames = (page) => page.$$eval('.doc-tab .doc-tab-name', (els) => els.map((e) => e.textContent));
const unsavedTabs = (page) =>
  page.$$eval('.doc-tab', (els) =>
    els.filter((e) => e.querySelector('.doc-tab-dot')).map((e) => e.querySelector('.doc-tab-name').textContent),
  );
const activeTab = (page) => page.$eval('.doc-tab.active .doc-tab-name', (e) => e.textContent);
const featureNames = (page) => page.$$eval('.feature-row .row-name', (els) => els.map((e) => e.textContent));

async function openPage(browser, url, init, arg) {
  const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  if (init) await page.addInitScript(init, arg);
  await page.goto(url);
  await page.waitForSelector('.doc-tab');
  return { page, errors };
}

/** Waits until the active tab shows that name (an opened file's tab is made before it is read). */
async function waitForActive(page, name) {
  await page.waitForFunction((n) => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === n, name);
}

/**
 * Does `act` and waits until the page got the answer to its request to `path` (a dialog's) and
 * drew the frames after it, by which the page has done what the answer asks of it.
 */
async function answered(page, path, act) {
  const response = page.waitForResponse((r) => new URL(r.url()).pathname === path);
  await act();
  await response;
  await frames(page);
  await frames(page);
}

async function waitForKernel(page) {
  await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
}

async function renameFeature(page, id, name) {
  await page.click(`.feature-row[data-feature="${id}"]`, { button: 'right' });
  await page.click('.ctx-item:has-text("Rename")');
  await page.fill('.rename-field', name);
  await page.press('.rename-field', 'Enter');
  await page.waitForSelector('.rename-field', { state: 'detached' });
}

describe('documents in tabs', () => {
  let files;
  let server;
  let browser;
  let page;
  let errors;
  /** the file commands and dialogs the page sent, as "load_text <path>" or "dialog/ask" */
  const sent = [];

  before(async () => {
    files = fixtures();
    const presets = {
      open: [files.bracket, files.copy, files.copy, files.lid],
      save: [files.copy],
      ask: [false, true],
    };
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify(presets) });
    browser = await launchBrowser();
    ({ page, errors } = await openPage(browser, server.url));
    page.on('request', (r) => {
      const path = new URL(r.url()).pathname;
      const m = /^\/(ipc\/(?:load_text|save_text)|dialog\/\w+)$/.exec(path);
      if (!m) return;
      const body = r.postDataJSON();
      sent.push(
        m[1].startsWith('ipc/') ? `${m[1].slice(4)} ${body.path}` : `${m[1]}${body.message ? ` ${body.message}` : ''}`,
      );
    });
    await waitForKernel(page);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (files) rmSync(files.dir, { recursive: true, force: true });
  });

  it('opens a file in the first tab, and after a rename, an undo and Save As reopens it with the same features', async () => {
    await page.click('button[aria-label="Open"]');
    await waitForActive(page, 'Bracket');
    assert.deepEqual(await tabNames(page), ['Bracket']);
    assert.deepEqual(await featureNames(page), ['Point1', 'Point2', 'Point3']);
    assert.deepEqual(await unsavedTabs(page), []);

    await renameFeature(page, 'f1', 'Base');
    await renameFeature(page, 'f2', 'Lug');
    assert.deepEqual(await featureNames(page), ['Base', 'Lug', 'Point3']);
    assert.deepEqual(await unsavedTabs(page), ['Bracket']);
    await page.click('button[aria-label="Undo"]');
    assert.deepEqual(await featureNames(page), ['Base', 'Point2', 'Point3']);

    await messageAfter(page, 'Saved', () => page.keyboard.press('Control+Shift+S'));
    assert.deepEqual(await tabNames(page), ['Bracket copy']);
    assert.deepEqual(await unsavedTabs(page), []);
    const saved = JSON.parse(readFileSync(files.copy, 'utf8'));
    assert.deepEqual(
      saved.features.map((f) => f.name),
      ['Base', 'Point2', 'Point3'],
    );
    assert.equal(saved.name, 'Bracket', 'the file keeps the name the document had when it was written');

    // a saved tab closes without a question, leaving a fresh Part1 that takes the reopened file
    await page.click('.doc-tab.active .doc-tab-close');
    assert.deepEqual(await tabNames(page), ['Part1']);
    assert.deepEqual(await featureNames(page), []);
    await page.keyboard.press('Control+O');
    await waitForActive(page, 'Bracket copy');
    assert.deepEqual(await tabNames(page), ['Bracket copy']);
    assert.deepEqual(await featureNames(page), ['Base', 'Point2', 'Point3']);
    assert.deepEqual(sent, [
      'dialog/open',
      `load_text ${files.bracket}`,
      'dialog/save',
      `save_text ${files.copy}`,
      'dialog/open',
      `load_text ${files.copy}`,
    ]);
  });

  it('does nothing when the file the tab shows is opened again', async () => {
    sent.length = 0;
    const before = await page.$eval('.topbar', (e) => e.innerHTML);
    await answered(page, '/dialog/open', () => page.click('button[aria-label="Open"]'));
    await page.waitForFunction(() => !document.querySelector('.statusbar .message.error'));
    assert.deepEqual(sent, ['dialog/open']);
    assert.equal(await page.$eval('.topbar', (e) => e.innerHTML), before);
    assert.deepEqual(await featureNames(page), ['Base', 'Point2', 'Point3']);
  });

  it('gives a second file a tab of its own, and a switch brings each document back', async () => {
    await page.click('button[aria-label="Open"]');
    await waitForActive(page, 'Lid');
    assert.deepEqual(await tabNames(page), ['Bracket copy', 'Lid']);
    assert.equal(await activeTab(page), 'Lid');
    assert.deepEqual(await featureNames(page), ['Peg']);

    await page.click('.doc-tab:has-text("Bracket copy")');
    assert.equal(await activeTab(page), 'Bracket copy');
    assert.deepEqual(await featureNames(page), ['Base', 'Point2', 'Point3']);
    await page.click('.doc-tab:has-text("Lid")');
    assert.deepEqual(await featureNames(page), ['Peg']);
  });

  it('makes a new design from the dialog: named as typed without blanks, in the unit chosen', async () => {
    await page.click('.doc-tab-new');
    await page.waitForSelector('.new-design');
    assert.equal(await page.textContent('.new-design h2'), 'What do you want to design?');
    assert.equal(await page.getAttribute('.doc-tab-new', 'title'), 'New design (Ctrl+N)');
    const cards = await page.$$eval('.kind-card', (els) => els.map((e) => [e.textContent, e.disabled]));
    assert.deepEqual(cards, [
      ['Part Design', false],
      ['Sheet Metal Part', false],
      ['Mesh / Scan', false],
      ['Drawing', false],
      ['Assembly Design', false],
    ]);
    assert.equal(await page.getAttribute('.new-design input', 'placeholder'), 'Part1');

    // Escape and a press on the backdrop close it; the keys go no further
    await page.keyboard.press('Escape');
    assert.equal(await page.$('.new-design'), null);
    await page.keyboard.press('Control+N');
    await page.waitForSelector('.new-design');
    await page.mouse.click(5, 500);
    assert.equal(await page.$('.new-design'), null);

    await page.keyboard.press('Control+N');
    await page.click('.kind-card:has-text("Sheet Metal Part")');
    assert.equal(await page.getAttribute('.new-design input', 'placeholder'), 'SheetMetal1');
    await page.click('.kind-card:has-text("Part Design")');
    await page.fill('.new-design input', '  Widget  ');
    await page.click('.new-design-units button:has-text("Inch (in)")');
    await page.press('.new-design input', 'Enter');
    assert.equal(await page.$('.new-design'), null);
    assert.deepEqual(await tabNames(page), ['Bracket copy', 'Lid', 'Widget']);
    assert.deepEqual(await unsavedTabs(page), []);
    assert.match(await page.textContent('.statusbar .units'), /\bin$/);
    assert.equal(await page.evaluate(() => localStorage.getItem('plovex.newUnits')), 'in');

    // opened again, it starts on a part with an empty name and keeps the unit
    await page.click('.doc-tab-new');
    assert.equal(await page.inputValue('.new-design input'), '');
    assert.equal(await page.textContent('.kind-card.on'), 'Part Design');
    assert.equal(await page.textContent('.new-design-units .on'), 'Inch (in)');
    await page.dblclick('.kind-card:has-text("Drawing")');
    assert.equal(await page.$('.new-design'), null);
    assert.equal((await tabNames(page)).length, 3, 'a drawing makes no tab');
  });

  it('takes a name typed straight after the dialog opens, from the keys alone', async () => {
    const before = await tabNames(page);
    for (const open of [() => page.keyboard.press('Control+N'), () => page.click('.doc-tab-new')]) {
      await open();
      await page.waitForSelector('.new-design');
      assert.equal(await page.evaluate(() => document.activeElement?.matches('.new-design input') ?? false), true);
      await page.keyboard.press('Escape');
      assert.equal(await page.$('.new-design'), null);
    }
    await page.keyboard.press('Control+N');
    await page.waitForSelector('.new-design');
    await page.keyboard.type('Gearbox');
    mkdirSync('/tmp/shots', { recursive: true });
    await page.screenshot({ path: '/tmp/shots/docs-new-dialog-typed.png' });
    await page.keyboard.press('Enter');
    assert.equal(await page.$('.new-design'), null);
    assert.deepEqual(await tabNames(page), [...before, 'Gearbox']);
    // the new design is unchanged: its tab closes without a question
    await page.click('.doc-tab:has-text("Gearbox") .doc-tab-close');
    await page.waitForFunction((n) => document.querySelectorAll('.doc-tab').length === n, before.length);
    assert.deepEqual(await tabNames(page), before);
  });

  it('after a kind card is chosen, takes the typed name and creates that kind on Enter', async () => {
    const before = await tabNames(page);
    const env = () => page.evaluate(() => window.__plovex.store.getState().env);
    const nameHasFocus = () => page.evaluate(() => document.activeElement?.matches('.new-design input') ?? false);
    // Part Design is the chosen card already: choosing it again must leave the focus in the name too
    for (const [card, typed, kindEnv] of [
      ['Sheet Metal Part', 'Bent Plate', 'sheet'],
      ['Part Design', 'Spindle', 'model'],
    ]) {
      await page.keyboard.press('Control+N');
      await page.waitForSelector('.new-design');
      await page.click(`.kind-card:has-text("${card}")`);
      assert.equal(await nameHasFocus(), true, `the focus stayed on ${card}`);
      await page.keyboard.type(typed);
      if (card === 'Sheet Metal Part') await page.screenshot({ path: '/tmp/shots/docs-new-dialog-card-typed.png' });
      await page.keyboard.press('Enter');
      assert.equal(await page.$('.new-design'), null, `Enter left the dialog open after ${card}`);
      assert.equal(await activeTab(page), typed);
      assert.equal(await env(), kindEnv);
    }
    assert.deepEqual(await tabNames(page), [...before, 'Bent Plate', 'Spindle']);
    for (const name of ['Spindle', 'Bent Plate']) {
      await page.click(`.doc-tab:has-text("${name}") .doc-tab-close`);
      await page.waitForFunction(
        (n) => ![...document.querySelectorAll('.doc-tab-name')].some((e) => e.textContent === n),
        name,
      );
    }
    assert.deepEqual(await tabNames(page), before);

    // a drawing has no name: Enter after its card makes it from the open design
    await page.click(`.doc-tab:has-text("${before[0]}")`);
    await page.keyboard.press('Control+N');
    await page.waitForSelector('.new-design');
    await page.click('.kind-card:has-text("Drawing")');
    await page.keyboard.press('Enter');
    assert.equal(await page.$('.new-design'), null);
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'drawing');
    assert.deepEqual(await tabNames(page), before);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'model');
  });

  it('asks before an unsaved tab closes: no keeps it, yes closes it', async () => {
    await page.click('.doc-tab:has-text("Lid")');
    await renameFeature(page, 'g1', 'Knob');
    assert.deepEqual(await unsavedTabs(page), ['Lid']);
    sent.length = 0;
    await answered(page, '/dialog/ask', () => page.click('.doc-tab:has-text("Lid") .doc-tab-close'));
    await page.waitForFunction(() => document.querySelector('.doc-tab') !== null);
    assert.deepEqual(sent, ['dialog/ask Close Lid without saving?']);
    assert.deepEqual(await tabNames(page), ['Bracket copy', 'Lid', 'Widget']);
    await page.click('.doc-tab:has-text("Lid") .doc-tab-close');
    await page.waitForFunction(() => document.querySelectorAll('.doc-tab').length === 2);
    assert.deepEqual(await tabNames(page), ['Bracket copy', 'Widget']);
    assert.equal(await activeTab(page), 'Widget', 'the tab that moves into the closed one\u2019s place');
    assert.deepEqual(errors, []);
  });
});

describe('outside the desktop program', () => {
  let server;
  let browser;

  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('says how to start it when a file is to be opened or saved', async () => {
    // the page without the run's token has no road to the service
    const { page } = await openPage(browser, `${server.base}/`);
    for (const key of ['Control+O', 'Control+S']) {
      // each message goes after its 4 s, so the next one is seen to come
      await page.waitForSelector('.statusbar .message', { state: 'detached' });
      await page.keyboard.press(key);
      await page
        .locator('.statusbar .message.error', { hasText: /^File access needs the desktop app \(make run\)$/ })
        .waitFor();
    }
  });
});

describe('pictures of the tab strip', () => {
  let files;
  let server;
  let browser;

  before(async () => {
    files = fixtures();
    server = await startServer({
      PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [files.bracket, files.lid, files.bracket, files.lid] }),
    });
    browser = await launchBrowser();
    mkdirSync('/tmp/shots', { recursive: true });
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (files) rmSync(files.dir, { recursive: true, force: true });
  });

  for (const theme of ['dark', 'light']) {
    it(`shows two tabs, one unsaved, then the new-design dialog and a long name, in the ${theme} theme`, async () => {
      const { page } = await openPage(
        browser,
        server.url,
        (t) => localStorage.setItem('plovex.options', JSON.stringify({ theme: t })),
        theme,
      );
      await waitForKernel(page);
      await page.click('button[aria-label="Open"]');
      await waitForActive(page, 'Bracket');
      await page.click('button[aria-label="Open"]');
      await waitForActive(page, 'Lid');
      await renameFeature(page, 'g1', 'Knob');
      assert.deepEqual(await unsavedTabs(page), ['Lid']);
      assert.equal(await page.getAttribute('html', 'data-theme'), theme);
      await page.screenshot({ path: `/tmp/shots/docs-tabs-${theme}.png` });
      await page.screenshot({
        path: `/tmp/shots/docs-tabs-${theme}-strip.png`,
        clip: { x: 0, y: 0, width: 640, height: 56 },
      });
      await page.keyboard.press('Control+N');
      await page.fill('.new-design input', 'Gearbox housing with the long name of a real project');
      await page.screenshot({ path: `/tmp/shots/docs-new-design-${theme}.png` });
      await page.press('.new-design input', 'Enter');
      const width = await page.$eval('.doc-tab.active', (e) => e.getBoundingClientRect().width);
      assert.ok(width <= 200, `the tab is ${width} px wide`);
      await page.screenshot({
        path: `/tmp/shots/docs-tabs-${theme}-long.png`,
        clip: { x: 0, y: 0, width: 760, height: 56 },
      });
      await page.close();
    });
  }
});
