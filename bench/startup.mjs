// Start-up, best of 10 fresh programs each:
// - browser front end: app ready (the program's own start-up log, from its start to the page's
//   app_ready, the splash's least time of 1.2 s from the boot's start included) and page load to
//   usable (from the page being asked for to the boot's "Ready", the kernel warmed and the view
//   prepared). Goals: 1.5 s and 1.0 s.
// - desktop: app ready of the same boot in the desktop window, on an Xvfb display of its own
//   (skipped without Xvfb). Goal: 1.5 s.
// Each figure comes with the median time of every logged step, to show where the time goes.
// PLOVEX_STARTUP_TWIN=<build folder> measures that folder's program too, round by round in turn
// with this one, and prints the ratios (this program's best over the twin's).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchBrowser, startServer } from '../e2e/harness.mjs';

const ROUNDS = 10;
const APP_READY_GOAL_S = 1.5;
const USABLE_GOAL_S = 1.0;
const HANG_LIMIT_MS = 120_000;

const root = resolve(import.meta.dirname, '..');
const own = resolve(process.env.PLOVEX_BUILD_DIR ?? join(root, 'build'));
const twin = process.env.PLOVEX_STARTUP_TWIN ? resolve(process.env.PLOVEX_STARTUP_TWIN) : null;
const programs = twin ? [own, twin] : [own];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const best = (xs) => Math.min(...xs);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Every "[startup N.NNs] step" line of a log: step text → seconds. */
function loggedSteps(log) {
  return new Map([...log.matchAll(/^\[startup (\d+\.\d\d)s\] (.*)$/gm)].map((m) => [m[2], Number(m[1])]));
}

/** Waits until `log()` holds the app ready line; answers its steps. */
async function untilAppReady(log, what) {
  const deadline = Date.now() + HANG_LIMIT_MS;
  while (!/^\[startup \d+\.\d\ds\] app ready$/m.test(log())) {
    if (Date.now() > deadline) throw new Error(`${what}: no app ready within ${HANG_LIMIT_MS / 1000} s: ${log()}`);
    await sleep(5);
  }
  return loggedSteps(log());
}

/** One start of the browser front end: its logged steps and page load to usable in seconds. */
async function browserRound(browser, dir) {
  // the harness starts the program that PLOVEX_BUILD_DIR names when it is called
  process.env.PLOVEX_BUILD_DIR = dir;
  const server = await startServer();
  try {
    const page = await browser.newPage();
    let readyAt = null;
    page.on('request', (r) => {
      if (!new URL(r.url()).pathname.endsWith('/ipc/splash_status')) return;
      if (r.postDataJSON()?.text === 'Ready') readyAt ??= performance.now();
    });
    const start = performance.now();
    await page.goto(server.url);
    const steps = await untilAppReady(server.stderr, 'browser front end');
    if (readyAt === null) throw new Error('app ready without "Ready"');
    await page.close();
    return { steps, usable: (readyAt - start) / 1000 };
  } finally {
    server.stop();
  }
}

/** An Xvfb display of its own: its name and a function that ends it; null without Xvfb. */
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1920x1080x24'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((resolveNumber) => {
    let out = '';
    xvfb.on('error', () => resolveNumber(null));
    xvfb.on('exit', () => resolveNumber(null));
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolveNumber(out.trim());
    });
  });
  if (number === null) return null;
  return { display: `:${number}`, stop: () => xvfb.kill('SIGTERM') };
}

/**
 * One start of the desktop program on `display` with the data folders under `home` (kept from start
 * to start, as a user's are): its logged steps.
 */
async function desktopRound(display, home, dir) {
  let err = '';
  const child = spawn(join(dir, 'plovex'), [], {
    env: {
      ...process.env,
      DISPLAY: display,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
      NO_AT_BRIDGE: '1',
      GTK_A11Y: 'none',
      // the quiet update check asks a closed port on loopback
      PLOVEX_UPDATE_URL: 'http://127.0.0.1:9/latest.json',
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderr.on('data', (d) => (err += d));
  const exited = new Promise((r) => child.on('exit', r));
  try {
    return await untilAppReady(() => err, 'desktop');
  } finally {
    child.kill('SIGTERM');
    await exited;
  }
}

/** A pause between two starts, so that work a page leaves for after its start does not fall into the next start. */
const SETTLE_MS = 3000;

/** Runs `round(dir)` ROUNDS times for each program, the programs in turn within each round. */
async function alternate(round) {
  const results = new Map(programs.map((dir) => [dir, []]));
  for (let i = 0; i < ROUNDS; i++) {
    for (const dir of programs) {
      results.get(dir).push(await round(dir));
      await sleep(SETTLE_MS);
    }
  }
  return results;
}

/** "step a.aa, step b.bb …": the median second of every logged step. */
function stepMedians(rounds) {
  return [...rounds[0].keys()]
    .map((step) => `${step} ${median(rounds.map((r) => r.get(step) ?? NaN)).toFixed(2)}`)
    .join(', ');
}

function report(label, goal, figures) {
  const line = (dir, xs) =>
    `${label}${twin ? ` [${dir === own ? 'this' : 'twin'}]` : ''}: best ${best(xs).toFixed(2)} s ` +
    `(median ${median(xs).toFixed(2)} s), goal ${goal} s`;
  for (const [dir, xs] of figures) console.log(line(dir, xs));
  if (twin) console.log(`${label}: this / twin, best ${(best(figures.get(own)) / best(figures.get(twin))).toFixed(2)}`);
}

const load = () =>
  loadavg()
    .map((x) => x.toFixed(1))
    .join(' ');
console.log(`load average before: ${load()}`);

const browser = await launchBrowser();
let browserRounds;
try {
  browserRounds = await alternate((dir) => browserRound(browser, dir));
} finally {
  await browser.close();
}
const pick = (rounds, f) => new Map([...rounds].map(([dir, rs]) => [dir, rs.map(f)]));
report(
  'app ready (browser front end)',
  APP_READY_GOAL_S,
  pick(browserRounds, (r) => r.steps.get('app ready')),
);
report(
  'page load to usable',
  USABLE_GOAL_S,
  pick(browserRounds, (r) => r.usable),
);
for (const [dir, rs] of browserRounds) {
  console.log(
    `  steps${twin ? ` [${dir === own ? 'this' : 'twin'}]` : ''}, median s: ${stepMedians(rs.map((r) => r.steps))}`,
  );
}

const screen = await startDisplay();
const home = mkdtempSync(join(tmpdir(), 'plovex-startup-'));
if (!screen) {
  console.log('app ready (desktop): skipped, no Xvfb (Debian package xvfb)');
} else {
  try {
    const desktopRounds = await alternate((dir) => desktopRound(screen.display, home, dir));
    report(
      'app ready (desktop, Xvfb)',
      APP_READY_GOAL_S,
      pick(desktopRounds, (steps) => steps.get('app ready')),
    );
    for (const [dir, rs] of desktopRounds) {
      console.log(`  steps${twin ? ` [${dir === own ? 'this' : 'twin'}]` : ''}, median s: ${stepMedians(rs)}`);
    }
  } finally {
    screen.stop();
    // the web view's helper processes may still write their caches for a moment after the end
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}
console.log(`load average after: ${load()}`);
