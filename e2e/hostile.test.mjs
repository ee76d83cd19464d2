// The browser front end under a local process that wants to starve it: with 128 descriptors it
// keeps answering through a thousand connections the client closes, idle connections, a
// slow-loris and strangers trickling bodies, and refuses a huge unauthenticated body, or any body
// to a page, from its headers without reading it.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HANG_LIMIT_MS } from './harness.mjs';
import { connect, exchange, request, startLimitedServer, statusOf, usage } from './raw_http.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * A normal page request and a normal call are answered. Given the connections that starve the
 * server, the answers come while each of them still stands: a server that only answers once it
 * has closed them (after about ten seconds) was starved by them.
 */
async function answersPromptly(server, starving = []) {
  const standing = starving.filter((s) => s && !s.destroyed);
  const page = await exchange(server.port, request(server, 'GET', '/'), { ms: HANG_LIMIT_MS });
  assert.equal(statusOf(page), 200, `page: ${page.toString('latin1').slice(0, 200)}`);
  const call = await exchange(
    server.port,
    request(server, 'POST', '/ipc/load_text', { token: server.token, body: '{"path":"/nonexistent/plovex"}' }),
    { ms: HANG_LIMIT_MS },
  );
  assert.equal(statusOf(call), 422);
  assert.match(call.toString(), /\(os error 2\)/);
  const closed = standing.filter((s) => s.destroyed).length;
  assert.equal(closed, 0, `answered only after ${closed} of the ${standing.length} starving connections were closed`);
}

