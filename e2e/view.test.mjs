// The 3D view's widgets and pointer in Chromium through the browser front end, on a plate opened
// from a file: the navigation bar with its modes, pill and Escape, Zoom In and Out, the display
// menu (styles with their keys, visibility, backgrounds, camera), the model marking menu (its
// entries on the part, placement inside wide and narrow views), the mode banner and hint line.
// Pictures go to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, loadWorkbenchModule, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('the 3D view widgets', () => {
  let dir;
  let server;
  let browser;
  let page;
  let decoder;
  const failures = [];

  const state = (fn, arg) => page.evaluate(fn, arg);
  const store = (fn) => page.evaluate(`(${fn})(window.__plovex.store.getState())`);
  const host = () => page.locator('.viewport-host');
  const frames = () =>
    page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)))),
    );
  /** The view's picture, with its widgets hidden, as base64 PNG. */
  const canvasShot = async () => {
    await frames();
    const widgets = (shown) =>
      page.evaluate((v) => {
        for (const e of document.querySelectorAll('.viewport > :not(.viewport-host)')) e.style.visibility = v;
      }, shown);
    await widgets('hidden');
    const png = (await page.locator('.viewport-canvas').screenshot()).toString('base64');
    await widgets('');
    return png;
  };
  /** The number of pixels that differ between two screenshots of the same size. */
  const changedPixels = (a, b) =>
    decoder.evaluate(
      async ([x, y]) => {
        const load = async (b64) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const c = new OffscreenCanvas(bmp.width, bmp.height);
          const g = c.getContext('2d');
          g.drawImage(bmp, 0, 0);
          return g.getImageData(0, 0, bmp.width, bmp.height).data;
        };
        const [p, q] = [await load(x), await load(y)];
        let n = 0;
        for (let i = 0; i < p.length; i += 4) {
          if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) n++;
        }
        return n;
      },
      [a, b],
    );
  /** The host's box in page pixels. */
  const hostBox = () => host().boundingBox();
  const click = async (label) => page.click(`.vp-navbar button[aria-label="${label}"]`);

  before(async () => {
    const warm = await loadWorkbenchModule('/src/boot/warmUp.ts');
    const sketch = warm.warmSketch();
    const features = [sketch, { ...warm.warmExtrude(warm.plateRegion(sketch)), name: 'Extrusion1' }];
    dir = mkdtempSync(join(tmpdir(), 'plovex-view-'));
    const plate = join(dir, 'Plate.plovex');
    writeFileSync(plate, JSON.stringify({ format: 'plovex', version: 1, name: 'Plate', units: 'mm', features }));
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [plate] }) });
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    decoder = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
    await page.click('.file-btn');
    await page.click('.file-menu .menu-item:has(.menu-text:text-is("Open…"))');
    await page.waitForFunction(
      () => {
        const s = window.__plovex.store.getState();
        return !s.rebuilding && s.meshes.length === 1;
      },
      null,
      { timeout: 30000 },
    );
    await frames();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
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
    await page.waitForTimeout(400);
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

    await menu.locator('.vp-menu-row:has-text("Paper White")').click();
    assert.equal(await store((s) => s.view.background), 'paper');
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

  it('opens the model marking menu on a right click, with the part under the cursor, kept inside the view', async () => {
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
    // near the corner the menu is pushed inside the view
    await page.mouse.click(box.x + 15, box.y + 15, { button: 'right' });
    const place = await page.$eval('.mm-anchor', (e) => [parseFloat(e.style.left), parseFloat(e.style.top)]);
    assert.deepEqual(place, [290, 110]);
    await anchor.locator('.mm-more').click();
    await anchor.locator('.mm-row:text-is("Show all bodies (1 hidden)")').click();
    assert.deepEqual(await store((s) => s.hiddenBodies), []);
  });

  it('centres the marking menu across a view narrower than 580 px', async () => {
    await page.setViewportSize({ width: 900, height: 940 });
    await frames();
    const box = await hostBox();
    assert.ok(box.width < 580, `view ${box.width} px wide`);
    await page.mouse.click(box.x + 10, box.y + 300, { button: 'right' });
    const x = await page.$eval('.mm-anchor', (e) => parseFloat(e.style.left));
    assert.equal(x, box.width / 2);
    await page.keyboard.press('Escape');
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
    await state(() => window.__plovex.store.setState({ pickingSketchPlane: false, navMode: null }));
    await state(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    assert.deepEqual(failures, []);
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
    await page.waitForTimeout(400);
    const after = await canvasShot();
    assert.ok((await changedPixels(before, after)) > 2000, 'the view turned to the face');
    assert.notEqual(await store((s) => s.message?.level), 'error');
    await page.keyboard.press('F6');
    await state(() => window.__plovex.store.getState().clearSelection());
    await page.waitForTimeout(400);
    const home = await canvasShot();
    await click('Look At');
    await page.waitForFunction(() => window.__plovex.store.getState().message?.level === 'error');
    assert.equal(await store((s) => s.message.text), 'Select a planar face first, then Look At');
    await page.waitForTimeout(400);
    assert.ok((await changedPixels(home, await canvasShot())) < 300, 'the view stayed');
  });

  it('turns the view from the view cube', async () => {
    const start = await canvasShot();
    const box = await hostBox();
    // the cube's top face, above its middle, in the home view
    await page.mouse.click(box.x + box.width - 62, box.y + 30);
    await page.waitForTimeout(400);
    const top = await canvasShot();
    assert.ok((await changedPixels(start, top)) > 2000, 'the view turned');
    await page.keyboard.press('F6');
    await page.waitForTimeout(400);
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
    await page.waitForTimeout(400);
    assert.ok((await changedPixels(start, await canvasShot())) > 2000, 'the main view turned to the front');
    await state(() => window.__plovex.store.getState().setView({ quad: false }));
    assert.equal(await page.locator('.vp-extra').count(), 0);
    await page.keyboard.press('F6');
    await page.waitForTimeout(400);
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
  });
});
