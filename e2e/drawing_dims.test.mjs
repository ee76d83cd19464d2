// Dimensions on a drawing as a designer picks them: on the Front view of the 40 × 20 plate with its
// Ø10 hole, a second pick on blank paper inside the view is refused with the step's hint and adds
// nothing, a pick on the next corner then measures 40; a pick on any of the hole's four quadrant
// points (the circle's seam among them) dimensions the hole as Ø10, as a pick elsewhere on it does.
// The sheet is photographed.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { messageMark, shownMessage } from './harness.mjs';
import { openPlate, plateExtrusion, plateSketch, SHOTS } from './plate_kit.mjs';

/** The 40 × 20 plate, 10 mm thick, with a round hole of Ø10 through its middle. */
const FEATURES = [plateSketch({ hole: 5 }), plateExtrusion('e1', 'Extrusion1', 10)];

describe('drawing dimensions', () => {
  let page;
  let failures = [];
  let close;

  /** The sheet's texts, as drawn. */
  const sheetTexts = () => page.$$eval('[data-testid="drawing-sheet"] text', (els) => els.map((e) => e.textContent));
  const hint = () => page.locator('[data-testid="drawing-hint"]').textContent();
  const ribbon = (label) => page.locator('.rb-btn .rb-label', { hasText: new RegExp(`^${label}$`) }).first();
  /** The texts drawn since `before`, each once for every time it was added. */
  async function added(before) {
    const left = [...before];
    return (await sheetTexts()).filter((t) => {
      const i = left.indexOf(t);
      if (i < 0) return true;
      left.splice(i, 1);
      return false;
    });
  }

  /** Clicks the sheet at a point in sheet millimetres. */
  async function clickSheet(x, y) {
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    await page.mouse.click(box.x + (x / 420) * box.width, box.y + (y / 297) * box.height);
  }

  before(async () => {
    ({ page, failures, close } = await openPlate(FEATURES));
    await page.evaluate(() => window.__plovex.store.getState().setEnv('drawing'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor();
    // the Front view at (120, 120), 2:1: the plate's corners at (80, 100) … (160, 140), the hole's
    // centre at (120, 120) with a radius of 10 on the sheet
    await ribbon('Base').click();
    await clickSheet(120, 120);
    await page.waitForFunction(() => {
      const hintText = document.querySelector('[data-testid="drawing-hint"]')?.textContent ?? '';
      return (
        !hintText.includes('Projecting') &&
        document.querySelectorAll('[data-testid="drawing-sheet"] polyline').length > 6
      );
    });
    await page.keyboard.press('Escape');
  });

  after(async () => {
    await close?.();
    assert.deepEqual(failures, []);
  });

  it('refuses a second pick on blank paper with the hint, then measures to the next corner', async () => {
    const before = await sheetTexts();
    await ribbon('Dimension').click();
    await clickSheet(81, 139);
    assert.equal(await hint(), 'Click the second point');
    // between the left edge and the hole: nothing of the view's to snap to
    const mark = await messageMark(page);
    await clickSheet(100, 120);
    const refused = await shownMessage(page, /^No corner/, mark);
    assert.deepEqual(refused, {
      text: 'No corner, line end or circle centre there · Click the second point',
      level: 'error',
    });
    assert.equal(await hint(), 'Click the second point');
    assert.deepEqual(await added(before), []);
    await clickSheet(159, 139);
    assert.equal(await hint(), 'Click to place the dimension line');
    await clickSheet(120, 158);
    await page.waitForFunction(
      (n) => document.querySelectorAll('[data-testid="drawing-sheet"] text').length > n,
      before.length,
    );
    assert.deepEqual(await added(before), ['40']);
    assert.equal(await hint(), 'Click a point (or a circle for Ø)');
  });

  it('dimensions the hole as Ø10 from a pick on any of its quadrant points', async () => {
    const before = await sheetTexts();
    for (const [x, y] of [
      [130, 120],
      [120, 110],
      [110, 120],
      [120, 130],
    ]) {
      await clickSheet(x, y);
      assert.equal(
        await hint(),
        'Click a point (or a circle for Ø)',
        `a pick at (${x}, ${y}) waits for no second point`,
      );
    }
    await page.waitForFunction(
      (n) =>
        [...document.querySelectorAll('[data-testid="drawing-sheet"] text')].filter((t) => t.textContent === 'Ø10')
          .length === n,
      4,
    );
    assert.deepEqual(await added(before), ['Ø10', 'Ø10', 'Ø10', 'Ø10']);
    await page.screenshot({ path: `${SHOTS}/drawing-dims.png` });
    await page.keyboard.press('Escape');
  });
});
