// The sketch editor's modify, pattern and corner tools in Chromium against the real service:
// geometry drawn with the drawing tools, the tools chosen from the ribbon by their labels or by
// their keys, selections made by clicks and boxes, Enter to confirm, values typed into the
// boxes, and one undo step per operation. Screenshots of a move's ghost and of a circular
// pattern go to /tmp/s2-*.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openSketchPage } from './sketch_kit.mjs';

describe('the sketch modify tools', () => {
  let kit;
  let page, store, sketch, message, prompt, frames, moveTo, clickAt, dragFrom, type, tool;

  before(async () => {
    kit = await openSketchPage();
    ({ page, store, sketch, message, prompt, frames, moveTo, clickAt, dragFrom, type, tool } = kit);
  });

  after(async () => {
    assert.deepEqual(kit?.failures ?? [], []);
    await kit?.close();
  });

  const state = () =>
    store(() => {
      const s = window.__plovex.store.getState();
      return { tool: s.sketchTool, sel: s.sketchSel, form: document.querySelectorAll('.sk-box.form').length };
    });
  const pos = (s, id) => {
    const p = s.points.find((q) => q.id === id);
    return [p.x, p.y];
  };
  /** clicked positions land within a pixel (a third of a millimetre here) */
  const near = (a, b, tol = 0.2) => Math.hypot(a[0] - b[0], a[1] - b[1]) < tol;
  /** The entities made since `before` (a sketch). */
  const added = async (before) => {
    const known = new Set(before.entities.map((e) => e.id));
    return (await sketch()).entities.filter((e) => !known.has(e.id));
  };
  const undo = async () => {
    await page.keyboard.press('Control+z');
    await frames();
  };

  /** Chooses a tool by its label on the ribbon's Sketch tab; a split button's variant from its drop-down. */
  const pick = async (label, name, splitOf = null) => {
    const ribbon = page.locator('.ribbon');
    if (splitOf) {
      await ribbon.locator(`.rb-arrow[title="${splitOf} options"]`).first().click();
      await page.getByRole('menuitem', { name: label, exact: true }).click();
    } else {
      await ribbon.getByRole('button', { name: label, exact: true }).first().click();
    }
    await frames();
    assert.equal((await state()).tool, name);
  };

  const drawLine = async (a, b) => {
    await tool('line');
    const before = await sketch();
    await clickAt(a);
    await clickAt(b);
    await type('Escape');
    const [line] = await added(before);
    return line;
  };

  const toSelect = async () => {
    await tool('select');
    await store(() => window.__plovex.store.getState().setSketchSel([]));
    await frames();
  };

  it('Move (M): a clicked line, Enter, base and target, with the ghost following; Ctrl+Z puts it back', async () => {
    const line = await drawLine([-60, 40], [-30, 50]);
    await toSelect();
    await type('m');
    assert.equal((await state()).tool, 'move');
    assert.equal((await prompt()).step, 'Step 1: select what to move  ·  click it, or drag a box');
    await clickAt([-45, 45]);
    assert.deepEqual((await state()).sel, [line.id]);
    await type('Enter');
    assert.equal((await prompt()).step, 'Step 2: click the base point  ·  or drag the geometry to its new place');
    await clickAt([-60, 40]);
    await moveTo([-40, 10]);
    await page.screenshot({ path: '/tmp/s2-move-ghost.png' });
    assert.equal((await prompt()).tip, 'The ghost shows where it goes');
    const steps = await store(() => window.__plovex.store.getState().skPast.length);
    await clickAt([-40, 10]);
    let s = await sketch();
    assert.ok(near(pos(s, line.p1), [-40, 10]), JSON.stringify(pos(s, line.p1)));
    assert.ok(near(pos(s, line.p2), [-10, 20]));
    assert.equal((await state()).tool, 'select');
    assert.equal(await store(() => window.__plovex.store.getState().skPast.length), steps + 1);
    await undo();
    s = await sketch();
    assert.ok(near(pos(s, line.p1), [-60, 40]));
  });

  it('Move by pressing on a line and dragging it; Copy by a typed distance and angle stays on', async () => {
    const line = await drawLine([20, 60], [50, 60]);
    await toSelect();
    await pick('Move', 'move');
    await dragFrom([35, 60], [35, 70]);
    let s = await sketch();
    assert.ok(near(pos(s, line.p1), [20, 70], 0.5), JSON.stringify(pos(s, line.p1)));
    assert.equal((await state()).tool, 'select');

    await pick('Copy', 'copy');
    await clickAt([35, 70]);
    await type('Enter');
    const before = await sketch();
    await clickAt([20, 70]);
    await moveTo([24, 74]);
    await type('1', '5', 'Tab', '9', '0', 'Enter');
    const [copy] = await added(before);
    assert.ok(copy, await message());
    s = await sketch();
    const [x, y] = pos(s, line.p1);
    assert.ok(near(pos(s, copy.p1), [x, y + 15], 1e-9), JSON.stringify(pos(s, copy.p1)));
    assert.equal((await state()).tool, 'copy');
    assert.equal((await prompt()).tip, 'Copy stays on: click again for more copies, OK / Esc when done');
    await type('Escape');
    assert.equal((await state()).tool, 'select');
  });

  it('Select: a box right to left across a long line selects it, left to right does not; Shift adds', async () => {
    const long = await drawLine([-90, -70], [90, -70]);
    const short = await drawLine([-20, -80], [-10, -80]);
    await toSelect();
    await dragFrom([-30, -75], [30, -65]);
    assert.deepEqual((await state()).sel, []);
    await dragFrom([10, -65], [5, -75]);
    assert.deepEqual((await state()).sel, [long.id]);
    await page.keyboard.down('Shift');
    await dragFrom([-25, -85], [-5, -75]);
    await page.keyboard.up('Shift');
    assert.deepEqual((await state()).sel, [long.id, short.id]);
    await clickAt([60, -20]);
    assert.deepEqual((await state()).sel, []);
  });

  it('Circular: a box selection, the centre, count 4 over 360; one undo step takes all copies away', async () => {
    await tool('circle');
    const before = await sketch();
    await clickAt([60, -30]);
    await clickAt([64, -30]);
    const [ring] = await added(before);
    await toSelect();
    await pick('Circular', 'skPatternCirc');
    await dragFrom([50, -40], [70, -20]);
    assert.deepEqual((await state()).sel, [ring.id]);
    await type('Enter');
    assert.equal((await prompt()).step, 'Step 2: click the centre point');
    await clickAt([40, -30]);
    assert.equal((await state()).form, 2);
    await type('4', 'Tab', '3', '6', '0', 'Enter');
    const copies = (await added(before)).filter((e) => e.id !== ring.id);
    assert.equal(copies.length, 3, await message());
    const s = await sketch();
    const angles = copies
      .map((c) => {
        const [x, y] = pos(s, c.c);
        return Math.round(((Math.atan2(y + 30, x - 40) * 180) / Math.PI + 360) % 360);
      })
      .sort((a, b) => a - b);
    assert.deepEqual(angles, [90, 180, 270]);
    await toSelect();
    await moveTo([0, -95]);
    await page.screenshot({ path: '/tmp/s2-circular.png' });
    await undo();
    assert.equal((await added(before)).length, 1);
  });

  it('Rectangular: confirmed with Enter, counts and spacings typed into their boxes; then Select', async () => {
    await tool('circle');
    const before = await sketch();
    await clickAt([80, 30]);
    await clickAt([82, 30]);
    const [dot] = await added(before);
    await toSelect();
    await pick('Rectangular', 'skPatternRect');
    await clickAt([82, 30]);
    await type('Enter');
    assert.equal((await prompt()).step, 'Type the count x, spacing x, count y and spacing y  ·  Enter applies');
    assert.deepEqual(await page.locator('.sk-box.form').allTextContents(), [
      'Count X: 3',
      'Spacing X: 20',
      'Count Y: 1',
      'Spacing Y: 20',
    ]);
    await type('1', 'Enter');
    assert.equal(await message(), 'Count X × Count Y must be at least 2');
    await type('Tab', '-', '6', 'Tab', '3', 'Enter');
    const made = (await added(before)).filter((e) => e.id !== dot.id);
    assert.equal(made.length, 2, await message());
    const s = await sketch();
    const [x, y] = pos(s, dot.c);
    const ys = made.map((c) => pos(s, c.c)[1] - y).sort((a, b) => a - b);
    assert.ok(Math.abs(ys[0] - 20) < 1e-9 && Math.abs(ys[1] - 40) < 1e-9, ys.join());
    assert.ok(made.every((c) => Math.abs(pos(s, c.c)[0] - x) < 1e-9));
    assert.equal((await state()).tool, 'select');
    await undo();
    assert.equal((await added(before)).length, 1);
  });

  it('Stretch moves the picked end only; Rotate turns the line a quarter about its start', async () => {
    const line = await drawLine([-90, 10], [-70, 20]);
    await toSelect();
    await pick('Stretch', 'stretch');
    await clickAt([-80, 15]);
    assert.deepEqual((await state()).sel, [line.id]);
    await dragFrom([-95, 5], [-75, 25]);
    assert.deepEqual((await state()).sel, []);
    await clickAt([-70, 20]);
    assert.deepEqual((await state()).sel, [line.p2]);
    await type('Enter');
    assert.equal((await prompt()).step, 'Step 2: click the base point');
    await clickAt([-70, 20]);
    await clickAt([-60, 25]);
    let s = await sketch();
    assert.ok(near(pos(s, line.p2), [-60, 25]), JSON.stringify(pos(s, line.p2)));
    assert.ok(near(pos(s, line.p1), [-90, 10]));
    assert.equal((await state()).tool, 'select');

    await pick('Rotate', 'rotate');
    await clickAt([-75, 17.5]);
    await type('Enter');
    await clickAt([-90, 10]);
    assert.equal((await prompt()).step, 'Type the angle  ·  Enter applies');
    await type('Enter');
    s = await sketch();
    const [ax, ay] = pos(s, line.p1);
    const [bx, by] = pos(s, line.p2);
    assert.ok(near([bx - ax, by - ay], [-15, 30], 0.4), JSON.stringify([ax, ay, bx, by]));
  });

  it('Scale: a circle about a clicked base point; 0 is refused with the box kept, 3 triples it', async () => {
    await tool('circle');
    const before = await sketch();
    await clickAt([40, 60]);
    await clickAt([42, 60]);
    const [ring] = await added(before);
    await toSelect();
    await pick('Scale', 'scale');
    await clickAt([42, 60]);
    assert.deepEqual((await state()).sel, [ring.id]);
    await type('Enter');
    await clickAt([30, 50]);
    assert.equal((await prompt()).step, 'Type the scale factor  ·  Enter applies');
    await type('Backspace', '0', 'Enter');
    assert.equal(await message(), 'Enter a positive value');
    assert.equal((await prompt()).step, 'Type the scale factor  ·  Enter applies');
    let s = await sketch();
    assert.ok(Math.abs(s.entities.find((e) => e.id === ring.id).r - 2) < 0.2);
    await type('Backspace', '3', 'Enter');
    s = await sketch();
    const scaled = s.entities.find((e) => e.id === ring.id);
    assert.ok(Math.abs(scaled.r - 3 * 2) < 0.6, JSON.stringify(scaled));
    assert.ok(near(pos(s, scaled.c), [30 + 3 * 10, 50 + 3 * 10], 0.6), JSON.stringify(pos(s, scaled.c)));
  });

  it('Offset (O): one click takes the whole rectangle, the distance box gives 2 outwards', async () => {
    await tool('rect');
    await clickAt([-80, -40]);
    await clickAt([-50, -20]);
    const drawn = await sketch();
    await toSelect();
    await type('o');
    await clickAt([-65, -40]);
    assert.equal((await state()).sel.length, 4);
    await type('Enter');
    assert.equal((await prompt()).step, 'Type the offset distance  ·  Enter applies');
    await type('Enter');
    const made = await added(drawn);
    assert.equal(made.filter((e) => e.kind === 'line').length, 4, await message());
    const s = await sketch();
    const xs = (sk, ids) => ids.flatMap((e) => [pos(sk, e.p1)[0], pos(sk, e.p2)[0]]);
    const rect = drawn.entities.slice(-4);
    assert.ok(Math.abs(Math.min(...xs(s, made)) - (Math.min(...xs(drawn, rect)) - 2)) < 1e-9);
    assert.ok(Math.abs(Math.max(...xs(s, made)) - (Math.max(...xs(drawn, rect)) + 2)) < 1e-9);
    assert.equal((await state()).tool, 'select');
    await undo();
    assert.equal((await added(drawn)).length, 0);
  });

  it('Fillet at a corner with a typed radius; Chamfer says what it needs off a corner', async () => {
    await tool('rect');
    const before = await sketch();
    await clickAt([0, 0]);
    await clickAt([30, 20]);
    await pick('Fillet', 'sketchFillet');
    await clickAt([30, 20]);
    assert.equal((await prompt()).step, 'Type the radius  ·  Enter applies');
    await type('5', 'Enter');
    const arc = (await added(before)).find((e) => e.kind === 'arc');
    assert.ok(arc, await message());
    const s = await sketch();
    assert.equal(s.constraints.find((c) => c.kind === 'radius' && c.refs[0] === arc.id)?.value, 5);
    await pick('Chamfer', 'sketchChamfer', 'Fillet');
    await clickAt([15, 35]);
    assert.equal(await message(), 'Click the corner point where two lines meet');
    await clickAt([30, 0]);
    await type('4', 'Enter');
    const cut = (await sketch()).points.map((p) => [p.x, p.y]);
    assert.ok(cut.some((p) => near(p, [26, 0])) && cut.some((p) => near(p, [30, 4])), await message());
    await undo();
    assert.ok(!(await sketch()).points.some((p) => near([p.x, p.y], [26, 0])));
  });

  it("Mirror about a clicked line, then Select; the marking menu's Move / Copy picks Move", async () => {
    // the axis's vertical glyph stands by its middle: the clicks keep away from it
    const axis = await drawLine([-10, 78], [-10, 96]);
    const line = await drawLine([2, 80], [12, 92]);
    await toSelect();
    await pick('Mirror', 'skMirror');
    await clickAt([7, 86]);
    await type('Enter');
    assert.equal((await prompt()).step, 'Step 2: click the line to mirror about');
    await clickAt([-10, 80]);
    const s = await sketch();
    const copy = s.entities.find(
      (e) => e.kind === 'line' && ![axis.id, line.id].includes(e.id) && near(pos(s, e.p1), [-22, 80]),
    );
    assert.ok(copy, await message());
    assert.ok(near(pos(s, copy.p2), [-32, 92]));
    assert.equal((await state()).tool, 'select');

    await clickAt([7, 86]);
    await page.mouse.click(...kit.px([7, 86]), { button: 'right' });
    await frames();
    await page.locator('.mm-item[data-slot="sw"]').click();
    await frames();
    const st = await state();
    assert.equal(st.tool, 'move');
    assert.deepEqual(st.sel, [line.id]);
    assert.equal((await prompt()).step, 'Step 2: click the base point  ·  or drag the geometry to its new place');
  });
});
