// The browser front end on a machine without a desktop and without preset answers: the page draws
// the open, save and question dialogs itself over the service's folder listing. Ctrl+O opens a part
// by a path typed into the page's dialog; after an edit, Save As walks into a folder and writes the
// design file under a name typed without its extension, asking before it replaces one; closing an
// unsaved tab asks the page's question; reloading with unsaved work asks the browser first. The
// dialogs are photographed in the dark and the light theme.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, messageAfter, messageMark, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

const point = (id, name, x) => ({ id, name, type: 'workPoint', point: [x, 0, 0] });
const designFile = (name, features) =>
  JSON.stringify({ format: 'plovex', version: 1, name, units: 'mm', features, appearances: {} });

/**
 * The service's home folder: parts/Bracket.plovex (three points), an empty folder "out", a few
 * files of other kinds, a hidden file, and a folder elsewhere that only a typed path reaches.
 */
function fixtures() {
  const home = mkdtempSync(join(tmpdir(), 'plovex-page-dialogs-'));
  const files = { home, parts: join(home, 'parts'), out: join(home, 'out'), away: join(home, '.away') };
  for (const dir of [files.parts, files.out, files.away, join(home, 'Documents'), join(home, 'renders')])
    mkdirSync(dir);
  files.bracket = join(files.parts, 'Bracket.plovex');
  writeFileSync(
    files.bracket,
    designFile('Bracket', [point('f1', 'Point1', 1), point('f2', 'Point2', 2), point('f3', 'Point3', 3)]),
  );
  writeFileSync(join(files.parts, 'Lid.plovex'), designFile('Lid', [point('g1', 'Peg', 5)]));
  writeFileSync(join(files.parts, 'notes.txt'), 'not a part');
  writeFileSync(join(files.parts, 'Housing.step'), 'ISO-10303-21;');
  writeFileSync(join(home, '.hidden.plovex'), '{}');
  files.hidden = join(files.away, 'Hidden.plovex');
  writeFileSync(files.hidden, designFile('Hidden', [point('h1', 'Tip', 9)]));
  return files;
}

const tabNames = (page) => page.$$eval('.doc-tab .doc-tab-name', (els) => els.map((e) => e.textContent));
const featureNames = (page) => page.$$eval('.feature-row .row-name', (els) => els.map((e) => e.textContent));
const fileList = (dialog) => dialog.getByRole('listbox', { name: 'Files' });
const rowNames = (dialog) =>
  fileList(dialog)
    .getByRole('option')
    .evaluateAll((els) => els.map((e) => e.title));
/** The row of a folder or file in the dialog's list, by the start of its name. */
const row = (dialog, name) => fileList(dialog).getByRole('option', { name: new RegExp(`^${name}`) });

async function waitForActive(page, name) {
  await page.waitForFunction((n) => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === n, name);
}

async function renameFeature(page, id, name) {
  await page.click(`.feature-row[data-feature="${id}"]`, { button: 'right' });
  await page.click('.ctx-item:has-text("Rename")');
  await page.fill('.rename-field', name);
  await page.press('.rename-field', 'Enter');
  await page.waitForSelector('.rename-field', { state: 'detached' });
}

async function setTheme(page, theme) {
  await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
  await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
}

