// The tool card in the workbench: a command set in the design store shows its card at the top of
// its dialog in the right-hand panel with its inputs, the active one and the tip; an input coming in moves the
// pick on; Cancel ends the command and the card goes. Photographed in the dark and light theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

const DRAFT = {
  id: 'f9',
  name: 'Face Draft1',
  type: 'draft',
  faces: [],
  pull: [0, 0, 1],
  angle: 3,
  fixedOrigin: [0, 0, 0],
  fixedNormal: [0, 0, 1],
};

describe('the tool card', () => {
  let server;
  let browser;
  let page;
  const failures = [];
  const store = (fn, arg) => page.evaluate(fn, arg);
  const rows = () => page.locator('.right .toolcard-step').allTextContents();

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer();
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    page = await context.newPage();
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    assert.deepEqual(failures, []);
  });

  it('shows no card while nothing is at work', async () => {
    assert.equal(await page.locator('.toolcard').count(), 0);
  });

  it("docks a command's card at the top of the right-hand panel and moves the pick on", async () => {
    await store((draft) => {
      window.__plovex.store.setState({ command: { kind: 'draft', draft, pick: 'face', start: draft } });
    }, DRAFT);
    // a running command's card sits in its dialog, right under the dialog's title
    const card = page.locator('.right .command .toolcard');
    await card.waitFor();
    const [panel, box] = [await page.locator('.right').boundingBox(), await card.boundingBox()];
    assert.ok(box.y - panel.y < 80 && box.x >= panel.x && box.x + box.width <= panel.x + panel.width);
    assert.equal(await card.locator('.toolcard-title').textContent(), 'Face Draft');
    assert.deepEqual(await rows(), [
      '1Click the faces to taper',
      '✓Click the fixed plane (hinge) · default: the ground plane',
      '3Set the draft angle',
      '4OK / Enter creates it',
    ]);
    assert.equal(await card.locator('.toolcard-step.active').textContent(), '1Click the faces to taper');
    for (const theme of ['dark', 'light']) {
      await store((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await card.screenshot({ path: `${SHOTS}/toolcard-draft-${theme}.png` });
      await page.screenshot({ path: `${SHOTS}/workbench-toolcard-${theme}.png` });
    }
    await store(() => window.__plovex.store.getState().updateDraft({ faces: [{ body: 0, p: [1, 0, 0] }] }));
    await page.waitForFunction(() => window.__plovex.store.getState().command?.pick === 'fixedPlane');
    assert.equal(
      await card.locator('.toolcard-tip').textContent(),
      'Click the face / plane that keeps its size  ·  the pull goes along its normal',
    );
    assert.equal((await rows())[0], '✓Click the faces to taper · 1 selected');
  });

  it('reads "1 body" for one stitched surface', async () => {
    await store(() => {
      const draft = { id: 'f8', name: 'Stitch1', type: 'stitch', bodies: [0] };
      window.__plovex.store.setState({ command: { kind: 'stitch', draft, pick: 'face', start: draft } });
    });
    await page.waitForFunction(() => document.querySelector('.right .toolcard-title')?.textContent === 'Stitch');
    assert.equal((await rows())[0], '1Click the surface bodies to stitch (at least 2) · 1 body');
    await page.locator('.right .toolcard').screenshot({ path: `${SHOTS}/toolcard-stitch-light.png` });
    await store(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('Cancel ends the command and the card goes', async () => {
    await page.locator('.right .toolcard-leave').click();
    await page.locator('.toolcard').waitFor({ state: 'detached' });
    assert.equal(await store(() => window.__plovex.store.getState().command), null);
  });
});
