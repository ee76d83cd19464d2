// The update banner in Chromium through the browser front end, against an update server on
// 127.0.0.1 that announces 1.0.6 with notes and serves a package whose signature is made with
// another key than the one the program trusts: the banner after start with "You have 1.0.5." and
// the notes, "Later", File › "Check for Updates…", the refused package giving "Update failed"
// with "Try again" and "Close", and the page's question over an unsaved tab, whose "Cancel"
// installs nothing. The program runs from a temporary copy, never from the build tree. Pictures of
// the banner in both themes go to /tmp/shots.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openWorkbench, programPath } from './harness.mjs';

const SHOTS = '/tmp/shots';
const NOTES = 'Faster rebuilds.\nFillets on more edges.';

/** Polls `done` until it holds; the limit only catches a hang. */
async function waitUntil(done, limit = 30000) {
  const end = Date.now() + limit;
  while (!done()) {
    if (Date.now() > end) throw new Error('waited in vain');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function makeKey(dir, name) {
  execFileSync('minisign', ['-G', '-W', '-p', join(dir, `${name}.pub`), '-s', join(dir, `${name}.sec`)], {
    stdio: 'ignore',
  });
  return readFileSync(join(dir, `${name}.pub`)).toString('base64');
}

describe('update banner', { timeout: 120000 }, () => {
  let work;
  let updates;
  let bench;
  const requests = [];

  before(async () => {
    work = mkdtempSync(join(tmpdir(), 'plovex-update-e2e-'));
    const trusted = makeKey(work, 'trusted');
    makeKey(work, 'other');
    // the package: a folder with a program, signed by the key the program does not trust
    const app = join(work, 'release');
    mkdirSync(app);
    writeFileSync(join(app, 'plovex'), '#!/bin/sh\n', { mode: 0o755 });
    const pkg = join(work, 'plovex.tar.gz');
    execFileSync('tar', ['-C', app, '-czf', pkg, '.']);
    execFileSync('minisign', ['-S', '-s', join(work, 'other.sec'), '-m', pkg, '-t', 'plovex 1.0.6 linux-x86_64'], {
      stdio: 'ignore',
    });
    const body = readFileSync(pkg);
    const signature = readFileSync(`${pkg}.minisig`).toString('base64');

    updates = createServer((req, res) => {
      requests.push(req.url);
      if (req.url === '/latest.json') {
        const { port } = updates.address();
        res.setHeader('Content-Type', 'application/json');
        res.end(
          JSON.stringify({
            version: '1.0.6',
            notes: NOTES,
            pub_date: '2026-12-20T09:05:07Z',
            platforms: { 'linux-x86_64': { url: `http://127.0.0.1:${port}/plovex.tar.gz`, signature } },
          }),
        );
      } else if (req.url === '/plovex.tar.gz') {
        res.setHeader('Content-Length', body.length);
        res.end(body);
      } else {
        res.statusCode = 404;
        res.end();
      }
    });
    await new Promise((resolve) => updates.listen(0, '127.0.0.1', resolve));

    // the install folder: a temporary copy of the program
    const installed = join(work, 'install');
    mkdirSync(installed);
    copyFileSync(programPath(), join(installed, 'plovex'));
    execFileSync('chmod', ['755', join(installed, 'plovex')]);
    process.env.PLOVEX_BUILD_DIR = installed;
    bench = await openWorkbench({
      env: {
        PLOVEX_UPDATE_URL: `http://127.0.0.1:${updates.address().port}/latest.json`,
        PLOVEX_UPDATE_PUBKEY: trusted,
        // no desktop: the page asks its questions itself
        DISPLAY: '',
        WAYLAND_DISPLAY: '',
      },
    });
    mkdirSync(SHOTS, { recursive: true });
  });

  after(async () => {
    await bench?.close();
    delete process.env.PLOVEX_BUILD_DIR;
    await new Promise((resolve) => updates?.close(resolve));
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it('shows the update found after start with the notes; "Later" hides it', async () => {
    const { page } = bench;
    await page.waitForSelector('.update-banner', { timeout: 30000 });
    assert.equal(await page.textContent('.update-title'), 'Plovex 1.0.6 is available');
    assert.equal(await page.textContent('.update-line'), 'You have 1.0.5.');
    assert.equal(await page.textContent('.update-notes'), NOTES);
    await page.screenshot({ path: join(SHOTS, 'update-banner-dark.png') });
    const setTheme = (theme) =>
      page.evaluate((t) => {
        const store = window.__plovex.store;
        store.setState({ options: { ...store.getState().options, theme: t } });
      }, theme);
    await setTheme('light');
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await page.screenshot({ path: join(SHOTS, 'update-banner-light.png') });
    await setTheme('dark');
    await page.click('.update-actions button:text-is("Later")');
    await page.waitForSelector('.update-banner', { state: 'detached' });
  });

  it('File › "Check for Updates…" brings it back', async () => {
    const { page } = bench;
    await page.click('.file-btn');
    await page.click('.file-menu .menu-item:has(.menu-text:text-is("Check for Updates…"))');
    await page.waitForSelector('.update-banner');
    assert.equal(await page.textContent('.update-title'), 'Plovex 1.0.6 is available');
  });

  it('a package signed with another key gives "Update failed", then "Try again" and "Close"', async () => {
    const { page, server, failures } = bench;
    await page.click('.update-actions button:text-is("Update now")');
    await page.waitForSelector('.update-banner[data-phase="error"]', { timeout: 30000 });
    assert.equal(await page.textContent('.update-title'), 'Update failed');
    assert.match(await page.textContent('.update-error'), /signed with another key/);
    await page.screenshot({ path: join(SHOTS, 'update-failed-dark.png') });
    assert.ok(requests.includes('/plovex.tar.gz'));
    // nothing was left beside the install folder
    assert.deepEqual(readdirSync(work).sort(), [
      'install',
      'other.pub',
      'other.sec',
      'plovex.tar.gz',
      'plovex.tar.gz.minisig',
      'release',
      'trusted.pub',
      'trusted.sec',
    ]);
    assert.deepEqual(readdirSync(join(work, 'install')), ['plovex']);

    // "Try again" checks first, then downloads the found update again and fails the same way
    const seen = requests.length;
    await page.click('.update-actions button:text-is("Try again")');
    await waitUntil(() => requests.slice(seen).includes('/plovex.tar.gz'));
    assert.deepEqual(requests.slice(seen), ['/latest.json', '/plovex.tar.gz']);
    await page.waitForSelector('.update-banner[data-phase="error"]');
    await page.click('.update-actions button:text-is("Close")');
    await page.waitForSelector('.update-banner', { state: 'detached' });
    assert.match(server.stderr(), /\[update\] current 1\.0\.5 - 1\.0\.6 available/);
    assert.deepEqual(failures, []);
  });

  it('asks first when a tab has unsaved changes, and "Cancel" installs nothing', async () => {
    const { page, server, failures } = bench;
    await page.click('.file-btn');
    await page.click('.file-menu .menu-item:has(.menu-text:text-is("Check for Updates…"))');
    await page.waitForSelector('.update-banner[data-phase="available"]');
    await page.evaluate(() => window.__plovex.store.getState().markUnsaved());
    await page.waitForSelector('.doc-tab.active .doc-tab-dot');
    const tab = await page.textContent('.doc-tab.active .doc-tab-name');
    const seen = requests.length;
    const logged = server.stderr().length;

    await page.click('.update-actions button:text-is("Update now")');
    // no desktop here: the page asks the question itself
    const question = page.getByRole('dialog', { name: 'Plovex' });
    await question.waitFor();
    assert.equal(
      await question.locator('.page-question-message').innerText(),
      `${tab} has unsaved changes.\n\nPlovex restarts to finish the update, and unsaved changes are lost. Update anyway?`,
    );
    await page.screenshot({ path: join(SHOTS, 'update-unsaved-question-dark.png') });
    await question.getByRole('button', { name: 'Cancel', exact: true }).click();
    await question.waitFor({ state: 'detached' });

    // the banner still offers the update; nothing was downloaded, installed or left beside the folder
    await page.waitForSelector('.update-banner[data-phase="available"]');
    assert.deepEqual(requests.slice(seen), []);
    assert.doesNotMatch(server.stderr().slice(logged), /downloaded, installing/);
    assert.deepEqual(readdirSync(join(work, 'install')), ['plovex']);
    assert.ok(readdirSync(work).every((name) => !name.includes('.update-')));
    assert.ok(await page.$('.doc-tab.active .doc-tab-dot'), 'the tab keeps its changes');
    assert.deepEqual(failures, []);
  });
});
