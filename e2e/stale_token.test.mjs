// A page opened with a stale or wrong token shows plainly that it cannot reach the service, and a
// page with the right token shows no such notice.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

describe('a page with a stale token', () => {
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

  it('shows that the service refused its token and counts the kernel as absent', async () => {
    const page = await browser.newPage();
    await page.goto(`${server.base}/#token=${'0'.repeat(64)}`);
    const notice = page.locator('#service-unreachable');
    await notice.waitFor();
    assert.match(await notice.textContent(), /cannot reach the Plovex service: the service refused the token/);
    assert.equal(await notice.getAttribute('role'), 'alert');
    assert.equal(await page.evaluate(() => window.__plovex?.hasKernel()), false);
    // no splash step went out with the refused token
    assert.doesNotMatch(server.stderr(), /\[startup [\d.]+s\] Interface loaded/);
  });

  it('shows nothing of the kind with the right token', async () => {
    const page = await browser.newPage();
    const appReady = page.waitForResponse((r) => new URL(r.url()).pathname === '/ipc/app_ready');
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    // the start-up's last call to the service went through with the token, and none was refused
    assert.equal((await appReady).status(), 200);
    assert.equal(await page.locator('#service-unreachable').count(), 0);
  });
});
