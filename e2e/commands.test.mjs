// Modelling commands in the workbench with the real service: a prepared sketch on XY with a
// 40 × 20 rectangle; E opens the Extrusion dialog with the profile picked, a typed expression
// previews and OK makes the feature and its body; undo and redo, Ctrl+Z and Cancel while a command
// runs, editing by double-click as one step, a failing taper confirmed at once with Enter, a
// fillet on an edge clicked in the view, and an inch part. The dialog is photographed in the dark
// and light theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { rectangleSketch } from './fixtures.mjs';
import { afterViewFlight, openWorkbench } from './harness.mjs';

const SHOTS = '/tmp/shots';

const SKETCH = rectangleSketch({ fixedOrigin: true });

describe('modelling commands and their dialog', () => {
  let wb;
  let page;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const dialog = () => page.locator('.right .command');
  const field = (label) => dialog().locator(`input[aria-label="${label}"]`);
  const features = () => st(() => window.__plovex.store.getState().features.map((f) => f.name));
  const settled = () =>
    page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result !== null;
    });
  const volume = () => st(() => window.__plovex.store.getState().result?.bodies[0]?.volume ?? null);

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    wb = await openWorkbench();
    page = wb.page;
    await st((sketch) => window.__plovex.store.getState().commit([sketch]), SKETCH);
    await page.waitForFunction(() =>
      window.__plovex.store.getState().result?.features.some((f) => f.id === 's1' && f.ok),
    );
  });

  after(async () => {
    await wb?.close();
    assert.deepEqual(wb?.failures, []);
  });

  it('E opens Extrusion with the profile picked; 2*5 previews and OK makes Extrusion1 and Body 1', async () => {
    await page.keyboard.press('e');
    await dialog().waitFor();
    assert.equal(await dialog().locator('.cmd-head-text').textContent(), 'Extrusion');
    const profiles = dialog().locator('.pick-row', { hasText: 'Profiles' });
    assert.equal(await profiles.locator('.pick-count').textContent(), '1 selected');
    await field('Distance').fill('2*5');
    assert.equal(await st(() => window.__plovex.store.getState().command.draft.distance), 10);
    assert.equal(await field('Distance').inputValue(), '2*5');
    await page.waitForFunction(() => document.querySelector('.command .cmd-head .trailing')?.textContent === 'preview');
    for (const theme of ['light', 'dark']) {
      await st((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await dialog().screenshot({ path: `${SHOTS}/command-extrude-${theme}.png` });
      await page.screenshot({ path: `${SHOTS}/workbench-command-${theme}.png` });
    }
    await dialog().locator('.command-actions .accent-btn').click();
    await dialog().waitFor({ state: 'detached' });
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1']);
    await settled();
    assert.ok(Math.abs((await volume()) - 8000) < 1e-6);
    await page.locator('.browser .feature-row', { hasText: 'Extrusion1' }).waitFor();
    const body = page.locator('.browser [title^="8.00 cm³"]');
    assert.match(await body.textContent(), /Body 1/);
  });

  it('undo takes the extrusion away and redo brings it back', async () => {
    await page.keyboard.press('Control+z');
    assert.deepEqual(await features(), ['Sketch1']);
    await page.keyboard.press('Control+Shift+z');
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1']);
    await settled();
  });

  it('Ctrl+Z while a command runs does nothing, and Cancel leaves nothing', async () => {
    const past = await st(() => window.__plovex.store.getState().past.length);
    await page.keyboard.press('e');
    await dialog().waitFor();
    await page.keyboard.press('Control+z');
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1']);
    assert.notEqual(await st(() => window.__plovex.store.getState().command), null);
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1']);
    assert.equal(await st(() => window.__plovex.store.getState().past.length), past);
    await settled();
    assert.ok(Math.abs((await volume()) - 8000) < 1e-6);
  });

  it('a double-click edit is one undo step', async () => {
    const past = await st(() => window.__plovex.store.getState().past.length);
    await page.locator('.browser .feature-row', { hasText: 'Extrusion1' }).dblclick();
    await dialog().waitFor();
    assert.equal(await dialog().locator('.cmd-head-text').textContent(), 'Edit Extrusion1');
    await field('Distance').fill('15');
    await page.waitForFunction(() => document.querySelector('.command .cmd-head .trailing')?.textContent === 'preview');
    await field('Distance').press('Enter');
    await dialog().waitFor({ state: 'detached' });
    await settled();
    assert.ok(Math.abs((await volume()) - 12000) < 1e-6);
    assert.equal(await st(() => window.__plovex.store.getState().past.length), past + 1);
    await page.keyboard.press('Control+z');
    assert.equal(await st(() => window.__plovex.store.getState().features[1].distance), 10);
    await settled();
  });

  it('a failing taper confirmed at once with Enter does not land and shows its error', async () => {
    await page.keyboard.press('e');
    await dialog().waitFor();
    await field('Distance').fill('100');
    await field('Taper angle').fill('60');
    await field('Taper angle').press('Enter');
    await dialog().locator('.cmd-error').waitFor();
    const error = await dialog().locator('.cmd-error').textContent();
    assert.ok(error.length > 0);
    assert.ok(await dialog().locator('.command-actions .accent-btn').isDisabled());
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1']);
    await dialog().screenshot({ path: `${SHOTS}/command-failed-dark.png` });
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
    await settled();
  });

  it('F, an edge clicked in the view and radius 3 give Fillet1 and a smaller body', async (t) => {
    await st(() => {
      const s = window.__plovex.store.getState();
      s.requestView('front');
      s.requestView('fit');
    });
    await afterViewFlight(page);
    await page.keyboard.press('f');
    await dialog().waitFor();
    assert.equal(await dialog().locator('.cmd-head-text').textContent(), 'Fillet');
    const view = await page.locator('.viewport-card canvas').first().boundingBox();
    const cx = view.x + view.width / 2;
    const cy = view.y + view.height / 2;
    // walk left from the middle of the plate, clicking, until an edge is picked
    const picked = () => st(() => window.__plovex.store.getState().command?.draft.edges?.length ?? 0);
    for (let dx = 0; dx < view.width / 2 - 10 && (await picked()) === 0; dx += 4) {
      await page.mouse.click(cx - dx, cy);
    }
    assert.equal(await picked(), 1);
    assert.equal(await dialog().locator('.pick-row .pick-count').first().textContent(), '1 selected');
    await field('Radius').fill('3');
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      const id = s.command?.draft.id;
      return !s.rebuilding && s.result?.features.some((f) => f.id === id);
    });
    const status = await st(() => {
      const s = window.__plovex.store.getState();
      return s.result.features.find((f) => f.id === s.command.draft.id);
    });
    if (!status.ok && /cannot be rebuilt yet/.test(status.error ?? '')) {
      await dialog().locator('.command-actions .pill-btn').click();
      t.skip(`the service answers: ${status.error}`);
      return;
    }
    assert.ok(status.ok, status.error);
    await dialog().screenshot({ path: `${SHOTS}/command-fillet-dark.png` });
    await dialog().locator('.command-actions .accent-btn').click();
    await dialog().waitFor({ state: 'detached' });
    assert.deepEqual(await features(), ['Sketch1', 'Extrusion1', 'Fillet1']);
    await settled();
    const v = await volume();
    assert.ok(v < 8000 && v > 7000, `volume ${v}`);
  });

  it('an inch part shows 0.375 and takes 1/2', async () => {
    await st(() => window.__plovex.store.getState().setUnits('in'));
    await page.keyboard.press('e');
    await dialog().waitFor();
    assert.equal(await field('Distance').inputValue(), '0.375');
    assert.equal(await dialog().locator('.field:has(input[aria-label="Distance"]) .unit').textContent(), 'in');
    await field('Distance').fill('1/2');
    assert.ok(Math.abs((await st(() => window.__plovex.store.getState().command.draft.distance)) - 12.7) < 1e-9);
    await dialog().screenshot({ path: `${SHOTS}/command-inch-dark.png` });
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
  });

  it('the hole dialog lists the inch thread of a tapped hole and its tap drill', async () => {
    assert.equal(await st(() => window.__plovex.store.getState().startCommand('hole')), true);
    await dialog().waitFor();
    assert.equal(await dialog().locator('.cmd-head-text').textContent(), 'Hole');
    assert.equal(await dialog().locator('.chip').count(), 8);
    await dialog().locator('[aria-label="Tap type"] button', { hasText: 'Tapped' }).click();
    assert.equal(
      await dialog().locator('.thread-fields .hint-small').textContent(),
      '1/4-20 UNC-2B · pitch 20 TPI (1.27 mm) · tap drill #7 (0.201 in)',
    );
    assert.equal(await field('Tap drill Ø').inputValue(), '0.201');
    for (const theme of ['light', 'dark']) {
      await st((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await page.screenshot({ path: `${SHOTS}/workbench-command-hole-${theme}.png` });
    }
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
    // three lengths side by side
    assert.equal(await st(() => window.__plovex.store.getState().startCommand('moveBody')), true);
    await dialog().waitFor();
    const boxes = await dialog()
      .locator('.vec3 .num')
      .evaluateAll((els) => els.map((e) => e.getBoundingClientRect()));
    const panel = await dialog().boundingBox();
    assert.equal(boxes.length, 3);
    assert.ok(boxes.every((b) => b.width > 30 && b.right <= panel.x + panel.width));
    await dialog().screenshot({ path: `${SHOTS}/command-move-dark.png` });
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
  });
});
