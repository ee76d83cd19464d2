// The ribbon in the browser front end: the tabs of each environment with the contextual one
// selected, the workspace switch in capitals, the refusals of commands started with nothing to
// work on, the File menu in its order with Linux shortcuts, the tooltip cards, and the Sketch tab of
// an open sketch fitting a 1500 px window with split buttons that remember their variant. The
// ribbon is photographed in the dark and light theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('ribbon', () => {
  let server;
  let browser;
  let page;
  const failures = [];

  const store = (pick) => page.evaluate(`(${pick})(window.__plovex.store.getState())`);
  const setEnv = (env) => page.evaluate((e) => window.__plovex.store.setState({ env: e }), env);
  const tabs = () => page.$$eval('.rb-tab', (ts) => ts.map((t) => t.textContent));
  const selectedTab = () => page.locator('.rb-tab.selected').textContent();
  const tab = (label) => page.locator('.rb-tab', { hasText: label });
  const button = (label) => page.locator('.rb-body .rb-btn', { has: page.locator(`.rb-label:text-is("${label}")`) });

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer();
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    page = await context.newPage();
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await page.locator('.rb-body').waitFor();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    assert.deepEqual(failures, []);
  });

  it('shows the tabs of each environment, its own one selected, and the switch in capitals', async () => {
    const cases = [
      ['model', ['3D Model', 'Surface', 'Inspect', 'Tools', 'View', 'Environments'], '3D Model', 'DESIGN ▾'],
      [
        'sheet',
        ['3D Model', 'Sheet Metal', 'Surface', 'Inspect', 'Tools', 'View', 'Environments'],
        'Sheet Metal',
        'SHEET METAL ▾',
      ],
      ['render', ['3D Model', 'Surface', 'Inspect', 'Tools', 'View', 'Environments', 'Render'], 'Render', 'RENDER ▾'],
      ['mesh', ['3D Model', 'Surface', 'Inspect', 'Tools', 'View', 'Environments', 'Mesh'], 'Mesh', 'MESH / SCAN ▾'],
      ['drawing', ['Place Views'], 'Place Views', 'DRAWING ▾'],
      ['model', ['3D Model', 'Surface', 'Inspect', 'Tools', 'View', 'Environments'], '3D Model', 'DESIGN ▾'],
    ];
    for (const [env, shown, selected, workspace] of cases) {
      await setEnv(env);
      await page.waitForFunction((s) => document.querySelector('.rb-tab.selected')?.textContent === s, selected);
      assert.deepEqual(await tabs(), shown, env);
      assert.equal(await page.locator('.ws-btn').textContent(), workspace, env);
    }
  });

  it('the workspace switch lists the five workspaces and enters the chosen one', async () => {
    await page.locator('.ws-btn').click();
    const items = await page.$$eval('.ws-menu .menu-text', (ts) => ts.map((t) => t.firstChild.textContent));
    assert.deepEqual(items, ['DESIGN', 'SHEET METAL', 'RENDER', 'DRAWING', 'MESH / SCAN']);
    await page.locator('.ws-menu .menu-item', { hasText: 'SHEET METAL' }).click();
    assert.equal(await store((s) => s.env), 'sheet');
    assert.equal(await page.locator('.ws-menu').count(), 0);
    assert.equal(await selectedTab(), 'Sheet Metal');
    await page.locator('.rb-tab.contextual.selected').screenshot({ path: `${SHOTS}/ribbon-contextual-tab.png` });
    await setEnv('model');
  });

  it('Escape closes the File menu and the workspace menu, and the next Escape reaches the running command', async () => {
    const cases = [
      ['.file-btn', '.file-menu'],
      ['.ws-btn', '.ws-menu'],
    ];
    for (const [opener, menu] of cases) {
      await tab('3D Model').click();
      await button('Plane').click();
      assert.equal(await store((s) => s.command?.kind), 'workPlane', menu);
      await page.locator(opener).click();
      await page.locator(menu).waitFor();
      assert.equal(await page.locator(opener).getAttribute('aria-expanded'), 'true', menu);
      await page.screenshot({ path: `${SHOTS}/ribbon-escape-${menu.slice(1)}-open.png` });
      await page.keyboard.press('Escape');
      assert.equal(await page.locator(menu).count(), 0, `${menu} closed by Escape`);
      assert.equal(await page.locator(opener).getAttribute('aria-expanded'), 'false', menu);
      // the Escape that closed the menu went no further: the command still runs
      assert.equal(await store((s) => s.command?.kind), 'workPlane', menu);
      await page.keyboard.press('Escape');
      assert.equal(await store((s) => s.command), null, menu);
    }
  });

  it('commands with nothing to work on say why, and Hem keeps a running command', async () => {
    const cases = [
      ['3D Model', 'Extrude', 'Create a sketch first'],
      ['3D Model', 'Fillet', 'Create a solid body first'],
      ['3D Model', 'Rib', 'Create a solid body first'],
    ];
    for (const [tabLabel, label, message] of cases) {
      await tab(tabLabel).click();
      await page.evaluate(() => window.__plovex.store.setState({ message: null }));
      await button(label).click();
      assert.equal(await store((s) => s.message?.text), message, label);
      assert.equal(await store((s) => s.command), null, label);
    }
    await setEnv('sheet');
    await tab('3D Model').click();
    await button('Plane').click();
    assert.equal(await store((s) => s.command?.kind), 'workPlane');
    const draft = await store((s) => JSON.stringify(s.command.draft));
    await tab('Sheet Metal').click();
    await button('Hem').click();
    assert.equal(await store((s) => s.message?.text), 'Create a solid body first');
    assert.equal(await store((s) => JSON.stringify(s.command?.draft)), draft);
    await page.evaluate(() => window.__plovex.store.getState().cancelCommand?.());
    await page.evaluate(() => window.__plovex.store.setState({ command: null, env: 'model' }));
  });

  it('the File menu lists its items in order, with Linux shortcuts', async () => {
    await page.locator('.file-btn').click();
    const rows = await page.$$eval('.file-menu .menu-item', (items) =>
      items.map((i) => [
        i.querySelector('.menu-text').firstChild.textContent,
        i.querySelector('.menu-key')?.textContent ?? '',
      ]),
    );
    assert.deepEqual(rows, [
      ['New', 'Ctrl+N'],
      ['Open…', 'Ctrl+O'],
      ['Save', 'Ctrl+S'],
      ['Save As…', 'Shift+Ctrl+S'],
      ['Import STEP…', ''],
      ['Import Mesh (STL/OBJ/PLY)…', ''],
      ['Export STEP…', ''],
      ['Export IGES…', ''],
      ['Export STL…', ''],
      ['New Drawing', ''],
      ['Save Render Image…', ''],
      ['Options…', ''],
      ['Check for Updates…', ''],
    ]);
    assert.doesNotMatch(await page.locator('.file-menu').textContent(), /⌘/);
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.screenshot({ path: `${SHOTS}/ribbon-file-menu-${theme}.png` });
    }
    await page.mouse.click(750, 600);
    assert.equal(await page.locator('.file-menu').count(), 0);
  });

  it('hovering a button shows its tooltip card after the delay', async () => {
    await tab('3D Model').click();
    await button('Extrude').hover();
    const card = page.locator('.tool-tip');
    await card.waitFor();
    assert.equal(await card.locator('.tip-label').textContent(), 'Extrude');
    assert.equal(await card.locator('.tip-key').textContent(), 'E');
    assert.equal(
      await card.locator('.tip-what').textContent(),
      'Pushes a closed sketch profile straight out into a solid - or cuts it into one.',
    );
    // a picture is drawn only when its file loaded: none is ever a broken image
    const broken = await page.$$eval(
      '.tool-tip img',
      (imgs) => imgs.filter((i) => !i.complete || i.naturalWidth === 0).length,
    );
    assert.equal(broken, 0);
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.screenshot({ path: `${SHOTS}/ribbon-tooltip-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    await page.mouse.move(750, 600);
    await card.waitFor({ state: 'detached' });
    await button('Derive').hover();
    await card.waitFor();
    assert.equal(await card.locator('.tip-what').count(), 0, 'Derive has no tooltip key: the head only');
    await page.mouse.move(750, 600);
  });

  it('the tab bodies are photographed in both themes', async () => {
    for (const label of ['3D Model', 'View', 'Inspect']) {
      await tab(label).click();
      for (const theme of ['dark', 'light']) {
        await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
        await page.locator('.ribbon').screenshot({ path: `${SHOTS}/ribbon-${label.replace(/ /g, '')}-${theme}.png` });
      }
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    assert.ok((await page.locator('.rb-body .rb-panel').count()) > 0);
  });

  it('the Sketch tab fits a 1500 px window, names its icons, and its split buttons remember', async () => {
    const tool = () => store((s) => s.sketchTool);
    const named = (label) => page.locator('.rb-body').getByRole('button', { name: label, exact: true });
    const arrow = (label) => page.locator(`.rb-body .rb-arrow[title="${label} options"]`);
    await page.evaluate(() =>
      window.__plovex.store.setState({
        selection: [{ kind: 'plane', label: 'XY', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } }],
      }),
    );
    await tab('3D Model').click();
    const height = () => page.locator('.rb-body').evaluate((b) => b.offsetHeight);
    const modelHeight = await height();
    await button('Start 2D Sketch').click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    assert.equal(await selectedTab(), 'Sketch');
    const body = await page.locator('.rb-body').evaluate((b) => ({ scroll: b.scrollWidth, client: b.clientWidth }));
    assert.ok(body.scroll <= body.client, `the tab is ${body.scroll} px wide in ${body.client} px`);
    // the same height as the model tab: the work area does not move when a sketch opens
    assert.equal(await height(), modelHeight);

    // an icon button is found by its label and shows it in its tooltip card
    assert.ok(await named('Smooth (G2)').isVisible());
    await page.mouse.move(750, 900);
    await named('Perpendicular').hover();
    const card = page.locator('.tool-tip');
    await card.waitFor();
    assert.equal(await card.locator('.tip-label').textContent(), 'Perpendicular');
    await page.mouse.move(750, 900);
    await card.waitFor({ state: 'detached' });

    await arrow('Center Point Circle').click();
    await page.getByRole('menuitem', { name: 'Ellipse', exact: true }).click();
    assert.equal(await tool(), 'ellipse');
    assert.equal(await arrow('Center Point Circle').count(), 0);
    assert.equal(await arrow('Ellipse').count(), 1);
    await arrow('Two Point Rectangle').click();
    await page.getByRole('menuitem', { name: 'Three Point Rectangle', exact: true }).click();
    assert.equal(await arrow('Three Point Rectangle').count(), 1);
    // the key of another variant is a use of it too
    await page.keyboard.press('Escape');
    await page.locator('.viewport-host').hover();
    await page.keyboard.press('r');
    assert.equal(await tool(), 'rect');
    assert.equal(await arrow('Two Point Rectangle').count(), 1);
    await tab('View').click();
    await tab('Sketch').click();
    await page.evaluate(() => window.__plovex.store.getState().setSketchTool('line'));
    await named('Ellipse').click();
    assert.equal(await tool(), 'ellipse');

    await page.mouse.move(750, 900);
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.locator('.ribbon').screenshot({ path: `${SHOTS}/ribbon-Sketch-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    await named('Finish Sketch').click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode !== 'sketch');
  });
});
