// The workbench's boot against the real service: the boot reports its steps to the program's
// start-up log and ends with app_ready, without a warning, and the warm-up's own part rebuilds in
// the real kernel as the plate it is meant to be.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { HANG_LIMIT_MS, launchBrowser, loadWorkbenchModule, startServer } from './harness.mjs';

describe('boot in the browser front end', () => {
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

  it('brings every step the boot reports to the start-up log in order, then app ready, without a warning', async () => {
    const page = await browser.newPage();
    const warnings = [];
    page.on('console', (m) => {
      // SwiftShader notes that showing a WebGL canvas through the software compositor reads its pixels back
      const readBack = /GL Driver Message \(OpenGL, Performance, .*\): GPU stall due to ReadPixels/.test(m.text());
      if ((m.type() === 'warning' || m.type() === 'error') && !readBack) warnings.push(m.text());
    });
    page.on('pageerror', (e) => warnings.push(e.message));
    const reported = [];
    page.on('request', (r) => {
      if (new URL(r.url()).pathname.endsWith('/ipc/splash_status')) reported.push(r.postDataJSON());
    });
    await page.goto(server.url);
    const deadline = Date.now() + HANG_LIMIT_MS;
    while (!/\] app ready$/m.test(server.stderr()) && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 100));
    }
    const logged = [...server.stderr().matchAll(/^\[startup \d+\.\d\ds\] (.*)$/gm)].map((m) => m[1]);
    assert.equal(reported.length, 4, JSON.stringify(reported));
    assert.deepEqual(reported.at(-1), { text: 'Ready', pct: 100 });
    assert.deepEqual(logged, [...reported.map((r) => r.text), 'app ready']);
    assert.deepEqual(warnings, []);
  });

  it("rebuilds the warm-up's own part: the plate with its hole, then the fillet aimed at one of its edges", async () => {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    const { warmUpKernel } = await loadWorkbenchModule('/src/boot/warmUp.ts');
    // The warm-up runs here in Node, each of its rebuilds goes through the page's rebuild client.
    const rebuilds = [];
    await warmUpKernel(async (features) => {
      const reply = await page.evaluate(async (sent) => {
        const r = await window.__plovex.rebuild(sent);
        return {
          features: r.features.map(({ id, ok, error }) => ({ id, ok, error })),
          bodies: r.bodies.map(({ volume }) => ({ volume })),
          meshes: r.meshes.map((m) => ({ faces: m.faces.length, edges: m.edges.map((e) => Array.from(e)) })),
        };
      }, features);
      rebuilds.push({ features, reply });
      return reply;
    });

    assert.equal(rebuilds.length, 2, 'the plate, then the plate with its fillet');
    const [plate, filleted] = rebuilds;
    assert.deepEqual(
      plate.reply.features.map((f) => f.ok),
      [true, true],
    );
    assert.equal(plate.reply.bodies.length, 1);
    // A 20 × 20 × 10 plate less its Ø8 hole: the square and the disc alone would give 4000 or 160π.
    const plateVolume = 4000 - Math.PI * 160;
    assert.ok(Math.abs(plate.reply.bodies[0].volume - plateVolume) < 1e-3, `volume ${plate.reply.bodies[0].volume}`);
    assert.ok(plate.reply.meshes[0].faces >= 7, `${plate.reply.meshes[0].faces} faces`);

    const fillet = filleted.features.at(-1);
    assert.deepEqual(filleted.features.slice(0, -1), plate.features);
    assert.equal(fillet.type, 'fillet');
    assert.deepEqual(
      fillet.edges.map((e) => e.body),
      [0],
    );
    const aim = fillet.edges[0].p;
    assert.ok(plateFacesThrough(aim) >= 2, `the fillet aims at (${aim}), which is on no edge of the plate`);
    // The fillet rounds that edge: one body, a little less material than the plate.
    assert.deepEqual(
      filleted.reply.features.map((f) => f.ok),
      [true, true, true],
    );
    assert.equal(filleted.reply.bodies.length, 1);
    const removed = plateVolume - filleted.reply.bodies[0].volume;
    assert.ok(removed > 1e-3 && removed < 0.05 * plateVolume, `the fillet removed ${removed}`);
  });
});

/** How many faces of the warm-up's plate (20 × 20 × 10 mm, a Ø8 hole through its middle) pass through a point. */
function plateFacesThrough([x, y, z]) {
  const near = (a, b) => Math.abs(a - b) < 1e-3;
  const inside = (v, hi) => v > -1e-3 && v < hi + 1e-3;
  if (!inside(x, 20) || !inside(y, 20) || !inside(z, 10)) return 0;
  const planes = [x, x, y, y, z, z].filter((v, i) => near(v, [0, 20, 0, 20, 0, 10][i])).length;
  return planes + (near(Math.hypot(x - 10, y - 10), 4) ? 1 : 0);
}
