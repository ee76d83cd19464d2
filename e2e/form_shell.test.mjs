// A shell of a form body in the browser front end: the form environment's default box, finished,
// shelled open at its top face clicked in the view. The top is a B-spline face, picked with its
// surface normal where it was clicked, and the service finds it again on every rebuild: the shell
// lands, the body loses volume, and no message says that the face was not found again. The
// hollowed box is photographed.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { finishForm } from './form_kit.mjs';
import { afterViewFlight, frames, messageMark, openWorkbench } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('a shell of a form body', () => {
  let session;
  let page;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const dialog = () => page.locator('.right .command');
  const settled = () =>
    page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result !== null && s.result.features.length === s.features.length;
    });

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openWorkbench();
    page = session.page;
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  it('opens the default box at its top face clicked in the view, without losing the pick', async () => {
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'form');
    const card = page.locator('section[aria-label="Box"]');
    await card.waitFor();
    await card.getByRole('button', { name: /^OK/ }).click();
    await page.locator('[data-testid="form-summary"]').waitFor();
    const { result } = await finishForm(page);
    assert.equal(result.features[0].ok, true);
    const solid = result.bodies[0].volume;

    for (const name of ['top', 'fit']) {
      await st((n) => window.__plovex.store.getState().requestView(n), name);
      await afterViewFlight(page);
    }
    const mark = await messageMark(page);
    assert.equal(await st(() => window.__plovex.store.getState().startCommand('shell')), true);
    await dialog().waitFor();
    const view = await page.locator('.viewport-card canvas').first().boundingBox();
    await page.mouse.click(view.x + view.width / 2, view.y + view.height / 2);
    const faces = await st(() => window.__plovex.store.getState().command?.draft.faces ?? []);
    assert.equal(faces.length, 1, 'the top face was not picked');
    // picked on the top (y = 20 at its middle) with the surface's normal there, straight up
    assert.ok(Math.abs(faces[0].p[1] - 20) < 0.5, `picked at ${faces[0].p}`);
    assert.ok(faces[0].d && faces[0].d[1] > 0.99, `stored direction ${faces[0].d}`);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      const id = s.command?.draft.id;
      return !s.rebuilding && s.result?.features.some((f) => f.id === id);
    });
    const preview = await st(() => {
      const s = window.__plovex.store.getState();
      return s.result.features.find((f) => f.id === s.command.draft.id);
    });
    assert.ok(preview.ok, preview.error);
    await dialog().locator('.command-actions .accent-btn').click();
    await dialog().waitFor({ state: 'detached' });
    await settled();

    const after = await st(() => window.__plovex.store.getState().result);
    assert.deepEqual(
      after.features.map((f) => [f.ok, f.error ?? null]),
      [
        [true, null],
        [true, null],
      ],
    );
    assert.ok(after.bodies[0].volume < solid * 0.5, `volume ${after.bodies[0].volume} of ${solid}`);
    const lost = await st((m) => window.__plovex.messagesSince(m).filter((x) => /not found again/.test(x.text)), mark);
    assert.deepEqual(lost, []);

    await st(() => window.__plovex.store.getState().requestView('iso'));
    await afterViewFlight(page);
    await frames(page);
    await page.screenshot({ path: `${SHOTS}/form-shell-top.png` });
  });
});
