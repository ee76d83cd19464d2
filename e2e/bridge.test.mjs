// The workbench served by `plovex --serve` reaches the real service through its bridge, and the
// server refuses calls without the token or from another host.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

describe('browser front end', () => {
  let server;
  let browser;
  let page;
  const dir = mkdtempSync(join(tmpdir(), 'plovex-e2e-'));

  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage();
    const failures = [];
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    assert.deepEqual(failures, []);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    rmSync(dir, { recursive: true, force: true });
  });

  it('renders the workbench with the kernel online', async () => {
    assert.equal(await page.title(), 'Plovex');
    assert.notEqual(await page.textContent('.kernel-pill'), 'Preview mode · kernel offline');
  });

  it('saves a text and loads it back through invoke', async () => {
    const path = join(dir, 'part.plovex');
    const text = '{"format":"plovex","name":"Bracket — Ø8 \\"v2\\""}\n';
    const saved = await page.evaluate(
      ([p, t]) => window.__plovex.invoke('save_text', { path: p, text: t }),
      [path, text],
    );
    assert.equal(saved, null);
    assert.equal(readFileSync(path, 'utf8'), text);
    const loaded = await page.evaluate((p) => window.__plovex.invoke('load_text', { path: p }), path);
    assert.equal(loaded, text);
  });

  it('answers raw bytes and error texts', async () => {
    const path = join(dir, 'mesh.stl');
    await page.evaluate((p) => window.__plovex.invoke('save_base64', { path: p, data: 'AAH/' }), path);
    const bytes = await page.evaluate(async (p) => {
      const buffer = await window.__plovex.invoke('load_bytes', { path: p });
      return Array.from(new Uint8Array(buffer));
    }, path);
    assert.deepEqual(bytes, [0, 1, 255]);
    const missing = join(dir, 'missing.plovex');
    const error = await page.evaluate(
      (p) =>
        window.__plovex.invoke('load_text', { path: p }).then(
          () => 'resolved',
          (e) => e.message,
        ),
      missing,
    );
    assert.equal(error, `${missing}: No such file or directory (os error 2)`);
  });

  it('refuses a call from the page without the token', async () => {
    const path = join(dir, 'part.plovex');
    const status = await page.evaluate(async (p) => {
      const r = await fetch('/ipc/load_text', { method: 'POST', body: JSON.stringify({ path: p }) });
      return [r.status, await r.text()];
    }, path);
    assert.equal(status[0], 401);
    assert.doesNotMatch(status[1], /plovex/);
  });

  it('answers the protocol statuses', async () => {
    const call = (command, { token = server.token, headers = {} } = {}) =>
      fetch(`${server.base}/ipc/${command}`, {
        method: 'POST',
        headers: { ...(token ? { Authorization: `Bearer ${token}` } : {}), ...headers },
        body: '{}',
      });
    assert.equal((await call('app_ready')).status, 200);
    assert.equal((await call('app_ready', { token: null })).status, 401);
    assert.equal((await call('app_ready', { token: 'f'.repeat(64) })).status, 401);
    assert.equal((await call('no_such_command')).status, 404);
    assert.equal((await call('Rebuild')).status, 404);
    assert.equal((await call('load_text')).status, 422);
    assert.equal((await call('app_ready', { headers: { Origin: 'http://evil.example' } })).status, 403);
    const events = await fetch(`${server.base}/events?token=wrong`);
    assert.equal(events.status, 401);
  });

  it('refuses requests for another host', async () => {
    // fetch cannot forge Host; speak HTTP by hand
    const net = await import('node:net');
    const status = await new Promise((resolve, reject) => {
      const socket = net.connect(server.port, '127.0.0.1', () => {
        socket.write(`GET / HTTP/1.1\r\nHost: attacker.example:${server.port}\r\nConnection: close\r\n\r\n`);
      });
      let data = '';
      socket.on('data', (d) => (data += d));
      socket.on('end', () => resolve(data.split(' ')[1]));
      socket.on('error', reject);
    });
    assert.equal(status, '403');
  });

  it('streams events to a page with the token', async () => {
    const controller = new AbortController();
    const r = await fetch(`${server.base}/events?token=${server.token}`, { signal: controller.signal });
    assert.equal(r.status, 200);
    assert.match(r.headers.get('content-type'), /^text\/event-stream/);
    const reader = r.body.getReader();
    const { value } = await reader.read();
    assert.match(new TextDecoder().decode(value), /^: connected/);
    controller.abort();
  });
});
