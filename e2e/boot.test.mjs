// The workbench's boot against the real service: the warm-up rebuilds through the page's rebuild
// client without a warning, and the boot ends with app_ready in the program's start-up log.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startServer } from './harness.mjs';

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

  it('warms the kernel and reports every step', async () => {
    const page = await browser.newPage();
    const warnings = [];
    page.on('console', (m) => {
      if (m.type() === 'warning' || m.type() === 'error') warnings.push(m.text());
    });
    page.on('pageerror', (e) => warnings.push(e.message));
    await page.goto(server.url);
    const deadline = Date.now() + 30000;
    while (!/\] app ready$/m.test(server.stderr()) && Date.now() < deadline) {
      await new Promise((r) => setTimeout(r, 100));
    }
    const steps = [...server.stderr().matchAll(/^\[startup \d+\.\d\ds\] (.*)$/gm)].map((m) => m[1]);
    assert.deepEqual(steps, [
      'Interface loaded',
      'Starting the OpenCASCADE kernel…',
      'Preparing the viewport…',
      'Ready',
      'app ready',
    ]);
    assert.deepEqual(warnings, []);
  });

  it('rebuilds the warm-up plate into one body with its mesh', async () => {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    // The warm-up's plate, rebuilt through the page's rebuild client.
    const result = await page.evaluate(async () => {
      const features = [
          {
            id: 's', type: 'sketch', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
            geom: [], regions: [{ loops: [[
              { k: 'line', a: [0, 0], b: [20, 0] }, { k: 'line', a: [20, 0], b: [20, 20] },
              { k: 'line', a: [20, 20], b: [0, 20] }, { k: 'line', a: [0, 20], b: [0, 0] }],
              [{ k: 'circle', c: [10, 10], r: 4 }]] }],
          },
          { id: 'e', type: 'extrude', sketch: 's', regions: [0], distance: 10, distance2: 0,
            direction: 'one', through: false, reverse: false, operation: 'new' },
      ];
      const r = await window.__plovex.rebuild(features);
      return {
        statuses: r.features.map((f) => [f.id, f.ok]),
        bodies: r.bodies.map((b) => ({ key: b.key, volume: b.volume })),
        meshes: r.meshes.map((m) => ({ faces: m.faces.length, edges: m.edges.length })),
      };
    });
    assert.deepEqual(result.statuses, [['s', true], ['e', true]]);
    assert.equal(result.bodies.length, 1);
    assert.equal(result.bodies[0].key, 'e');
    // 20 x 20 x 10 plate less the R4 hole
    const expected = 4000 - Math.PI * 160;
    assert.ok(Math.abs(result.bodies[0].volume - expected) < 1e-3, `volume ${result.bodies[0].volume}`);
    assert.equal(result.meshes.length, 1);
    // four sides, top, bottom and the bore (one or two faces, by how the cylinder is split)
    assert.ok(result.meshes[0].faces >= 7 && result.meshes[0].edges >= 12, JSON.stringify(result.meshes));
  });
});
