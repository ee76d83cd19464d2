// The 3D view's guard in Chromium through the browser front end: a rendering error reloads the
// view with a fresh scene and keeps the running command; two errors within 5 s also cancel the
// command. The view is made to fail through the automation hook's fault event.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

describe('the 3D view guard', () => {
  let server;
  let browser;
  let page;
  const failures = [];
  const store = (fn) => page.evaluate(`(${fn})(window.__plovex.store.getState())`);
  const fail = (text, times) =>
    page.evaluate((detail) => window.dispatchEvent(new CustomEvent('plovex-test-view-fault', { detail })), {
      text,
      times,
    });
  const shown = () => page.evaluate(() => window.shownMessages);
  const command = {
    kind: 'fillet',
    draft: { id: 'f8', name: 'Fillet1', type: 'fillet', radius: 1, edges: [] },
    pick: 'edge',
  };

  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
    await page.locator('.viewport-canvas').waitFor();
    // every message shown (the status line clears each after a few seconds)
    await page.evaluate(() => {
      window.shownMessages = [];
      window.__plovex.store.subscribe((s, prev) => {
        if (s.messageSeq !== prev.messageSeq && s.message) window.shownMessages.push(s.message.text);
      });
    });
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('reloads the view after one error and keeps the command', async () => {
    await page.evaluate((c) => window.__plovex.store.setState({ command: c }), command);
    const canvas = await page.locator('.viewport-canvas').elementHandle();
    await fail('one broken frame', 1);
    await page.waitForFunction(() => window.shownMessages.length >= 1);
    assert.deepEqual(await shown(), ['The 3D view hit an error and was reloaded (one broken frame)']);
    await page.locator('.viewport-canvas').waitFor();
    assert.equal(await canvas.evaluate((c) => c.isConnected), false, 'the old canvas went with its scene');
    assert.equal(await page.locator('.viewport-canvas').count(), 1);
    assert.equal(await store((s) => s.command?.draft.id), 'f8');
  });

  it('cancels the command after a second error within 5 s', async () => {
    // the guard's clock moves on 10.5 s: the error before is past both of its windows, and these two
    // are the only ones it counts
    await page.evaluate(() =>
      window.dispatchEvent(new CustomEvent('plovex-test-view-guard-clock', { detail: { ms: 10500 } })),
    );
    await page.evaluate(() => (window.shownMessages = []));
    await fail('broken twice', 2);
    await page.waitForFunction(() => window.shownMessages.length >= 2);
    assert.deepEqual(await shown(), [
      'The 3D view hit an error and was reloaded (broken twice)',
      'The 3D view hit an error and was reloaded (broken twice)',
    ]);
    assert.equal(await store((s) => s.command), null);
    await page.locator('.viewport-canvas').waitFor();
    assert.equal(await page.locator('.viewguard-stopped').count(), 0);
    assert.deepEqual(
      failures.filter((f) => !/broken/.test(f)),
      [],
    );
  });
});
