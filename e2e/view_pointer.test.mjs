// The 3D view's pointer in Chromium through the browser front end, on a plate opened from a file:
// the hovered face named in the hint line, clicks that select (with 30 px of jitter, in the pan
// mode, with Ctrl), Look At and its error, the view cube, the extra fixed views, and plane drags
// for a work plane and a new sketch. Pictures go to /tmp/shots.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight } from './harness.mjs';
import { openPlateView, SHOTS } from './view_kit.mjs';

describe('the 3D view pointer', () => {
  let v;
  let page;
  let failures;
  let state;
  let store;
  let host;
  let frames;
  let canvasShot;
  let changedPixels;
  let hostBox;
  let click;

  before(async () => {
    v = await openPlateView();
    ({ page, failures, state, store, host, frames, canvasShot, changedPixels, hostBox, click } = v);
  });

  after(async () => {
    await v?.close();
  });

  it('names the hovered face, selects it with a click that jitters 30 px, removes it with Ctrl, and clears on empty space', async () => {
    const box = await hostBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    await page.mouse.move(cx - 5, cy);
    await page.mouse.move(cx, cy);
    await page.waitForFunction(() => document.querySelector('.vp-hint')?.textContent === 'Face (plane)');
    assert.equal(await host().evaluate((e) => e.style.cursor), 'pointer');
    await page.mouse.down();
    await page.mouse.move(cx + 18, cy + 24, { steps: 4 });
    await page.mouse.up();
    const picked = await store((s) => s.selection.map((x) => [x.kind, x.body, x.label]));
    assert.deepEqual(picked, [['face', 0, 'plane']]);
    await page.keyboard.down('Control');
    await page.mouse.click(cx, cy);
    await page.keyboard.up('Control');
    assert.deepEqual(await store((s) => s.selection), []);
    await page.mouse.click(cx, cy);
    assert.equal(await store((s) => s.selection.length), 1);
    // a press dragged further than 40 px is no click
    await page.mouse.move(box.x + 30, box.y + box.height - 30);
    await page.mouse.down();
    await page.mouse.move(box.x + 30, box.y + box.height - 90, { steps: 4 });
    await page.mouse.up();
    assert.equal(await store((s) => s.selection.length), 1);
    await page.mouse.click(box.x + 30, box.y + box.height - 30);
    assert.deepEqual(await store((s) => s.selection), []);
  });

  it('still selects with a short click while the pan mode is on', async () => {
    const box = await hostBox();
    await click('Pan');
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 3, box.y + box.height / 2 + 1);
    await page.mouse.up();
    assert.deepEqual(await store((s) => s.selection.map((x) => x.kind)), ['face']);
    await page.keyboard.press('Escape');
    assert.equal(await store((s) => s.navMode), null);
  });

  it('looks at the selected planar face, and says so when none is selected', async () => {
    const box = await hostBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    assert.deepEqual(await store((s) => s.selection.map((x) => x.label)), ['plane']);
    const before = await canvasShot();
    await click('Look At');
    await afterViewFlight(page);
    const after = await canvasShot();
    assert.ok((await changedPixels(before, after)) > 2000, 'the view turned to the face');
    assert.notEqual(await store((s) => s.message?.level), 'error');
    await page.keyboard.press('F6');
    await state(() => window.__plovex.store.getState().clearSelection());
    await afterViewFlight(page);
    const home = await canvasShot();
    await click('Look At');
    await page.waitForFunction(() => window.__plovex.store.getState().message?.level === 'error');
    assert.equal(await store((s) => s.message.text), 'Select a planar face first, then Look At');
    await afterViewFlight(page);
    assert.ok((await changedPixels(home, await canvasShot())) < 300, 'the view stayed');
  });

  it('turns the view from the view cube', async () => {
    const start = await canvasShot();
    const box = await hostBox();
    // the cube's top face, above its middle, in the home view
    await page.mouse.click(box.x + box.width - 62, box.y + 30);
    await afterViewFlight(page);
    const top = await canvasShot();
    assert.ok((await changedPixels(start, top)) > 2000, 'the view turned');
    await page.keyboard.press('F6');
    await afterViewFlight(page);
    const home = await changedPixels(start, await canvasShot());
    assert.ok(home < 300, `home again: ${home} pixels differ`);
  });

  it('draws the extra top, front and right views, and a click on one turns the main view', async () => {
    await click('Display');
    await page.locator('.vp-display-menu .vp-menu-row:has-text("Multiple Views")').click();
    await page.keyboard.press('Escape');
    const labels = await page.locator('.vp-extra .vp-extra-label').allTextContents();
    assert.deepEqual(labels, ['TOP', 'FRONT', 'RIGHT']);
    await frames();
    await frames();
    await page.screenshot({ path: `${SHOTS}/view-extra-views-dark.png` });
    const drawn = await page.$$eval('.vp-extra-canvas', (canvases) => canvases.map((c) => [c.width, c.height]));
    assert.equal(drawn.length, 3);
    assert.ok(
      drawn.every(([w, h]) => w > 100 && h > 80),
      `extra canvases ${JSON.stringify(drawn)}`,
    );
    const extraShots = [];
    for (const label of ['TOP', 'FRONT', 'RIGHT']) {
      extraShots.push((await page.locator(`.vp-extra:has-text("${label}")`).screenshot()).toString('base64'));
    }
    assert.ok((await changedPixels(extraShots[0], extraShots[1])) > 200, 'top and front differ');
    assert.ok((await changedPixels(extraShots[1], extraShots[2])) > 200, 'front and right differ');
    const start = await canvasShot();
    await page.locator('.vp-extra:has-text("FRONT")').click();
    await afterViewFlight(page);
    assert.ok((await changedPixels(start, await canvasShot())) > 2000, 'the main view turned to the front');
    await state(() => window.__plovex.store.getState().setView({ quad: false }));
    assert.equal(await page.locator('.vp-extra').count(), 0);
    await page.keyboard.press('F6');
    await afterViewFlight(page);
  });

  it('drags a work plane out of a face to an offset, and a new sketch plane with the banner showing its offset', async () => {
    const box = await hostBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    assert.equal(await state(() => window.__plovex.store.getState().startCommand('workPlane')), true);
    assert.equal(await store((s) => s.command.pick), 'plane');
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 20, cy - 40, { steps: 5 });
    await page.mouse.move(cx + 40, cy - 80, { steps: 5 });
    assert.match(await page.textContent('.vp-tooltip'), /^Offset -?\d+(\.\d+)? mm$/);
    await page.mouse.up();
    const draft = await store((s) => s.command.draft);
    assert.notEqual(draft.offset, 0);
    assert.equal(Math.round(draft.offset * 2), draft.offset * 2, `offset ${draft.offset} on half millimetres`);
    const n = draft.base.normal;
    for (let k = 0; k < 3; k++) {
      assert.ok(
        Math.abs(draft.plane.origin[k] - (draft.base.origin[k] + n[k] * draft.offset)) < 1e-6,
        'plane at the offset',
      );
    }
    assert.equal(await page.locator('.vp-tooltip').count(), 0);
    await state(() => window.__plovex.store.getState().cancelCommand());

    await state(() => window.__plovex.store.setState({ pickingSketchPlane: true }));
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 20, cy - 40, { steps: 5 });
    assert.equal(await page.textContent('.vp-banner-title'), 'NEW 2D SKETCH');
    assert.match(
      await page.textContent('.vp-banner-line'),
      /^Plane offset -?\d+(\.\d+)? mm {2}· {2}release to start sketching$/,
    );
    assert.equal(await store((s) => s.command?.kind), 'workPlane');
    await page.screenshot({ path: `${SHOTS}/view-plane-drag-dark.png` });
    await page.mouse.up();
    // the preview work plane goes; the sketch starts on the dragged plane
    assert.equal(await store((s) => s.command), null);
    await state(() => window.__plovex.store.getState().cancelCommand());
    assert.deepEqual(failures, []);
  });
});
