// Editing a sketch's dimensions in Chromium against the real service: an 80 × 50 rectangle typed
// with the rectangle tool; a click on the 80's label opens its value box holding 80, and 100
// resizes the rectangle as one undo step; a double click and the marking menu's Edit Dimension
// open it too; dimensioning the same line again opens that dimension instead of adding one; a new
// dimension's box offers what it measures. A screenshot of the open box goes to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { openSketchPage } from './sketch_kit.mjs';

const SHOTS = '/tmp/shots';

describe('sketch dimensions edited from their labels', () => {
  let kit;
  let page;
  let store, sketch, frames, moveTo, clickAt, type, tool;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    kit = await openSketchPage();
    ({ page, store, sketch, frames, moveTo, clickAt, type, tool } = kit);
    await tool('rect');
    await clickAt([0, 0]);
    await moveTo([10, 10]);
    await type('8', '0', 'Tab', '5', '0', 'Enter');
    await tool('select');
  });

  after(async () => {
    await kit?.close();
  });

  /** The rectangle's extent along x, from the sketch's points (the origin left out). */
  const width = async () => {
    const xs = (await sketch()).points.filter((p) => p.id !== 'o').map((p) => p.x);
    return Math.max(...xs) - Math.min(...xs);
  };
  const valueBox = (p) => p.locator('.sk-box.value:visible');
  /** Client centre of the dimension label reading `text`. */
  const labelCentre = async (text) => {
    const box = await page
      .locator('.sk-dim', { hasText: new RegExp(`^${text}$`) })
      .first()
      .boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const steps = () => store(() => window.__plovex.store.getState().skPast.length);
  const dims = () =>
    store(() => window.__plovex.store.getState().sketch.constraints.filter((c) => c.value !== undefined).length);

  it('a click on the label opens its box with 80; 100 resizes the rectangle as one undo step', async () => {
    assert.ok(Math.abs((await width()) - 80) < 1e-6);
    const past = await steps();
    await page.mouse.click(...(await labelCentre('80')));
    await frames();
    const box = valueBox(page);
    await box.waitFor();
    assert.match(await box.innerText(), /^d\d+ = 80$/);
    await page.screenshot({ path: `${SHOTS}/sketch-dim-edit.png` });
    await type('1', '0', '0', 'Enter');
    assert.equal(await box.count(), 0);
    assert.ok(Math.abs((await width()) - 100) < 1e-6, `width ${await width()}`);
    assert.equal(await steps(), past + 1);
    await page.keyboard.press('Control+z');
    await frames();
    assert.ok(Math.abs((await width()) - 80) < 1e-6, `after undo ${await width()}`);
    await page.keyboard.press('Control+Shift+z');
    await frames();
    assert.ok(Math.abs((await width()) - 100) < 1e-6);
  });

  it('a double click on the label, and Edit Dimension in the marking menu, open it too', async () => {
    const at = await labelCentre('100');
    await page.mouse.dblclick(...at);
    await frames();
    assert.match(await valueBox(page).innerText(), /= 100$/);
    await type('Escape');
    assert.equal(await valueBox(page).count(), 0);
    await store(() => window.__plovex.store.getState().setSketchSel([]));
    await page.mouse.click(...at, { button: 'right' });
    await frames();
    const n = page.locator('.mm-item[data-slot="n"]');
    assert.equal((await n.textContent()).trim(), 'Edit Dimension');
    await n.click();
    await frames();
    assert.match(await valueBox(page).innerText(), /= 100$/);
    await type('Escape');
  });

  it('dimensioning the same line again opens its dimension instead of adding one', async () => {
    const count = await dims();
    await tool('dimension');
    await clickAt([50, 0]);
    await clickAt([50, -25]);
    assert.match(await valueBox(page).innerText(), /^d\d+ = 100$/);
    await type('9', '0', 'Enter');
    assert.equal(await dims(), count);
    assert.ok(Math.abs((await width()) - 90) < 1e-6, `width ${await width()}`);
  });

  it("a new dimension's box offers what it measures, and Enter takes it", async () => {
    await tool('line');
    await clickAt([0, 80]);
    await clickAt([30, 80]);
    await type('Escape', 'Escape');
    const s = await sketch();
    const made = s.entities.at(-1);
    const [a, b] = [made.p1, made.p2].map((id) => s.points.find((q) => q.id === id));
    const length = Math.hypot(b.x - a.x, b.y - a.y);
    await tool('dimension');
    await clickAt([15, 80]);
    await clickAt([15, 90]);
    // the clicks land on whole pixels, so the line is 30 to within a pixel
    assert.ok(Math.abs(length - 30) < 0.5, `length ${length}`);
    assert.equal(Number(await valueBox(page).innerText()), Math.round(length * 1000) / 1000);
    await type('Enter');
    const dim = (await sketch()).constraints.find((c) => c.kind === 'distance' && c.refs.join() === made.id);
    assert.ok(Math.abs(dim.value - length) < 1e-3, `${dim.value} for ${length}`);
    assert.deepEqual(
      kit.failures.filter((m) => !/WebAssembly/i.test(m)),
      [],
    );
  });
});
