// Start-up through the browser front end, best of 10 fresh programs: app ready (the program's own
// start-up log, from its start to the page's app_ready, the splash's least time of 1.2 s included)
// and page load to usable (from the page being asked for to the boot's "Ready", the kernel warmed
// and the viewport prepared). Goals: 1.5 s and 1.0 s. The desktop's window runs the same boot and
// writes the same log line; it needs a display, so the figure here is the browser front end's.
import { launchBrowser, startServer } from '../e2e/harness.mjs';

const ROUNDS = 10;
const APP_READY_GOAL_S = 1.5;
const USABLE_GOAL_S = 1.0;

const browser = await launchBrowser();
const appReady = [];
const usable = [];
try {
  for (let round = 0; round < ROUNDS; round++) {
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
      const deadline = Date.now() + 60_000;
      let logged = null;
      while (!(logged = /^\[startup (\d+\.\d\d)s\] app ready$/m.exec(server.stderr())) && Date.now() < deadline) {
        await new Promise((r) => setTimeout(r, 10));
      }
      if (!logged || readyAt === null) throw new Error(`no app ready within a minute: ${server.stderr()}`);
      appReady.push(Number(logged[1]));
      usable.push((readyAt - start) / 1000);
      await page.close();
    } finally {
      server.stop();
    }
  }
} finally {
  await browser.close();
}
const best = (xs) => Math.min(...xs);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(
  `app ready: best ${best(appReady).toFixed(2)} s (median ${median(appReady).toFixed(2)} s), goal ${APP_READY_GOAL_S} s`,
);
console.log(
  `page load to usable: best ${best(usable).toFixed(2)} s (median ${median(usable).toFixed(2)} s), goal ${USABLE_GOAL_S} s`,
);
