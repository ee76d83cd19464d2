// The browser tree and the timeline in the browser front end, on a part rebuilt by the real
// service: a click selects a feature, the menu renames and suppresses it, dragging the timeline's
// marker rolls the history back in both views, the Delete key removes the selected feature with
// its message (which the failures it causes wait behind) and Ctrl+Z brings it back. Both views are photographed in the dark and light theme.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { XY as plane } from './fixtures.mjs';
import { messageAfter } from './harness.mjs';
import { openPlate, plateExtrusion, plateSketch, SHOTS } from './plate_kit.mjs';

/** A 40 × 20 plate, 10 mm up and 5 mm down, a work plane above it, and a chamfer on no edge. */
const FEATURES = [
  plateSketch(),
  plateExtrusion('e1', 'Extrusion1', 10),
  plateExtrusion('e2', 'Extrusion2', 5, { reverse: true, operation: 'join' }),
  {
    id: 'w1',
    name: 'WorkPlane1',
    type: 'workPlane',
    method: 'offset',
    base: plane,
    offset: 30,
    plane: { ...plane, origin: [0, 0, 30] },
  },
  { id: 'c1', name: 'Chamfer1', type: 'chamfer', edges: [{ body: 0, p: [500, 500, 500], d: [1, 0, 0] }], distance: 1 },
];

