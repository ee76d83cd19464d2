// A whole update of the browser front end: a release made by scripts/make-release from a copy of
// the program, served on 127.0.0.1, checked, installed over a temporary install folder and
// restarted in place. The restarted program keeps its pid, port and token, runs the installed
// file, and has no PLOVEX_UPDATE_AUTO in its environment.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, describe, it } from 'node:test';
import { programPath } from './harness.mjs';

const root = resolve(import.meta.dirname, '..');

async function waitUntil(done, limit = 60000) {
  const end = Date.now() + limit;
  for (;;) {
    const value = await done();
    if (value) return value;
    if (Date.now() > end) throw new Error('waited in vain');
    await new Promise((r) => setTimeout(r, 100));
  }
}

describe('update and restart', { timeout: 180000 }, () => {
  const work = mkdtempSync(join(tmpdir(), 'plovex-restart-e2e-'));
  let updates;
  let child;
  after(async () => {
    child?.kill('SIGTERM');
    await new Promise((r) => (updates ? updates.close(r) : r()));
    rmSync(work, { recursive: true, force: true });
  });

  it('installs, restarts in place and runs the installed program', async () => {
    execFileSync('minisign', ['-G', '-W', '-p', join(work, 'k.pub'), '-s', join(work, 'k.sec')], { stdio: 'ignore' });
    const release = join(work, 'release');
    mkdirSync(join(release, 'share'), { recursive: true });
    copyFileSync(programPath(), join(release, 'plovex'));
    execFileSync('chmod', ['755', join(release, 'plovex')]);
    writeFileSync(join(release, 'share', 'new-version.txt'), '1.0.6\n');

    updates = createServer((req, res) => {
      const file = join(work, 'out', req.url.slice(1));
      if (!existsSync(file)) {
        res.statusCode = 404;
        return res.end();
      }
      const body = readFileSync(file);
      res.setHeader('Content-Length', body.length);
      res.end(body);
    });
    await new Promise((r) => updates.listen(0, '127.0.0.1', r));
    const base = `http://127.0.0.1:${updates.address().port}`;
    execFileSync(
      join(root, 'scripts', 'make-release'),
      [release, '1.0.6', join(work, 'k.sec'), base, join(work, 'out')],
      {
        stdio: 'ignore',
      },
    );

    const installed = join(work, 'install');
    mkdirSync(installed);
    copyFileSync(programPath(), join(installed, 'plovex'));
    execFileSync('chmod', ['755', join(installed, 'plovex')]);
    child = spawn(join(installed, 'plovex'), ['--serve', '--port', '0'], {
      env: {
        ...process.env,
        PLOVEX_UPDATE_URL: `${base}/latest.json`,
        PLOVEX_UPDATE_PUBKEY: readFileSync(join(work, 'k.pub')).toString('base64'),
        PLOVEX_UPDATE_AUTO: '1',
      },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    const [, url, token] = await waitUntil(() =>
      /^serving (http:\/\/127\.0\.0\.1:\d+)\/#token=([0-9a-f]+)$/m.exec(out),
    );
    const call = (command) =>
      fetch(`${url}/${command === 'reach' ? 'reach' : `ipc/${command}`}`, {
        method: 'POST',
        headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
        body: '{}',
      });

    const check = await call('update_check');
    assert.equal(check.status, 200);
    const result = await check.json();
    assert.deepEqual(Object.keys(result), ['current', 'available', 'auto']);
    assert.equal(result.current, '1.0.5');
    assert.equal(result.available.version, '1.0.6');
    assert.equal(result.auto, true);
    const install = await call('update_install');
    assert.equal(install.status, 200, await install.clone().text());
    assert.deepEqual(readdirSync(work).sort(), ['install', 'k.pub', 'k.sec', 'out', 'release']);
    assert.equal(readFileSync(join(installed, 'share', 'new-version.txt'), 'utf8'), '1.0.6\n');
    // the running image is the replaced file until the restart
    assert.match(readlinkSync(`/proc/${child.pid}/exe`), /\(deleted\)$/);

    const printed = out.length;
    call('update_restart').catch(() => {});
    // the same process serves again on the same port with the same token
    await waitUntil(() => out.slice(printed).includes(`serving ${url}/#token=${token}`)).catch((e) => {
      throw new Error(`${e.message}; stdout: ${out.slice(printed)}; stderr: ${err}`);
    });
    const reach = await waitUntil(async () => {
      try {
        const r = await call('reach');
        return r.status === 200 ? r : null;
      } catch {
        return null;
      }
    });
    assert.equal(reach.status, 200);
    assert.equal(readlinkSync(`/proc/${child.pid}/exe`), join(installed, 'plovex'));
    const environment = readFileSync(`/proc/${child.pid}/environ`, 'utf8').split('\0');
    assert.ok(!environment.some((e) => e.startsWith('PLOVEX_UPDATE_AUTO=')));
    assert.ok(environment.includes(`PLOVEX_UPDATE_URL=${base}/latest.json`));
    assert.match(err, /\[update\] downloaded, installing\n\[update\] installed 1\.0\.6\n/);
  });
});