describe('the page draws the dialogs when no desktop is reachable', () => {
  let files;
  let server;
  let browser;
  let page;
  const failures = [];
  /** the dialog requests and file commands the page sent */
  const sent = [];

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    files = fixtures();
    server = await startServer({ DISPLAY: '', WAYLAND_DISPLAY: '', HOME: files.home });
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    page.on('request', (r) => {
      const m = /^\/(ipc\/(?:load_text|save_text|native_dialogs)|dialog\/\w+)$/.exec(new URL(r.url()).pathname);
      if (m) sent.push(m[1]);
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await page.waitForSelector('.doc-tab');
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (files) rmSync(files.home, { recursive: true, force: true });
  });

  it('opens a part by a path typed into the page’s open dialog after Ctrl+O', async () => {
    await page.keyboard.press('Control+O');
    const dialog = page.getByRole('dialog', { name: 'Open' });
    await dialog.waitFor();
    // the home folder, folders first, hidden names left out
    await row(dialog, 'parts').waitFor();
    assert.deepEqual(await rowNames(dialog), ['Documents', 'out', 'parts', 'renders']);
    const nameField = dialog.getByLabel('File name or path');
    assert.equal(await nameField.evaluate((e) => e === document.activeElement), true);

    // a folder double-clicked shows only the files of the chosen filter
    await row(dialog, 'parts').dblclick();
    await row(dialog, 'Bracket').waitFor();
    assert.deepEqual(await rowNames(dialog), ['Bracket.plovex', 'Lid.plovex']);
    await setTheme(page, 'light');
    await row(dialog, 'Bracket').click();
    await page.screenshot({ path: `${SHOTS}/page-dialogs-open-light.png` });
    await setTheme(page, 'dark');
    await page.screenshot({ path: `${SHOTS}/page-dialogs-open-dark.png` });

    // a path that names nothing is refused in the dialog, which stays open
    await nameField.fill(`${files.home}/parts/Missing.plovex`);
    await nameField.press('Enter');
    await dialog.getByRole('alert').filter({ hasText: 'no such file' }).waitFor();

    // a whole path into a hidden folder the list does not show
    await nameField.fill(files.hidden);
    await nameField.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await waitForActive(page, 'Hidden');
    assert.deepEqual(await featureNames(page), ['Tip']);

    // and the file of a folder typed as "~/parts/", chosen in the list
    await page.keyboard.press('Control+O');
    await dialog.waitFor();
    await nameField.fill('~/parts/');
    await nameField.press('Enter');
    await row(dialog, 'Bracket').dblclick();
    await dialog.waitFor({ state: 'detached' });
    await waitForActive(page, 'Bracket');
    assert.deepEqual(await featureNames(page), ['Point1', 'Point2', 'Point3']);
    // the service was asked once whether it shows dialogs, and never to show one
    assert.deepEqual(sent, ['ipc/native_dialogs', 'ipc/load_text', 'ipc/load_text']);
  });

  it('saves an edit as a new design file, asking before it replaces one', async () => {
    sent.length = 0;
    await renameFeature(page, 'f1', 'Base');
    await page.keyboard.press('Control+Shift+S');
    const dialog = page.getByRole('dialog', { name: 'Save' });
    await dialog.waitFor();
    const nameField = dialog.getByLabel('Name');
    // the default name, its stem selected for typing over
    assert.equal(await nameField.inputValue(), 'Bracket.plovex');
    assert.equal(await nameField.evaluate((e) => e.value.slice(e.selectionStart, e.selectionEnd)), 'Bracket');
    await row(dialog, 'out').dblclick();
    await dialog.locator('nav button[aria-current="location"]', { hasText: 'out' }).waitFor();
    await nameField.fill('Bracket v2');
    await page.screenshot({ path: `${SHOTS}/page-dialogs-save-dark.png` });
    await messageAfter(page, 'Saved', () => dialog.getByRole('button', { name: 'Save', exact: true }).click());
    const written = join(files.out, 'Bracket v2.plovex');
    const saved = JSON.parse(readFileSync(written, 'utf8'));
    assert.equal(saved.format, 'plovex');
    assert.deepEqual(
      saved.features.map((f) => f.name),
      ['Base', 'Point2', 'Point3'],
    );
    assert.deepEqual(await tabNames(page), ['Hidden', 'Bracket v2']);

    // the same name again, as a whole path: the page asks before replacing
    await renameFeature(page, 'f2', 'Lug');
    await page.keyboard.press('Control+Shift+S');
    await dialog.waitFor();
    await nameField.fill(join(files.out, 'Bracket v2'));
    await nameField.press('Enter');
    const replace = page.getByRole('dialog', { name: 'Replace File' });
    await replace.waitFor();
    assert.match(await replace.innerText(), /A file named “Bracket v2\.plovex” already exists/);
    await setTheme(page, 'light');
    await page.screenshot({ path: `${SHOTS}/page-dialogs-replace-light.png` });
    await setTheme(page, 'dark');
    await page.screenshot({ path: `${SHOTS}/page-dialogs-replace-dark.png` });
    // Escape goes back to the save dialog, with the name kept
    await page.keyboard.press('Escape');
    await dialog.waitFor();
    assert.equal(await nameField.inputValue(), join(files.out, 'Bracket v2'));
    await nameField.press('Enter');
    await messageAfter(page, 'Saved', () => replace.getByRole('button', { name: 'Replace', exact: true }).click());
    assert.deepEqual(
      JSON.parse(readFileSync(written, 'utf8')).features.map((f) => f.name),
      ['Base', 'Lug', 'Point3'],
    );

    // a file made after the folder was shown is still asked about; then Cancel answers as the
    // native dialog's cancel: nothing is written, nothing fails
    await renameFeature(page, 'f3', 'Tip');
    const cancelled = await messageMark(page);
    await page.keyboard.press('Control+Shift+S');
    await dialog.waitFor();
    await row(dialog, 'out').dblclick();
    await row(dialog, 'Bracket v2').waitFor();
    const late = join(files.out, 'Late.plovex');
    writeFileSync(late, 'made meanwhile');
    await nameField.fill('Late');
    await nameField.press('Enter');
    await replace.waitFor();
    await replace.getByRole('button', { name: 'Cancel', exact: true }).click();
    await dialog.waitFor();
    assert.equal(readFileSync(late, 'utf8'), 'made meanwhile');
    await dialog.getByRole('button', { name: 'Cancel', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.deepEqual(
      await page.evaluate((m) => window.__plovex.messagesSince(m).filter((x) => x.level === 'error'), cancelled),
      [],
    );
    assert.deepEqual(sent, ['ipc/save_text', 'ipc/save_text']);
  });

  it('asks before reloading with unsaved work, and reloads a saved page without asking', async () => {
    const asked = [];
    page.on('dialog', (d) => asked.push(d.type()));
    const [leave] = await Promise.all([
      page.waitForEvent('dialog'),
      page.evaluate(() => void setTimeout(() => location.reload(), 0)),
    ]);
    await leave.dismiss();
    assert.deepEqual(asked, ['beforeunload']);
    assert.deepEqual(await featureNames(page), ['Base', 'Lug', 'Tip'], 'the page stayed with its work');

    // the page's own question when an unsaved tab is closed; "No" keeps it
    await page.click('.doc-tab.active .doc-tab-close');
    const question = page.getByRole('dialog', { name: 'Plovex' });
    await question.waitFor();
    assert.equal(await question.locator('.page-question-message').innerText(), 'Close Bracket v2 without saving?');
    await page.screenshot({ path: `${SHOTS}/page-dialogs-ask-dark.png` });
    await question.getByRole('button', { name: 'No', exact: true }).click();
    await question.waitFor({ state: 'detached' });
    assert.deepEqual(await tabNames(page), ['Hidden', 'Bracket v2']);

    // a rebuild still running when Save is pressed answers picks that follow it, which change the
    // document after the save took its text: let it settle first
    await page.waitForFunction(() => !window.__plovex.store.getState().rebuilding);
    // the status line's "Saved" is short-lived and may still stand from the Save As before, so the
    // tab's unsaved mark going is what shows the write
    await page.keyboard.press('Control+S');
    await page.waitForSelector('.doc-tab-dot', { state: 'detached' });
    await page.reload();
    await page.waitForSelector('.doc-tab');
    assert.deepEqual(asked, ['beforeunload'], 'nothing unsaved: no question');
    assert.deepEqual(failures, []);
  });
});
