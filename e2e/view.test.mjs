// The 3D view's widgets in Chromium through the browser front end, on a plate opened from a file:
// the navigation bar with its modes, pill and Escape, Zoom In and Out, the display menu (styles
// with their keys, visibility, backgrounds, camera), the model marking menu (its entries on the
// part, kept inside the window by the least shift, nothing armed under the pointer), the mode
// banner and the hint line. Pictures go to /tmp/shots.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight, loadWorkbenchModule } from './harness.mjs';
import { openPlateView, SHOTS } from './view_kit.mjs';

describe('the 3D view widgets', () => {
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

  it('turns a navigation mode on and off from its button, shows the pill, and Escape turns it off even in a value box', async () => {
    await click('Pan');
    assert.equal(await store((s) => s.navMode), 'pan');
    assert.equal(await page.getAttribute('.vp-navbar button[aria-label="Pan"]', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('.vp-navpill span'), 'Pan  ·  drag to pan · a click still selects');
    assert.equal(await host().evaluate((e) => e.style.cursor), 'move');
    await page.screenshot({ path: `${SHOTS}/view-navpill-dark.png` });
    // pressing the active mode turns it off; another mode replaces it
    await click('Pan');
    assert.equal(await store((s) => s.navMode), null);
    assert.equal(await page.locator('.vp-navpill').count(), 0);
    await click('Free Orbit');
    await click('Zoom');
    assert.equal(await store((s) => s.navMode), 'zoom');
    // Escape from a focused value box
    await page.evaluate(() => {
      const box = document.createElement('input');
      box.id = 'value-box';
      document.body.append(box);
      box.focus();
    });
    await page.keyboard.press('Escape');
    assert.equal(await store((s) => s.navMode), null);
    await page.evaluate(() => document.getElementById('value-box').remove());
    // the pill's own button
    await click('Free Orbit');
    await page.click('.vp-navpill button:has-text("Turn off")');
    assert.equal(await store((s) => s.navMode), null);
  });

  it('zooms in and out by the bar, and a left drag in the pan mode moves the view', async () => {
    const start = await canvasShot();
    await click('Zoom In');
    const zoomed = await canvasShot();
    await click('Zoom Out');
    const back = await canvasShot();
    assert.ok((await changedPixels(start, zoomed)) > 2000, 'Zoom In changed the picture');
    assert.ok((await changedPixels(start, back)) < 200, 'Zoom Out undid Zoom In');

    await click('Pan');
    const box = await hostBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 60, cy + 10, { steps: 6 });
    await page.mouse.move(cx + 120, cy + 20, { steps: 6 });
    await page.mouse.up();
    const panned = await canvasShot();
    assert.ok((await changedPixels(start, panned)) > 2000, 'the pan moved the part');
    await page.keyboard.press('Escape');
    await click('Zoom All');
    await afterViewFlight(page);
    assert.ok((await changedPixels(start, await canvasShot())) < 300, 'Zoom All framed the part again');
  });

  it('offers the styles with their keys, the visibility flags, backgrounds, layout and camera in the display menu', async () => {
    await click('Display');
    const menu = page.locator('.vp-display-menu');
    assert.deepEqual(await menu.locator('.vp-menu-head').allTextContents(), [
      'Visual Style',
      'Object Visibility',
      'Camera',
      'Environment',
      'Layout',
    ]);
    const keys = await menu
      .locator('.vp-menu-row:has(.vp-menu-key)')
      .evaluateAll((rows) =>
        rows.map((r) => [r.querySelector('.vp-menu-text').textContent, r.querySelector('.vp-menu-key').textContent]),
      );
    assert.deepEqual(keys, [
      ['Shaded', 'Ctrl+4'],
      ['Shaded with Hidden Edges', 'Ctrl+5'],
      ['Shaded with Visible Edges Only', 'Ctrl+6'],
      ['Wireframe', 'Ctrl+7'],
      ['Wireframe with Hidden Edges', 'Ctrl+8'],
      ['Wireframe with Visible Edges Only', 'Ctrl+9'],
    ]);
    await page.screenshot({ path: `${SHOTS}/view-display-menu-dark.png` });
    await menu.locator('.vp-menu-row:has-text("Wireframe with Hidden Edges")').click();
    assert.equal(await store((s) => s.view.style), 'wireHidden');
    assert.equal(
      await menu.locator('.vp-menu-row[aria-checked="true"]:has-text("Wireframe with Hidden Edges")').count(),
      1,
    );
    await menu.locator('.vp-menu-row:has(.vp-menu-text:text-is("Perspective"))').click();
    assert.equal(await store((s) => s.view.perspective), true);
    await menu.locator('.vp-menu-row:has-text("Orthographic")').click();
    await menu.locator('.vp-menu-row:has-text("Origin Planes")').click();
    assert.equal(await store((s) => s.showOriginPlanes), true);
    await menu.locator('.vp-menu-row:has-text("Origin Planes")').click();

    await menu.locator('.vp-menu-row:has-text("Whiteout")').click();
    assert.equal(await store((s) => s.view.background), 'whiteout');
    assert.match(
      await page.evaluate(() => document.documentElement.style.getPropertyValue('--viewport-bg')),
      /#ffffff 0%, #eef1f5 100%/,
    );
    await page.screenshot({ path: `${SHOTS}/view-display-menu-paper.png` });
    // custom colours without any set open the options
    await menu.locator('.vp-menu-row:has-text("Custom colours…")').click();
    assert.equal(await store((s) => s.dialog), 'options');
    await state(() => window.__plovex.store.setState({ dialog: null }));
    await page.locator('.vp-display-menu .vp-menu-row:has-text("Theme (default)")').click();
    assert.equal(await page.evaluate(() => document.documentElement.style.getPropertyValue('--viewport-bg')), '');
    await page.locator('.vp-display-menu .vp-menu-row:has-text("Shaded with Visible Edges Only")').click();
    // a press outside closes it
    const box = await hostBox();
    await page.mouse.click(box.x + 40, box.y + box.height - 40);
    assert.equal(await page.locator('.vp-display-menu').count(), 0);
  });

  it('opens the model marking menu on a right click, with the part under the cursor', async () => {
    const box = await hostBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
    const anchor = page.locator('.mm-anchor');
    await anchor.waitFor({ state: 'attached' });
    const slots = await anchor
      .locator('.mm-item[data-slot]')
      .evaluateAll((items) => Object.fromEntries(items.map((i) => [i.dataset.slot, i.textContent])));
    assert.deepEqual(slots, {
      w: 'New Sketch',
      e: 'Extrude',
      ne: 'Hole',
      nw: 'Fillet',
      se: 'Measure',
      sw: 'Hide Body',
    });
    await anchor.locator('.mm-more').click();
    assert.deepEqual(await anchor.locator('.mm-row').allTextContents(), [
      'Move body 1',
      'Hide body 1',
      'Home View (F6)',
      'Zoom All',
      'Show Origin Planes',
      'Undo',
    ]);
    await page.screenshot({ path: `${SHOTS}/view-marking-menu-dark.png` });
    await anchor.locator('.mm-row:text-is("Hide body 1")').click();
    assert.deepEqual(await store((s) => s.hiddenBodies), [0]);
    await page.mouse.click(box.x + 15, box.y + 15, { button: 'right' });
    await anchor.locator('.mm-more').click();
    await anchor.locator('.mm-row:text-is("Show all bodies (1 hidden)")').click();
    assert.deepEqual(await store((s) => s.hiddenBodies), []);
    // "Move body 1" starts the body move on that body
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
    await anchor.locator('.mm-more').click();
    await anchor.locator('.mm-row:text-is("Move body 1")').click();
    assert.deepEqual(await store((s) => [s.command?.kind, s.command?.draft.body]), ['moveBody', 0]);
    assert.equal(await page.textContent('.vp-banner-title'), 'MOVE BODIES');
    await page.keyboard.press('Escape');
    assert.equal(await store((s) => s.command), null);
  });

  it('keeps the marking menu inside the window by the least shift, and a careless click runs nothing', async () => {
    // what the user sees of the open menu: where its centre ended up and its items' boxes, in
    // client pixels, and which item lies under the pointer
    const layout = (x, y) =>
      page.$eval(
        '.mm-anchor',
        (root, [x, y]) => {
          const centre = root.getBoundingClientRect();
          const under = document.elementFromPoint(x, y)?.closest('.mm-item');
          return {
            centre: [centre.left, centre.top],
            items: [...root.querySelectorAll(':scope > .mm-item')].map((b) => b.getBoundingClientRect().toJSON()),
            under: under ? { text: under.textContent, unarmed: under.classList.contains('unarmed') } : null,
            window: [innerWidth, innerHeight],
          };
        },
        [x, y],
      );
    // the frame leaves room round the view for the whole menu: wherever in the view it opens, even
    // at its edges and corners, it opens at the pointer
    const cases = [
      // window, where in the view (from its corner; negative from the far side; below 1 a share)
      [
        [1500, 940],
        [10, 0.5],
      ],
      [
        [1500, 940],
        [15, 15],
      ],
      [
        [1500, 940],
        [-10, -10],
      ],
      [
        [1500, 940],
        [0.5, -6],
      ],
      [
        [1500, 940],
        [-6, 8],
      ],
      [
        [900, 940],
        [8, 0.5],
      ],
      [
        [900, 940],
        [-8, -8],
      ],
      [
        [1500, 560],
        [0.5, -5],
      ],
    ];
    const along = (v, size) => (v < 0 ? size + v : v < 1 ? size * v : v);
    for (const [[width, height], [fx, fy]] of cases) {
      const name = `${width}×${height} at ${fx}, ${fy}`;
      await page.setViewportSize({ width, height });
      await frames();
      const box = await hostBox();
      const x = Math.round(box.x + along(fx, box.width));
      const y = Math.round(box.y + along(fy, box.height));
      await page.mouse.click(x, y, { button: 'right' });
      await page.locator('.mm-anchor').waitFor({ state: 'attached' });
      const seen = await layout(x, y);
      const [w, h] = seen.window;
      const left = Math.min(...seen.items.map((r) => r.left));
      const right = Math.max(...seen.items.map((r) => r.right));
      const top = Math.min(...seen.items.map((r) => r.top));
      const bottom = Math.max(...seen.items.map((r) => r.bottom));
      // every item inside the window, 4 px from its edges
      assert.ok(left >= 4 - 0.5 && right <= w - 4 + 0.5, `${name}: ${left}..${right} across ${w}`);
      assert.ok(top >= 4 - 0.5 && bottom <= h - 4 + 0.5, `${name}: ${top}..${bottom} down ${h}`);
      // not moved at all, as nothing ran over the window's edge
      assert.deepEqual(seen.centre, [x, y], name);
      // an item under the pointer is not armed
      if (seen.under) assert.equal(seen.under.unarmed, true, `${name}: ${seen.under.text} armed under the pointer`);
      await page.screenshot({ path: `${SHOTS}/view-marking-menu-${width}-${fx}-${fy}.png` });
      // a second click without moving runs nothing
      await page.mouse.down();
      await page.mouse.up();
      assert.deepEqual(
        await store((s) => [s.command, s.pickingSketchPlane, s.measure, s.hiddenBodies.length]),
        [null, false, null, 0],
        name,
      );
      if (await page.locator('.mm-anchor').count()) await page.keyboard.press('Escape');
      assert.equal(await page.locator('.mm-anchor').count(), 0, name);
    }
    await page.setViewportSize({ width: 1500, height: 940 });
    await frames();
  });

  it('shows the banner and hint of a command, a measurement and a new sketch plane, and its button ends them', async () => {
    await state(() =>
      window.__plovex.store.setState({
        command: {
          kind: 'fillet',
          draft: { id: 'f9', name: 'Fillet1', type: 'fillet', radius: 1, edges: [] },
          pick: 'edge',
        },
      }),
    );
    assert.equal(await page.textContent('.vp-banner-title'), 'FILLET');
    assert.equal(await page.textContent('.vp-banner-line'), 'OK / Enter creates it  ·  Esc cancels');
    assert.equal(await page.textContent('.vp-banner-btn'), 'Cancel');
    assert.equal(await page.locator('.vp-frame.vp-cmd').count(), 1);
    // the hint line follows the tool card's first step not done
    const card = await loadWorkbenchModule('/src/viewport/toolCard/index.ts');
    const draft = await store((s) => s.command);
    const { steps } = card.commandSteps(draft, { units: 'mm', features: [] });
    assert.equal(await page.textContent('.vp-hint'), steps[card.activeStep(steps, 'edge')].label);
    await page.screenshot({ path: `${SHOTS}/view-banner-command-dark.png` });
    await state(() => window.__plovex.store.setState({ command: null, measure: { pts: [] } }));
    assert.equal(await page.textContent('.vp-banner-title'), 'MEASURE');
    assert.equal(await page.textContent('.vp-hint'), 'Click two points on faces or edges');
    await page.click('.vp-banner-btn:text-is("Done")');
    assert.equal(await store((s) => s.measure), null);
    assert.equal(await page.locator('.vp-banner').count(), 0);
    await state(() => window.__plovex.store.setState({ pickingSketchPlane: true }));
    assert.equal(await page.textContent('.vp-banner-title'), 'NEW 2D SKETCH');
    assert.equal(
      await page.textContent('.vp-hint'),
      'Click an origin plane, work plane or flat face  ·  press on a face and drag = offset plane  ·  Esc cancels',
    );
    await state(() => window.__plovex.store.getState().setOptions({ theme: 'light' }));
    await frames();
    await page.screenshot({ path: `${SHOTS}/view-banner-plane-light.png` });
    await click('Pan');
    await click('Display');
    await page.screenshot({ path: `${SHOTS}/view-display-menu-light.png` });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    const box = await hostBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, { button: 'right' });
    await page.locator('.mm-anchor .mm-more').click();
    await page.screenshot({ path: `${SHOTS}/view-marking-menu-light.png` });
    await page.keyboard.press('Escape');
    await state(() => window.__plovex.store.setState({ pickingSketchPlane: false, navMode: null }));
    await state(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    assert.deepEqual(failures, []);
  });
});
