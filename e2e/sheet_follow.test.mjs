// Flanges that follow their base, with the real service: a channel (a Face on a 100 × 50 sketch
// and a Flange on each long edge, both clicked in the view) whose base sketch then grows to 60
// deep keeps both flanges, the back one on the edge where it went; the channel is photographed.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { rectangleSketch } from './fixtures.mjs';
import { afterViewFlight, openWorkbench } from './harness.mjs';

const SHOTS = '/tmp/shots';
// a flange 100 × 20 and its quarter bend of R 2 in a 2 thick sheet
const FLANGE = 4000 + 300 * Math.PI;

describe('a channel whose base sketch grows', () => {
  let wb;
  let page;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const dialog = () => page.locator('.right .command');
  const button = (label) => page.locator('.rb-body .rb-btn', { has: page.locator(`.rb-label:text-is("${label}")`) });
  const ok = () => dialog().locator('.command-actions .accent-btn');
  const settled = () =>
    page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      const ids = s.features.map((f) => f.id);
      return !s.rebuilding && ids.every((id) => s.result?.features.some((f) => f.id === id));
    });
  const statuses = () =>
    st(() => window.__plovex.store.getState().result.features.map((f) => `${f.id}:${f.ok ? 'ok' : f.error}`));
  const volume = () => st(() => window.__plovex.store.getState().result?.bodies[0]?.volume ?? null);

  // A Flange on the plate edge found by clicking from the middle of the view up (-1) or down (+1).
  async function flangeToward(step) {
    await button('Flange').click();
    await dialog().waitFor();
    const view = await page.locator('.viewport-card canvas').first().boundingBox();
    const cx = view.x + view.width / 2;
    const cy = view.y + view.height / 2;
    const picked = () => st(() => window.__plovex.store.getState().command?.draft.edge ?? null);
    for (let d = 0; d < view.height / 2 - 10 && (await picked()) === null; d += 3) {
      await page.mouse.click(cx, cy + step * d);
    }
    const edge = await picked();
    assert.ok(edge?.d, `an edge was picked with its direction: ${JSON.stringify(edge)}`);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      const id = s.command?.draft.id;
      return !s.rebuilding && s.result?.features.some((f) => f.id === id && f.ok);
    });
    await ok().click();
    await dialog().waitFor({ state: 'detached' });
    await settled();
    return edge;
  }

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    wb = await openWorkbench();
    page = wb.page;
    await st((sketch) => window.__plovex.store.getState().commit([sketch]), rectangleSketch({ w: 100, h: 50 }));
    await settled();
  });

  after(async () => {
    await wb?.close();
    assert.deepEqual(wb?.failures, []);
  });

  it('a Face and a Flange on each long edge make the channel', async () => {
    await button('Convert to Sheet Metal').click();
    await page.locator('.rb-tab.selected', { hasText: 'Sheet Metal' }).waitFor();
    await button('Face').click();
    await dialog().waitFor();
    await ok().click();
    await dialog().waitFor({ state: 'detached' });
    await settled();
    await st(() => {
      const s = window.__plovex.store.getState();
      s.requestView('top');
      s.requestView('fit');
    });
    await afterViewFlight(page);
    const back = await flangeToward(-1);
    const front = await flangeToward(1);
    assert.ok(Math.abs(back.p[1] - 50) < 1 && Math.abs(front.p[1]) < 1, `${back.p} ${front.p}`);
    assert.ok(Math.abs((await volume()) - (10000 + 2 * FLANGE)) < 1e-3, `volume ${await volume()}`);
  });

  it('the base sketch 60 deep keeps both flanges, the back one 10 further back', async () => {
    await st(
      (sketch) => {
        const s = window.__plovex.store.getState();
        s.commit(s.features.map((f) => (f.id === sketch.id ? { ...f, ...sketch, name: f.name } : f)));
      },
      rectangleSketch({ w: 100, h: 60 }),
    );
    await settled();
    const all = await statuses();
    assert.ok(
      all.every((s) => s.endsWith(':ok')),
      all.join(', '),
    );
    assert.ok(Math.abs((await volume()) - (12000 + 2 * FLANGE)) < 1e-3, `volume ${await volume()}`);
    const box = await st(() => window.__plovex.store.getState().result.bodies[0].bbox);
    // the back flange stands beyond y = 60: its bend's outer radius R + t = 4
    assert.ok(Math.abs(box[4] - 64) < 1e-3 && Math.abs(box[1] + 4) < 1e-3, `box ${box}`);
    await st(() => {
      const s = window.__plovex.store.getState();
      s.requestView('iso');
      s.requestView('fit');
    });
    await afterViewFlight(page);
    await page.screenshot({ path: `${SHOTS}/sheet-channel-grown.png` });
  });
});
