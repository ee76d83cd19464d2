// Raw HTTP against the real browser front end, for tests that play a careless or hostile local
// process: the server started under a lowered descriptor limit, requests written byte by byte.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import net from 'node:net';
import { HANG_LIMIT_MS, programPath } from './harness.mjs';

/**
 * Starts `plovex --serve --port 0` with at most `files` open descriptors, without a display (so no
 * dialog can open and wait for a hand) and with `env` added.
 */
export function startLimitedServer(files = 128, env = {}) {
  return new Promise((resolvePromise, reject) => {
    const quiet = { ...process.env, ...env };
    delete quiet.DISPLAY;
    delete quiet.WAYLAND_DISPLAY;
    const child = spawn('prlimit', [`--nofile=${files}`, programPath(), '--serve', '--port', '0'], {
      env: quiet,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`no address printed; stderr: ${err}`)), HANG_LIMIT_MS);
    child.stderr.on('data', (d) => (err += d));
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^serving http:\/\/127\.0\.0\.1:(\d+)\/#token=([0-9a-f]+)$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolvePromise({
          port: Number(m[1]),
          token: m[2],
          pid: child.pid,
          alive: () => child.exitCode === null && child.signalCode === null,
          stderr: () => err,
          stop: () => child.kill('SIGTERM'),
        });
      }
    });
    child.on('exit', (code) => reject(new Error(`plovex exited with ${code}; stderr: ${err}`)));
  });
}

/** The server's open descriptors and resident memory in kB. */
export function usage(pid) {
  const rss = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
  return { files: readdirSync(`/proc/${pid}/fd`).length, rssKb: rss ? Number(rss[1]) : 0 };
}

/** Opens a connection to the server; resolves once it is connected. */
export function connect(port) {
  return new Promise((resolvePromise, reject) => {
    const socket = net.connect({ host: '127.0.0.1', port });
    socket.once('connect', () => resolvePromise(socket));
    socket.once('error', reject);
  });
}

/**
 * Writes `bytes` on a fresh connection and collects what comes back until the server closes, the
 * first `until` bytes arrived, or `ms` passed. Never rejects: a reset reads as what came before it.
 */
export async function exchange(port, bytes, { ms = 5000, until = Infinity } = {}) {
  const socket = await connect(port);
  return new Promise((resolvePromise) => {
    const chunks = [];
    let size = 0;
    const done = () => {
      clearTimeout(timer);
      socket.destroy();
      resolvePromise(Buffer.concat(chunks));
    };
    const timer = setTimeout(done, ms);
    socket.on('data', (d) => {
      chunks.push(d);
      size += d.length;
      if (size >= until) done();
    });
    socket.on('end', done);
    socket.on('error', done);
    socket.on('close', done);
    socket.write(bytes);
  });
}

/** The status code of a raw response, or 0 when none came. */
export function statusOf(response) {
  const m = /^HTTP\/1\.1 (\d{3}) /.exec(response.toString('latin1'));
  return m ? Number(m[1]) : 0;
}

/** A well-formed request to the served address. */
export function request(server, method, path, { body = '', token = null, headers = {} } = {}) {
  const lines = [`${method} ${path} HTTP/1.1`, `Host: 127.0.0.1:${server.port}`];
  if (token) lines.push(`Authorization: Bearer ${token}`);
  for (const [k, v] of Object.entries(headers)) lines.push(`${k}: ${v}`);
  if (body || method === 'POST') lines.push(`Content-Length: ${Buffer.byteLength(body)}`);
  return Buffer.concat([Buffer.from(lines.join('\r\n') + '\r\n\r\n', 'latin1'), Buffer.from(body)]);
}
