// The sketch editor's frame in Chromium against the real service: red marks on the open ends of
// two separate lines, the marking menu of a right click (its items, and Delete run through it),
// a circle's radius dragged with Select, constraint glyphs shown and hidden with Show
// Constraints, a point placed at typed X and Y. Screenshots of a constrained sketch with
// dimensions and glyphs in both themes go to /tmp/s4-*.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { decode } from 'fast-png';
import { afterViewFlight } from './harness.mjs';
import { openSketchPage } from './sketch_kit.mjs';

/** Pixels of the open-end red within `r` pixels of a sketch position. */
async function redPixelsAt(page, px, p, r = 9) {
  const [x, y] = px(p);
  const png = decode(await page.screenshot({ clip: { x: x - r, y: y - r, width: 2 * r, height: 2 * r } }));
  const ch = png.channels;
  let n = 0;
  for (let i = 0; i < png.data.length; i += ch) {
    const [R, G, B] = [png.data[i], png.data[i + 1], png.data[i + 2]];
    if (R > 220 && G > 40 && G < 110 && B > 30 && B < 100) n++;
  }
  return n;
}

describe('the sketch editor frame', () => {
  let kit;
  let page;
  let px, store, sketch, message, frames, moveTo, clickAt, dragFrom, type, tool;

  before(async () => {
    kit = await openSketchPage();
    ({ page, px, store, sketch, message, frames, moveTo, clickAt, dragFrom, type, tool } = kit);
  });

  after(async () => {
    await kit?.close();
  });

  const lineIds = async () => (await sketch()).entities.filter((e) => e.kind === 'line').map((e) => e.id);

  it('Zoom All from the marking menu leaves the view of an empty new sketch as it is', async () => {
    await moveTo([20, 20]);
    const before = await kit.coords();
    await page.mouse.click(...px([20, 20]), { button: 'right' });
    await frames();
    await page.locator('.mm-more').click();
    await page.getByRole('menuitem', { name: 'Zoom All' }).click();
    await afterViewFlight(page);
    await moveTo([20, 20.5]);
    await moveTo([20, 20]);
    assert.deepEqual(await kit.coords(), before);
  });

  it('marks the open ends of two separate lines, and none once only one is left', async () => {
    await tool('line');
    await clickAt([10, 20]);
    await clickAt([40, 20]);
    await type('Escape');
    await clickAt([10, 45]);
    await clickAt([40, 45]);
    await type('Escape', 'Escape');
    assert.equal((await lineIds()).length, 2);
    await moveTo([-30, -30]);
    for (const end of [
      [10, 20],
      [40, 20],
      [10, 45],
      [40, 45],
    ]) {
      assert.ok((await redPixelsAt(page, px, end)) > 20, `open end at ${end}`);
    }
    await page.keyboard.press('Control+z');
    await frames();
    assert.equal((await lineIds()).length, 1);
    assert.equal(await redPixelsAt(page, px, [10, 20]), 0);
    await page.keyboard.press('Control+Shift+z');
    await frames();
    assert.equal((await lineIds()).length, 2);
  });

  it('a right click selects the line under it and offers its menu; Delete runs from it', async () => {
    const [first] = await lineIds();
    await moveTo([25, 20]);
    await page.mouse.click(...px([25, 20]), { button: 'right' });
    await frames();
    const sel = await store(() => window.__plovex.store.getState().sketchSel);
    assert.deepEqual(sel, [first]);
    const radial = await page
      .locator('.mm-item[data-slot]')
      .evaluateAll((els) => Object.fromEntries(els.map((e) => [e.dataset.slot, e.textContent.trim()])));
    assert.deepEqual(radial, {
      n: 'Repeat Line',
      ne: 'Dimension',
      e: 'OK',
      se: 'Finish 2D Sketch',
      sw: 'Move / Copy',
      w: 'Cancel',
      nw: 'Delete',
    });
    await page.locator('.mm-more').click();
    const rows = await page.locator('.mm-list .mm-row').allTextContents();
    assert.deepEqual(
      rows.map((t) => t.replace('✓', '').trim()),
      [
        'Construction',
        'Centerline',
        'Delete Constraints',
        'Fix',
        'Project Geometry',
        'Ortho (F8)',
        'Snap to Grid (F9)',
        'Object Snaps',
        'Look At Sketch',
        'Zoom All',
        'Finish 2D Sketch',
      ],
    );
    await page.locator('.mm-item[data-slot="nw"]').click();
    await frames();
    assert.equal(await page.locator('.mm-anchor').count(), 0);
    assert.ok(!(await lineIds()).includes(first), 'the line is deleted');
  });

  it('a right click on empty space offers Line and Circle; Circle picks the tool', async () => {
    await page.mouse.click(...px([80, -40]), { button: 'right' });
    await frames();
    assert.deepEqual(await store(() => window.__plovex.store.getState().sketchSel), []);
    assert.equal(await page.locator('.mm-item[data-slot="nw"]').textContent(), 'Line');
    await page.locator('.mm-item[data-slot="sw"]').click();
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), 'circle');
  });

  it("drags a circle's radius with Select", async () => {
    await clickAt([70, 10]);
    await clickAt([80, 10]);
    await tool('select');
    const centreOf = async () => {
      const s = await sketch();
      const c = s.entities.find((e) => e.kind === 'circle');
      const p = s.points.find((q) => q.id === c.c);
      return { r: c.r, at: [p.x, p.y] };
    };
    const before = await centreOf();
    assert.ok(Math.abs(before.r - 10) < 0.2, `radius ${before.r}`);
    await dragFrom([before.at[0] + before.r, before.at[1]], [70, 25]);
    const after = await centreOf();
    assert.deepEqual(after.at, before.at);
    const want = Math.hypot(70 - before.at[0], 25 - before.at[1]);
    assert.ok(Math.abs(after.r - want) < 0.2, `radius ${after.r}, cursor at ${want}`);
  });

  it('shows constraint glyphs, and hides them with Show Constraints', async () => {
    const shown = () => page.locator('.sk-glyph:visible').count();
    // the line left over is horizontal
    assert.ok((await shown()) >= 1);
    const kinds = await page.locator('.sk-glyph:visible').evaluateAll((els) => els.map((e) => e.title));
    assert.ok(kinds.includes('Horizontal constraint'), kinds.join());
    await page.getByRole('button', { name: 'Show Constraints' }).first().click();
    await frames();
    assert.equal(await shown(), 0);
    await page.getByRole('button', { name: 'Show Constraints' }).first().click();
    await frames();
    assert.ok((await shown()) >= 1);
  });

  it('places a point at typed X and Y', async () => {
    await tool('point');
    await moveTo([-60, 30]);
    await type('2', '5');
    const [bx, by] = await page.locator('.sk-box.precise').allTextContents();
    assert.equal(bx, 'X 25');
    assert.ok(/^Y /.test(by) && Math.abs(Number(by.slice(2)) - 30) < 0.5, by);
    await type('Tab', 'Backspace', '-', '1', '5', 'Enter');
    const pts = (await sketch()).points.filter((p) => p.x === 25 && p.y === -15);
    assert.equal(pts.length, 1, await message());
    assert.equal(await page.locator('.sk-box.precise').count(), 0);
  });

  it('looks right in both themes: a fully constrained rectangle with dimensions and glyphs', async () => {
    await tool('select');
    const ids = (await sketch()).entities.map((e) => e.id);
    await store((sel) => window.__plovex.store.getState().setSketchSel(sel), ids);
    await type('Delete');
    assert.equal((await sketch()).entities.length, 0);
    await tool('rect');
    await clickAt([0, 0]);
    await moveTo([40, 25]);
    await type('5', '0', 'Tab', '3', '0', 'Enter');
    await tool('circle');
    await clickAt([-40, 20]);
    await moveTo([-30, 20]);
    await type('1', '6', 'Enter');
    await tool('select');
    await moveTo([100, -60]);
    const dof = await store(() => window.__plovex.store.getState().dof);
    const clip = (() => {
      const [x0, y0] = px([-70, 55]);
      const [x1, y1] = px([75, -25]);
      return { x: x0, y: y0, width: x1 - x0, height: y1 - y0 };
    })();
    await page.screenshot({ path: '/tmp/s4-dark.png' });
    await page.screenshot({ path: '/tmp/s4-dark-zoom.png', clip });
    await store(() => window.__plovex.store.getState().setOptions({ theme: 'light' }));
    await page.waitForFunction(() => document.documentElement.dataset.theme === 'light');
    await frames();
    await page.screenshot({ path: '/tmp/s4-light.png' });
    await page.screenshot({ path: '/tmp/s4-light-zoom.png', clip });
    await store(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    const dims = await page.locator('.sk-dim:visible').allTextContents();
    assert.deepEqual(dims.map((d) => d.replace(/\.0+$/, '')).sort(), ['30', '50', 'Ø16'].sort(), dims.join());
    // the circle's centre is free, the rectangle is held by its dimensions and the origin
    assert.equal(dof, 2);
  });
});
