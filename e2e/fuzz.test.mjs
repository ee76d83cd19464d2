// A bounded fuzz run against the real browser front end on 127.0.0.1: seeded random requests over
// methods, targets, versions, headers and bodies, well-formed and not, with and without the token.
// The server must answer or close every one of them, stay alive, and still answer a normal request
// afterwards. The run has a fixed count and ends by itself.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { HANG_LIMIT_MS } from './harness.mjs';
import { exchange, request, startLimitedServer, statusOf } from './raw_http.mjs';

const COUNT = Number(process.env.PLOVEX_FUZZ_COUNT ?? 1500);
const SEED = Number(process.env.PLOVEX_FUZZ_SEED ?? 20261213);

/** mulberry32: small, fast and the same on every run for a seed. */
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

describe('browser front end under a fuzz run', () => {
  let server;
  const dir = mkdtempSync(join(tmpdir(), 'plovex-fuzz-'));

  before(async () => {
    server = await startLimitedServer(256);
  });

  after(() => {
    server?.stop();
    rmSync(dir, { recursive: true, force: true });
  });

  it(`answers or closes each of ${COUNT} random requests and survives them all`, async () => {
    const next = random(SEED);
    const pick = (list) => list[Math.floor(next() * list.length)];
    const bytes = (n) => Buffer.from(Array.from({ length: n }, () => Math.floor(next() * 256)));
    const host = `127.0.0.1:${server.port}`;
    // Commands without effects outside the fuzz folder and without the network.
    const commands = [
      'load_text',
      'load_bytes',
      'rebuild',
      'project_views',
      'splash_status',
      'app_ready',
      'update_restart',
      'save_text',
      'save_base64',
      'list_folder',
      'native_dialogs',
      'Load_text',
      'nothing',
      '',
    ];
    const methods = [
      'GET',
      'POST',
      'HEAD',
      'PUT',
      'DELETE',
      'OPTIONS',
      'PATCH',
      'TRACE',
      'CONNECT',
      'get',
      'G\0ET',
      '',
      'X'.repeat(300),
    ];
    const targets = () =>
      pick([
        '/',
        '/index.html',
        '/missing.js',
        `/ipc/${pick(commands)}`,
        '/ipc/',
        '/ipc',
        '/dialog/ask',
        '/dialog/open',
        '/dialog/nope',
        '/events',
        `/events?token=${server.token}`,
        '/events?token=x',
        '/reach',
        '/../../etc/passwd',
        '/%2e%2e/%2e%2e/etc/passwd',
        '/%00',
        '*',
        `http://${host}/ipc/load_text`,
        'http://evil.example/',
        '//',
        `/${'a'.repeat(Math.floor(next() * 20000))}`,
        `/ipc/load_text?${'q=1&'.repeat(500)}`,
        bytes(40).toString('latin1'),
      ]);
    const bodies = () =>
      pick([
        '',
        '{}',
        'null',
        '[]',
        '{"path":',
        JSON.stringify({ path: join(dir, 'f.txt') }),
        JSON.stringify({ path: join(dir, 'f.txt'), text: 'x'.repeat(Math.floor(next() * 5000)) }),
        JSON.stringify({ path: join(dir, 'g.bin'), data: 'AAH/' }),
        JSON.stringify({ path: '/dev/zero' }),
        JSON.stringify({ path: `${dir}/f.txt\u0000.x` }),
        JSON.stringify({ doc: '{}', views: [] }),
        JSON.stringify({ text: 'line\n[startup 0.00s] forged\u001b[2J', pct: 1e308 }),
        '['.repeat(100000),
        '{"a":'.repeat(50000),
        `"${'\\u0000'.repeat(1000)}"`,
        bytes(Math.floor(next() * 3000)).toString('latin1'),
      ]);
    const headerSets = (body) => {
      const h = [];
      const r = next();
      if (r < 0.8) h.push(`Host: ${host}`);
      else if (r < 0.85) h.push(`Host: ${host}`, `Host: ${host}`);
      else if (r < 0.9) h.push('Host: evil.example');
      if (next() < 0.6)
        h.push(
          `Authorization: Bearer ${pick([server.token, server.token, 'x', '', server.token + 'x', 'A'.repeat(70000)])}`,
        );
      if (next() < 0.1) h.push(`Origin: ${pick([`http://${host}`, 'http://evil.example', 'null'])}`);
      const length = Buffer.byteLength(body, 'latin1');
      const c = next();
      if (c < 0.6) h.push(`Content-Length: ${length}`);
      else if (c < 0.65)
        h.push(
          `Content-Length: ${pick(['-1', 'abc', '99999999999999999999', `${length + 10}`, `${length}, ${length + 1}`])}`,
        );
      else if (c < 0.75) h.push('Transfer-Encoding: chunked');
      else if (c < 0.8) h.push(`Content-Length: ${length}`, 'Transfer-Encoding: chunked');
      if (next() < 0.05) h.push('Expect: 100-continue');
      if (next() < 0.03) for (let k = 0; k < 500; ++k) h.push(`X-${k}: ${k}`);
      if (next() < 0.03) h.push(`X-Long: ${'v'.repeat(100000)}`);
      if (next() < 0.03) h.push(' folded: line', 'Bad\0Name: x', 'NoColon');
      return h;
    };

    let answered = 0;
    const one = async () => {
      const body = bodies();
      const headers = headerSets(body);
      const chunked = headers.includes('Transfer-Encoding: chunked');
      const wire = chunked
        ? pick([
            `${Buffer.byteLength(body, 'latin1').toString(16)}\r\n${body}\r\n0\r\n\r\n`,
            'zz\r\nbad\r\n',
            '5\r\nab',
          ])
        : body;
      const head = `${pick(methods)} ${targets()} ${pick(['HTTP/1.1', 'HTTP/1.1', 'HTTP/1.0', 'HTTP/2.0', 'HTTP/9', ''])}\r\n${headers.join('\r\n')}\r\n\r\n`;
      const raw = next() < 0.03 ? bytes(Math.floor(next() * 2000)) : Buffer.from(head + wire, 'latin1');
      const answer = await exchange(server.port, raw, { ms: 1000 });
      if (statusOf(answer)) ++answered;
    };
    for (let done = 0; done < COUNT; done += 32) {
      await Promise.all(Array.from({ length: Math.min(32, COUNT - done) }, one));
      assert.ok(
        server.alive(),
        `the server ended after about ${done} requests; stderr: ${server.stderr().slice(-2000)}`,
      );
    }
    // Most requests are malformed on purpose and end closed without an answer, or wait for a body
    // that never comes; a quarter answered shows that the run reaches the handlers at all.
    assert.ok(answered > COUNT / 4, `only ${answered} of ${COUNT} answered`);

    const page = await exchange(server.port, request(server, 'GET', '/'), { ms: HANG_LIMIT_MS });
    assert.equal(statusOf(page), 200);
    const call = await exchange(
      server.port,
      request(server, 'POST', '/ipc/load_text', {
        token: server.token,
        body: JSON.stringify({ path: '/nonexistent' }),
      }),
      { ms: HANG_LIMIT_MS },
    );
    assert.equal(statusOf(call), 422);
  });
});