describe('browser front end under a starving client', () => {
  let server;
  const held = [];

  // the server's open descriptors before any client came
  let atRest = 0;

  before(async () => {
    server = await startLimitedServer(128);
    atRest = usage(server.pid).files;
  });

  /**
   * Lets go of the connections the cases before held, and waits until the server has closed them
   * (its descriptors back near where they were at rest), so that the next ones find free slots.
   */
  async function releaseHeld() {
    for (const s of held.splice(0)) s?.destroy();
    const deadline = Date.now() + HANG_LIMIT_MS;
    while (usage(server.pid).files > atRest + 10 && Date.now() < deadline) await sleep(20);
  }

  after(() => {
    for (const s of held) s.destroy();
    server?.stop();
  });

  it('keeps serving through 1000 keep-alive requests that the client closes', async () => {
    const get = request(server, 'GET', '/', { headers: { Connection: 'keep-alive' } });
    let answered = 0;
    const worker = async () => {
      for (let k = 0; k < 50; ++k) {
        // the client closes as soon as the answer starts
        const r = await exchange(server.port, get, { until: 1 });
        if (r.toString('latin1').startsWith('HTTP/1.1 200')) ++answered;
      }
    };
    await Promise.all(Array.from({ length: 20 }, worker));
    assert.equal(answered, 1000);
    await answersPromptly(server);
    assert.ok(usage(server.pid).files < 64, `open descriptors: ${usage(server.pid).files}`);
  });

  it('keeps serving while 200 connections idle and a slow-loris trickles its headers', async () => {
    for (let k = 0; k < 200; ++k) held.push(await connect(server.port).catch(() => null));
    const loris = [];
    for (let k = 0; k < 10; ++k) {
      const s = await connect(server.port);
      held.push(s);
      s.on('error', () => {});
      s.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n`);
      loris.push(s);
    }
    const trickle = setInterval(() => {
      for (const s of loris) if (!s.destroyed) s.write('X');
    }, 200);
    try {
      // the trickle runs a few rounds first: the load under test, not a stand-in for an event
      await sleep(1000);
      await answersPromptly(server, loris);
      await answersPromptly(server, loris);
    } finally {
      clearInterval(trickle);
    }
    assert.ok(server.alive());
  });

  it('answers a 200 MB unauthenticated body with 401 before the body is sent, and keeps no memory', async () => {
    const before = usage(server.pid).rssKb;
    const huge = 200 * 1024 * 1024;
    const head = [
      'POST /ipc/save_text HTTP/1.1',
      `Host: 127.0.0.1:${server.port}`,
      'Content-Type: application/json',
      `Content-Length: ${huge}`,
      '',
      '',
    ].join('\r\n');
    // ten at once, each sending only its headers and the first kilobyte
    const answers = await Promise.all(
      Array.from({ length: 10 }, () =>
        exchange(server.port, Buffer.concat([Buffer.from(head), Buffer.alloc(1024, 120)]), { ms: 3000 }),
      ),
    );
    for (const a of answers) {
      assert.equal(statusOf(a), 401);
      assert.match(a.toString(), /missing or wrong token$/);
    }
    // an authorised call over the cap is refused from its length alone
    const tooBig = await exchange(
      server.port,
      Buffer.from(
        `POST /ipc/save_text HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nAuthorization: Bearer ${server.token}\r\nContent-Length: ${300 * 1024 * 1024}\r\n\r\n`,
      ),
      { ms: 3000 },
    );
    assert.equal(statusOf(tooBig), 413);
    const grown = usage(server.pid).rssKb - before;
    assert.ok(grown < 20 * 1024, `resident memory grew by ${grown} kB`);
    await answersPromptly(server);
  });

  it('refuses chunked bodies to a page from their headers, and answers calls while three times its slots trickle bodies', async () => {
    // ten at once must find room: a newcomer into a full table closes the oldest refused
    // connection first, and one closed while its body still comes is reset and loses its answer
    await releaseHeld();
    const before = usage(server.pid).rssKb;
    const head = `GET / HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nTransfer-Encoding: chunked\r\n\r\n`;
    const chunk = Buffer.concat([Buffer.from('1400000\r\n'), Buffer.alloc(0x1400000, 120), Buffer.from('\r\n')]);
    // ten at once, 20 MB each
    const answers = await Promise.all(
      Array.from({ length: 10 }, () =>
        exchange(server.port, Buffer.concat([Buffer.from(head), chunk]), { ms: HANG_LIMIT_MS }),
      ),
    );
    for (const a of answers) {
      assert.equal(statusOf(a), 413);
      assert.match(a.toString(), /a request to \/ takes no body$/);
    }
    const grown = usage(server.pid).rssKb - before;
    assert.ok(grown < 20 * 1024, `resident memory grew by ${grown} kB`);

    // 96 strangers (the server keeps 32 connections here) send a body one byte at a time, to a
    // page or to a call without the token: each is refused from its headers
    const trickles = [];
    for (let k = 0; k < 96; ++k) {
      const s = await connect(server.port);
      held.push(s);
      s.on('error', () => {});
      const target = k % 2 ? 'POST /ipc/save_text' : 'POST /';
      s.write(`${target} HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\nContent-Length: 1000\r\n\r\nx`);
      trickles.push(s);
    }
    const trickle = setInterval(() => {
      for (const s of trickles) if (!s.destroyed) s.write('x');
    }, 200);
    try {
      const call = await exchange(
        server.port,
        request(server, 'POST', '/ipc/load_text', { token: server.token, body: '{"path":"/nonexistent/plovex"}' }),
      );
      assert.equal(statusOf(call), 422);
      assert.match(call.toString(), /\(os error 2\)/);
    } finally {
      clearInterval(trickle);
    }
    assert.ok(server.alive());
  });

  it('refuses a second Host, a target naming another host and a foreign Origin; every refusal says nosniff', async () => {
    const host = `127.0.0.1:${server.port}`;
    const cases = [
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nHost: ${host}\r\n\r\n`, 403],
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nHost: evil.example\r\n\r\n`, 403],
      [`GET http://evil.example/ HTTP/1.1\r\nHost: ${host}\r\n\r\n`, 403],
      [`GET http://${host}/ HTTP/1.1\r\nHost: ${host}\r\n\r\n`, 200],
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nOrigin: http://evil.example\r\n\r\n`, 403],
      [`GET /missing.js HTTP/1.1\r\nHost: ${host}\r\n\r\n`, 404],
      [`POST /ipc/load_text HTTP/1.1\r\nHost: ${host}\r\nContent-Length: 2\r\n\r\n{}`, 401],
      [
        `POST /ipc/load_text HTTP/1.1\r\nHost: ${host}\r\nAuthorization: Bearer ${server.token}\r\nContent-Length: 2\r\n\r\n{}`,
        422,
      ],
      [
        `POST /reach HTTP/1.1\r\nHost: ${host}\r\nAuthorization: Bearer ${server.token}\r\nContent-Length: 0\r\n\r\n`,
        200,
      ],
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nContent-Length: ${1 << 20}\r\n\r\n`, 413],
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nContent-Length: 5\r\n\r\nhello`, 413],
      [`POST /reach HTTP/1.1\r\nHost: ${host}\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}`, 400],
      [`GET / HTTP/1.1\r\nHost: ${host}\r\nContent-Length: -1\r\n\r\n`, 400],
    ];
    for (const [raw, status] of cases) {
      const answer = await exchange(server.port, Buffer.from(raw, 'latin1'), { ms: 3000 });
      assert.equal(statusOf(answer), status, raw);
      if (status !== 200) assert.match(answer.toString('latin1'), /\r\nX-Content-Type-Options: nosniff\r\n/i, raw);
    }
  });

  it('answers update_restart with the reason it needs the desktop program, and keeps serving where it was', async () => {
    const answer = await exchange(
      server.port,
      request(server, 'POST', '/ipc/update_restart', { token: server.token, body: '{}' }),
    );
    assert.equal(statusOf(answer), 422);
    assert.match(answer.toString(), /restarting needs the desktop program/);
    // the refused restart does not end the service a moment later either: the wait is what is tried
    await sleep(300);
    assert.ok(server.alive());
    await answersPromptly(server);
  });

  it('closes a connection that sends nothing, or stalls in its headers or body, after about ten seconds', async () => {
    const closedAfter = (socket) =>
      new Promise((resolve) => {
        const t0 = Date.now();
        socket.on('error', () => {});
        socket.on('close', () => resolve(Date.now() - t0));
      });
    const silent = await connect(server.port);
    const halfHead = await connect(server.port);
    halfHead.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${server.port}\r\n`);
    const halfBody = await connect(server.port);
    halfBody.write(
      request(server, 'POST', '/ipc/save_text', { token: server.token, body: '{"path":"/tmp/x"' })
        .toString()
        .replace(/Content-Length: \d+/, 'Content-Length: 100'),
    );
    // Each is closed, and never before its ten seconds are nearly up; how much later a busy machine
    // gets round to it says nothing about the server (a hang is caught by the close never coming).
    const times = await Promise.all([silent, halfHead, halfBody].map(closedAfter));
    for (const ms of times) assert.ok(ms > 8000, `closed after ${ms} ms`);
  });
});
