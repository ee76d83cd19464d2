// Starts the real program's browser front end and Debian's Chromium for end-to-end tests.
import { spawn } from 'node:child_process';
import { createServer as createHttpServer } from 'node:http';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { createServer } from 'vite';
import { privateViteCache } from './viteCache.mjs';

const root = resolve(import.meta.dirname, '..');

/**
 * How long any wait of a test (a server's start, a page's selector, function or navigation) may take
 * before the test fails: an outer limit that only catches a hang. The tests wait for what they need
 * to see, and on a busy machine a software-rendered page takes many times its usual time to get there.
 */
export const HANG_LIMIT_MS = 180_000;

/** The program under test: build/plovex, or the one in PLOVEX_BUILD_DIR (a second build tree). */
export function programPath() {
  return join(process.env.PLOVEX_BUILD_DIR ? resolve(process.env.PLOVEX_BUILD_DIR) : join(root, 'build'), 'plovex');
}

let noUpdates = null;

/**
 * The address of an update server on loopback that always answers "no update" (204): the program
 * checks for updates quietly after start, and a test's program must never ask the maker's server.
 * One per test process, and it keeps no test process alive.
 */
function noUpdateUrl() {
  noUpdates ??= new Promise((resolveUrl) => {
    const server = createHttpServer((_, res) => {
      res.writeHead(204, { Connection: 'close' });
      res.end();
    });
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolveUrl(`http://127.0.0.1:${server.address().port}/latest.json`);
    });
  });
  return noUpdates;
}

/**
 * Starts `plovex --serve --port 0` and resolves once it printed its address. Its update checks go to
 * the loopback server above unless `env` names another.
 */
export async function startServer(env = {}) {
  const updates = await noUpdateUrl();
  return new Promise((resolvePromise, reject) => {
    const child = spawn(programPath(), ['--serve', '--port', '0'], {
      env: { ...process.env, PLOVEX_UPDATE_URL: updates, ...env },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`no address printed; stderr: ${err}`)), HANG_LIMIT_MS);
    child.stderr.on('data', (d) => (err += d));
    child.stdout.on('data', (d) => {
      out += d;
      const m = /^serving (http:\/\/127\.0\.0\.1:(\d+))\/#token=([0-9a-f]+)$/m.exec(out);
      if (m) {
        clearTimeout(timer);
        resolvePromise({
          url: `${m[1]}/#token=${m[3]}`,
          base: m[1],
          port: Number(m[2]),
          token: m[3],
          stderr: () => err,
          stop: () => child.kill('SIGTERM'),
        });
      }
    });
    child.on('exit', (code) => reject(new Error(`plovex exited with ${code}; stderr: ${err}`)));
  });
}

/** Every page of the browser, in a context of its own or not, waits up to HANG_LIMIT_MS. */
function withPageWaitLimit(browser) {
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.setDefaultTimeout(HANG_LIMIT_MS);
    return context;
  };
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (options) => {
    const page = await newPage(options);
    page.context().setDefaultTimeout(HANG_LIMIT_MS);
    page.setDefaultTimeout(HANG_LIMIT_MS);
    return page;
  };
  return browser;
}

/**
 * The page's next two animation frames have run, so what the view drew in the first of them is on
 * screen.
 */
export function frames(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

/**
 * Waits until a camera flight the view began has ended and its end pose is drawn. A flight starts
 * within the frames that follow the action that asks for it and ends on the view's own clock, at
 * the first frame after its time: the frames in which it starts, the page's word that the camera
 * is no longer flying, and the frames that put its end pose on screen. A busy machine only makes
 * the frames come later, which the waits for them take in their stride.
 */
export async function afterViewFlight(page) {
  await frames(page);
  await page.waitForFunction(() => !window.__plovex.cameraFlying());
  await frames(page);
}

/** How many messages the page has shown so far: a mark for `shownMessage`. */
export function messageMark(page) {
  return page.evaluate(() => window.__plovex.messageCount());
}

/**
 * The first message shown after `mark` whose text matches `pattern` (a string matches whole), as
 * { text, level }, waited for. It is read from the page's record of every message shown, not from
 * the message showing now: a message clears itself 4 s after it shows, and on a busy machine that
 * can happen before a test looks.
 */
export async function shownMessage(page, pattern, mark) {
  const want = typeof pattern === 'string' ? { text: pattern } : { source: pattern.source, flags: pattern.flags };
  const found = await page.waitForFunction(
    ({ want, mark }) =>
      window.__plovex
        .messagesSince(mark)
        .find((m) =>
          want.text !== undefined ? m.text === want.text : new RegExp(want.source, want.flags).test(m.text),
        ),
    { want, mark },
  );
  return found.jsonValue();
}

/** Runs `action` and waits for the first message shown from its start on that matches `pattern`. */
export async function messageAfter(page, pattern, action) {
  const mark = await messageMark(page);
  await action();
  return shownMessage(page, pattern, mark);
}

/**
 * Launches headless Debian Chromium with the flags this project's tests use. Playwright gives every
 * launch a fresh, empty profile folder of its own.
 */
export async function launchBrowser() {
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
  return withPageWaitLimit(browser);
}

/** Loads a workbench module from its TypeScript source through Vite, as the page would get it. */
export async function loadWorkbenchModule(path) {
  const cache = await privateViteCache();
  const vite = await createServer({
    root,
    cacheDir: cache.dir,
    logLevel: 'warn',
    appType: 'custom',
    server: { middlewareMode: true, hmr: false, ws: false },
    // Only modules for Node are loaded here: no bundling of the page's dependencies.
    optimizeDeps: { noDiscovery: true, include: [] },
    // The font reader is CommonJS; Vite turns it into a module the way the page's build does.
    ssr: { noExternal: ['opentype.js'] },
  });
  try {
    return await vite.ssrLoadModule(path);
  } finally {
    await vite.close();
    await cache.drop();
  }
}

/**
 * The program's browser front end in a fresh Chromium page of the given size, once the page's
 * test hook reaches the service. Page errors are collected in `failures`.
 */
export async function openWorkbench({ env = {}, viewport = { width: 1500, height: 940 } } = {}) {
  const server = await startServer(env);
  const browser = await launchBrowser();
  const page = await browser.newPage({ viewport });
  const failures = [];
  page.on('pageerror', (e) => failures.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
  return {
    server,
    browser,
    page,
    failures,
    close: async () => {
      await browser.close();
      server.stop();
    },
  };
}