describe('browser tree and timeline', () => {
  let page;
  let failures = [];
  let close;

  const state = (pick) => page.evaluate(`(${pick})(window.__plovex.store.getState())`);
  const row = (name) => page.locator('.browser .feature-row', { hasText: name });
  const item = (id) => page.locator(`.timeline .tl-item[data-feature="${id}"]`);
  const rolledBack = () => page.$$eval('.browser .feature-row.is-rolledBack', (rows) => rows.map((r) => r.textContent));
  const menuItem = (label) => page.locator('.ctx-menu .ctx-item', { hasText: label });

  async function shoot(name) {
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await page.locator('.browser').screenshot({ path: `${SHOTS}/browser-${name}-${theme}.png` });
      await page.locator('.timeline').screenshot({ path: `${SHOTS}/timeline-${name}-${theme}.png` });
      await page.screenshot({ path: `${SHOTS}/workbench-${name}-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  }

  before(async () => {
    // the document arrives as a file does, without an undo history; the real service rebuilds it:
    // one body, the chamfer failed
    ({ page, failures, close } = await openPlate(FEATURES));
  });

  after(async () => {
    await close?.();
    assert.deepEqual(failures, []);
  });

  it('shows the rebuilt part in both views, the failed chamfer marked', async () => {
    assert.equal(await page.locator('.browser-count').textContent(), '1 body');
    const statuses = await state((s) => s.result.features.map((f) => [f.id, f.ok]));
    assert.deepEqual(statuses, [
      ['s1', true],
      ['e1', true],
      ['e2', true],
      ['w1', true],
      ['c1', false],
    ]);
    assert.match(await row('Chamfer1').getAttribute('class'), /is-failed/);
    assert.match(await item('c1').getAttribute('class'), /is-failed/);
    assert.doesNotMatch(await row('Extrusion2').getAttribute('class'), /is-failed/);
    const tree = await page.$$eval('.browser-scroll > .tree-row', (rows) => rows.map((r) => r.textContent));
    assert.deepEqual(tree, [
      'Document Settings',
      'Origin',
      'Bodies',
      'Body 1',
      'Sketches',
      'Sketch1',
      'Construction',
      'WorkPlane1',
      'Features',
      'Extrusion1',
      'Extrusion2',
      'Chamfer1',
      'End of Part',
    ]);
    await shoot('part');
  });

  it('selects a feature with a click', async () => {
    await row('Extrusion1').click();
    assert.equal(await state((s) => s.featureSel), 'e1');
    assert.match(await row('Extrusion1').getAttribute('class'), /is-selected/);
    assert.match(await item('e1').getAttribute('class'), /is-selected/);
  });

  it('renames a feature in place from its menu', async () => {
    await row('Extrusion1').click({ button: 'right' });
    await page.screenshot({ path: `${SHOTS}/browser-menu-dark.png` });
    await menuItem('Rename').click();
    const field = page.locator('.browser .rename-field');
    await field.fill('Base plate');
    await page.locator('.browser').screenshot({ path: `${SHOTS}/browser-rename-dark.png` });
    await field.press('Enter');
    assert.equal(await state((s) => s.features[1].name), 'Base plate');
    assert.equal(await row('Base plate').count(), 1);
    assert.equal(await state((s) => s.past.length), 1);
  });

  it('suppresses a feature from its menu, and the part rebuilds without it', async () => {
    await row('Extrusion2').click({ button: 'right' });
    await menuItem('Suppress').click();
    assert.equal(await state((s) => s.features[2].suppressed), true);
    assert.match(await row('Extrusion2').getAttribute('class'), /is-suppressed/);
    assert.match(await item('e2').getAttribute('class'), /is-suppressed/);
  });

  it('rolls the history back by dragging the timeline marker', async () => {
    const handle = page.locator('.timeline .tl-marker');
    const from = await handle.boundingBox();
    const second = await item('e2').boundingBox();
    const extrusion = await item('e1').boundingBox();
    // let go in the gap between the two extrusions
    const gap = (extrusion.x + extrusion.width + second.x) / 2;
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(gap, from.y + from.height / 2, { steps: 8 });
    // while dragging, the timeline already shows the rollback; the marker has not moved yet
    assert.equal(await page.locator('.timeline .tl-item.is-rolledBack').count(), 3);
    assert.equal(await state((s) => s.marker), null);
    await page.mouse.up();
    assert.equal(await state((s) => s.marker), 2);
    await item('c1').click({ button: 'right' });
    assert.deepEqual(await page.locator('.ctx-menu .ctx-item').allTextContents(), [
      'Edit Feature',
      'Roll History Marker Here',
      'Suppress',
      'Delete',
    ]);
    await page.screenshot({ path: `${SHOTS}/timeline-menu-dark.png` });
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.ctx-menu').count(), 0);
    assert.deepEqual(await rolledBack(), ['WorkPlane1', 'Extrusion2', 'Chamfer1']);
    // End of Part stands before the first rolled-back member of "Features"
    const features = await page.$$eval('.browser-scroll > .tree-row', (rows) => rows.map((r) => r.textContent));
    assert.deepEqual(features.slice(-4), ['Base plate', 'End of Part', 'Extrusion2', 'Chamfer1']);
    // a rolled-back chamfer is not shown as failed
    assert.doesNotMatch(await row('Chamfer1').getAttribute('class'), /is-failed/);
    await shoot('rolled-back');
  });

  it('deletes the selected feature with the Delete key, says so, and Ctrl+Z brings it back', async () => {
    await row('WorkPlane1').click();
    await messageAfter(page, 'Deleted WorkPlane1  ·  Ctrl+Z brings it back', () => page.keyboard.press('Delete'));
    assert.deepEqual(await state((s) => s.features.map((f) => f.id)), ['s1', 'e1', 'e2', 'c1']);
    // it stood behind the marker, which stays
    assert.equal(await state((s) => s.marker), 2);
    await page.keyboard.press('Control+z');
    assert.deepEqual(await state((s) => s.features.map((f) => f.id)), ['s1', 'e1', 'e2', 'w1', 'c1']);
    // undo returns the marker to the end of the part
    assert.equal(await state((s) => s.marker), null);
    assert.deepEqual(await rolledBack(), []);
    assert.equal(await row('WorkPlane1').count(), 1);
  });

  it('keeps the Delete message in view over the failures the deletion causes, and tells them after it', async () => {
    // every message the status bar shows from here, in order (null: none)
    await page.evaluate(() => {
      window.shownMessages = [];
      window.__plovex.store.subscribe((s, prev) => {
        if (s.message !== prev.message) window.shownMessages.push(s.message?.text ?? null);
      });
    });
    await row('Sketch1').click();
    await page.keyboard.press('Delete');
    // the extrusions lose their sketch; the failure waits until the message has had its time
    await page.locator('.statusbar .message.error', { hasText: 'Base plate: ' }).waitFor();
    const shown = await page.evaluate(() => window.shownMessages);
    assert.deepEqual(shown.slice(shown.indexOf('Deleted Sketch1  ·  Ctrl+Z brings it back')), [
      'Deleted Sketch1  ·  Ctrl+Z brings it back',
      null,
      'Base plate: sketch not found',
    ]);
    await page.keyboard.press('Control+z');
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result.features.every((f) => f.ok || f.id === 'c1');
    });
    assert.deepEqual(await state((s) => s.features.map((f) => f.id)), ['s1', 'e1', 'e2', 'w1', 'c1']);
  });
});
