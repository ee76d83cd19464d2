// The application options and document settings dialogs in the browser front end: an option
// changed through the File menu's "Options…" is still in force after the page reloads, and the
// document settings opened from the status bar's unit switch the document to inches. Both dialogs
// are photographed in the dark and the light theme. Every modal dialog closes on Escape, and the
// Escape goes no further: a sketch-plane pick waiting behind it is still waiting. No shortcut acts
// behind a modal dialog.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

/** Opens "Application Options" the way a user does: the File button, then "Options…". */
async function openOptions(page) {
  await page.getByRole('button', { name: 'File', exact: true }).click();
  await page.getByText('Options…', { exact: true }).click();
  return page.getByRole('dialog', { name: 'Application Options' });
}

/** Opens "Document Settings" from the status bar's unit field. */
async function openDocSettings(page) {
  await page.getByTitle('Document Settings - click to change').click();
  return page.getByRole('dialog', { name: 'Document Settings' });
}

const pressed = (dialog, name) => dialog.getByRole('button', { name, exact: true }).getAttribute('aria-pressed');

describe('application options and document settings', () => {
  let server;
  let browser;
  let context;
  let page;
  const failures = [];

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    // no desktop: Save and Open draw the page's own dialogs
    server = await startServer({ DISPLAY: '', WAYLAND_DISPLAY: '' });
    browser = await launchBrowser();
    context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    page = await context.newPage();
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('keeps an option changed in Application Options across a reload', async () => {
    let dialog = await openOptions(page);
    await dialog.waitFor();
    await page.screenshot({ path: `${SHOTS}/dialogs-options-dark.png` });

    await dialog.getByLabel('Zoom speed').fill('0.05');
    assert.equal(await dialog.getByLabel('Zoom speed').getAttribute('aria-invalid'), 'true');
    await dialog.getByLabel('Zoom speed').fill('2.5');
    assert.equal(await dialog.getByLabel('Zoom speed').getAttribute('aria-invalid'), 'false');
    await dialog.getByRole('switch', { name: 'Reverse zoom direction' }).click();
    await dialog.getByRole('button', { name: 'Shift + middle', exact: true }).click();
    await dialog.getByRole('button', { name: 'Light', exact: true }).click();
    // the workbench follows the theme at once
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await page.screenshot({ path: `${SHOTS}/dialogs-options-light.png` });
    await dialog.getByRole('button', { name: 'Close', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });

    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    dialog = await openOptions(page);
    assert.equal(await dialog.getByLabel('Zoom speed').inputValue(), '2.5');
    assert.equal(
      await dialog.getByRole('switch', { name: 'Reverse zoom direction' }).getAttribute('aria-checked'),
      'true',
    );
    assert.equal(await pressed(dialog, 'Shift + middle'), 'true');
    assert.equal(await pressed(dialog, 'Light'), 'true');
    // back to dark for the next photographs; a click on the backdrop closes
    await dialog.getByRole('button', { name: 'Dark', exact: true }).click();
    await page.mouse.click(20, 470);
    await dialog.waitFor({ state: 'detached' });
  });

  it('switches the document to inches in Document Settings and refuses a sheet thinner than 0.01 mm', async () => {
    const dialog = await openDocSettings(page);
    await dialog.waitFor();
    const thickness = dialog.getByLabel('Thickness');
    assert.equal(await thickness.inputValue(), '2');
    await page.screenshot({ path: `${SHOTS}/dialogs-docsettings-dark.png` });

    await dialog.getByRole('button', { name: 'Inch (in)', exact: true }).click();
    assert.equal(await pressed(dialog, 'Inch (in)'), 'true');
    assert.equal(await thickness.inputValue(), '0.07874');
    // the status bar's unit follows the document
    assert.match(await page.getByTitle('Document Settings - click to change').innerText(), /\bin$/);

    await thickness.fill('0.005 mm');
    assert.equal(await thickness.getAttribute('aria-invalid'), 'true');
    await thickness.fill('0.01 mm');
    assert.equal(await thickness.getAttribute('aria-invalid'), 'false');
    await thickness.fill('1/8');
    await dialog.getByLabel('K-factor').focus();
    assert.equal(await thickness.inputValue(), '0.125');

    await openOptionsTheme(page, 'Light');
    const again = await openDocSettings(page);
    await again.waitFor();
    await page.screenshot({ path: `${SHOTS}/dialogs-docsettings-light.png` });
    await again.getByRole('button', { name: 'Close', exact: true }).click();
    assert.deepEqual(failures, []);
  });

  it('closes every modal dialog on Escape, and the Escape cancels nothing behind it', async () => {
    await openOptionsTheme(page, 'Dark');
    const picking = () => page.evaluate(() => window.__plovex.store.getState().pickingSketchPlane);
    const modals = [
      ['Application Options', () => openOptions(page)],
      ['Document Settings', () => openDocSettings(page)],
      ['Shortcuts', () => page.getByRole('button', { name: 'Help', exact: true }).click()],
      ['New design', () => page.keyboard.press('Control+N')],
      ['Save', () => page.keyboard.press('Control+S')],
      ['Open', () => page.keyboard.press('Control+O')],
    ];
    for (const [name, open] of modals) {
      // a sketch waiting for its plane: what an Escape that leaks past the dialog would cancel
      if (!(await picking())) await page.keyboard.press('s');
      assert.equal(await picking(), true);
      await open();
      const dialog = page.getByRole('dialog', { name, exact: true });
      await dialog.waitFor();
      if (name === 'Application Options') await page.screenshot({ path: `${SHOTS}/dialogs-escape-options.png` });
      // the part's letters behind the dialog: none starts a command or answers with a message
      await page.evaluate(() => document.activeElement?.blur());
      const mark = await page.evaluate(() => window.__plovex.messageCount());
      for (const key of ['e', 'f', 'h', 'Delete']) await page.keyboard.press(key);
      assert.equal(
        await page.evaluate(() => window.__plovex.store.getState().command),
        null,
        `a key acted behind ${name}`,
      );
      assert.equal(await page.evaluate(() => window.__plovex.messageCount()), mark, `a key answered behind ${name}`);
      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      assert.equal(await page.getByRole('dialog').count(), 0, `${name} left a dialog open`);
      assert.equal(await picking(), true, `Escape in ${name} cancelled the pick`);
    }
    // with no dialog open, Escape is the pick's
    await page.keyboard.press('Escape');
    assert.equal(await picking(), false);
    await page.screenshot({ path: `${SHOTS}/dialogs-escape-after.png` });
    assert.deepEqual(failures, []);
  });
});

/** Sets the theme through Application Options and closes it again. */
async function openOptionsTheme(page, theme) {
  const docSettings = page.getByRole('dialog', { name: 'Document Settings' });
  if (await docSettings.count()) await docSettings.getByRole('button', { name: 'Close', exact: true }).click();
  const dialog = await openOptions(page);
  await dialog.getByRole('button', { name: theme, exact: true }).click();
  await dialog.getByRole('button', { name: 'Close', exact: true }).click();
}
