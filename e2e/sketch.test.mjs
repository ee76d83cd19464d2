// The sketch editor in Chromium against the real service: a sketch started with "Start 2D Sketch"
// on the XY plane, a triangle drawn with the line tool and closed on its first point, a line typed
// as 40, Tab, 90, lines 2° and 4° off horizontal, both measurement boxes, end point and crossing
// snaps, a dimension typed as 40, the same line dimensioned again opening it, an over-constraining
// one placed as driven, refused values that keep their box open, the Escape steps, and Finish
// naming the closed profile. Screenshots of both themes go to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { openSketchPage } from './sketch_kit.mjs';

const SHOTS = '/tmp/shots';

describe('the sketch editor', () => {
  let kit;
  let page;
  let store, sketch, message, frames, moveTo, clickAt, type, tool;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    kit = await openSketchPage();
    ({ page, store, sketch, message, frames, moveTo, clickAt, type, tool } = kit);
  });

  after(async () => {
    await kit?.close();
  });

  it('"Start 2D Sketch" opens a sketch on XY with the line tool, as one step, seen square on', async () => {
    const s = await store(() => {
      const st = window.__plovex.store.getState();
      const f = st.features.find((x) => x.id === st.editSketchId);
      return { tool: st.sketchTool, normal: f.plane.normal, past: st.past.length };
    });
    assert.deepEqual(s.normal, [0, 0, 1]);
    assert.equal(s.tool, 'line');
    assert.equal(s.past, 1);
    // the drawing should span a good part of the view
    assert.ok(kit.frame.k > 2, `pixels per mm ${kit.frame.k}`);
  });

  it('closes a triangle on its first point and ends the chain', async () => {
    await clickAt([0, 0]);
    await clickAt([30, 0]);
    await clickAt([15, 25]);
    await clickAt([0, 0]);
    const s = await sketch();
    assert.equal(s.entities.filter((e) => e.kind === 'line').length, 3);
    // three lines on three points besides the origin: the chain closed on its first point
    const used = new Set(s.entities.flatMap((e) => [e.p1, e.p2]));
    assert.equal(used.size, 3);
    const prompt = await store(() => window.__plovex.store.getState().sketchPrompt?.step);
    assert.equal(prompt, 'Click the start point');
  });

  it('"40", Tab, "90" draws a vertical line of 40 without an angle dimension', async () => {
    const before = (await sketch()).entities.length;
    await clickAt([60, 0]);
    await moveTo([70, 10]);
    await type('4', '0', 'Tab', '9', '0', 'Enter');
    const s = await sketch();
    assert.equal(s.entities.length, before + 1);
    const line = s.entities.at(-1);
    const p = (id) => s.points.find((q) => q.id === id);
    const [a, b] = [p(line.p1), p(line.p2)];
    assert.ok(Math.abs(a.x - b.x) < 1e-6, 'vertical');
    assert.ok(Math.abs(b.y - a.y - 40) < 1e-6, `length ${b.y - a.y}`);
    const on = s.constraints.filter((c) => c.refs.includes(line.id));
    assert.deepEqual(on.map((c) => c.kind).sort(), ['distance', 'vertical']);
    assert.equal(on.find((c) => c.kind === 'distance').value, 40);
    await type('Escape');
    await type('Escape');
  });

  /** Draws one line from `a` to `b` with the line tool and ends the chain; gives it with its ends. */
  const line = async (a, b) => {
    await tool('line');
    const before = new Set((await sketch()).entities.map((e) => e.id));
    await clickAt(a);
    await clickAt(b);
    await type('Escape');
    const s = await sketch();
    const made = s.entities.find((e) => !before.has(e.id));
    const p = (id) => s.points.find((q) => q.id === id);
    return { made, a: p(made.p1), b: p(made.p2), on: s.constraints.filter((c) => c.refs.includes(made.id)) };
  };

  it('makes a line drawn 2° off horizontal exactly horizontal, and leaves one at 4° as drawn', async () => {
    const rad = (d) => (d * Math.PI) / 180;
    const two = await line([0, -20], [30, -20 + 30 * Math.tan(rad(2))]);
    assert.ok(Math.abs(two.a.y - two.b.y) < 1e-9, `2°: ${two.a.y} → ${two.b.y}`);
    assert.deepEqual(
      two.on.map((c) => c.kind),
      ['horizontal'],
    );
    const four = await line([0, -35], [30, -35 + 30 * Math.tan(rad(4))]);
    const angle = Math.atan2(four.b.y - four.a.y, four.b.x - four.a.x) * (180 / Math.PI);
    assert.ok(Math.abs(angle - 4) < 0.5, `4° drawn at ${angle}`);
    assert.deepEqual(four.on, []);
  });

  it('shows both measurement boxes while a line is drawn', async () => {
    await tool('line');
    await clickAt([40, -20]);
    await moveTo([55, -25]);
    assert.equal(await page.locator('.sk-box').count(), 2);
    await type('Escape');
    await type('Escape');
  });

  it('snaps to an end point before a nearer midpoint, and to the crossing of two lines', async () => {
    // a line a little longer than the pick tolerance, and a click nearer its midpoint than its end
    const tol = 8 / kit.frame.k;
    const short = await line([40, -45], [40 + 1.2 * tol, -45]);
    await tool('line');
    await clickAt([40 + 0.75 * tol, -45]);
    await clickAt([40 + 0.75 * tol, -60]);
    await type('Escape');
    let s = await sketch();
    const fromEnd = s.entities.at(-1);
    assert.equal(fromEnd.p1, short.made.p2);
    const a = await line([50, -50], [70, -70]);
    const b = await line([50, -70], [70, -50]);
    await tool('line');
    await clickAt([60.4, -60.3]);
    await clickAt([60, -80]);
    await type('Escape');
    s = await sketch();
    const start = s.points.find((q) => q.id === s.entities.at(-1).p1);
    // the lines' ends lie where the clicks landed, so their crossing is worked out from them
    const [p, r] = [a.a, { x: a.b.x - a.a.x, y: a.b.y - a.a.y }];
    const [q, u] = [b.a, { x: b.b.x - b.a.x, y: b.b.y - b.a.y }];
    const t = ((q.x - p.x) * u.y - (q.y - p.y) * u.x) / (r.x * u.y - r.y * u.x);
    const crossing = { x: p.x + t * r.x, y: p.y + t * r.y };
    assert.ok(
      Math.hypot(start.x - crossing.x, start.y - crossing.y) < 1e-6,
      `start ${start.x}, ${start.y}; crossing ${crossing.x}, ${crossing.y}`,
    );
  });

  it('refuses values and keeps the box open with the message', async () => {
    await tool('line');
    await clickAt([80, 0]);
    const before = await sketch();
    await moveTo([95, 5]);
    await type('-', '5', 'Enter');
    assert.equal(await message(), 'Enter a positive value');
    assert.equal(await page.locator('.sk-box.error').count(), 1);
    assert.deepEqual(await sketch(), before);
    await type('Escape');
    await type('4', '0', 'Tab', '(', 'Enter');
    assert.equal(await message(), 'Enter an angle');
    assert.deepEqual(await sketch(), before);
    // Escape drops the typed values, then the chain, then the tool
    await type('Escape');
    await type('Escape');
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), 'line');
    await type('Escape');
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), 'select');
    await type('Escape');
    assert.equal(await message(), 'Click Finish Sketch to leave the sketch');
    assert.equal(await store(() => window.__plovex.store.getState().mode), 'sketch');
  });

  it('places a dimension typed as 40, and refuses a name that does not exist', async () => {
    await tool('dimension');
    await clickAt([15, 0]);
    await clickAt([15, -12]);
    await type('d', '9', '9', 'Enter');
    assert.equal(await message(), 'Not a valid value or expression (use d0, d1 ... to reference dimensions)');
    assert.equal(await page.locator('.sk-box.value.error').count(), 1);
    await type('Backspace', 'Backspace', 'Backspace', '4', '0', 'Enter');
    const s = await sketch();
    const dim = s.constraints.find((c) => c.kind === 'distance' && c.refs.length === 1 && c.value === 40 && c.name);
    assert.ok(dim, JSON.stringify(s.constraints));
    const line = s.entities.find((e) => e.id === dim.refs[0]);
    const [a, b] = [s.points.find((q) => q.id === line.p1), s.points.find((q) => q.id === line.p2)];
    assert.ok(Math.abs(Math.hypot(a.x - b.x, a.y - b.y) - 40) < 1e-6);
    await page.locator('.sk-dim').first().waitFor();
  });

  it('opens the dimension a line already has instead of adding another', async () => {
    // the 40 placed on the triangle's base by the test before
    const before = (await sketch()).constraints;
    const held = before.filter((c) => c.kind === 'distance' && c.value === 40).at(-1);
    await tool('dimension');
    await clickAt([15, 0]);
    await clickAt([15, -8]);
    assert.equal(await page.locator('.sk-box.value:visible').innerText(), `${held.name} = 40`);
    await type('Escape');
    assert.deepEqual((await sketch()).constraints, before);
  });

  it('places a dimension that would over-constrain the line as driven, and says so', async () => {
    // the vertical line of 40 drawn at x = 60: its two ends as a pair (level in x, so measured
    // across y) hold what the line already holds; a third click places the dimension
    const count = (await sketch()).constraints.length;
    await tool('dimension');
    await clickAt([60, 0]);
    await clickAt([60, 40]);
    await clickAt([75, 20]);
    assert.equal(await page.locator('.sk-box.value:visible').innerText(), '40');
    await type('3', '3', 'Enter');
    const s = await sketch();
    assert.equal(s.constraints.length, count + 1);
    const added = s.constraints.at(-1);
    assert.equal(added.kind, 'vDistance');
    assert.equal(added.driven, true);
    assert.equal(await message(), 'Dimension would over-constrain the sketch - placed as driven (reference)');
    await type('Escape');
  });

  it('looks right in both themes', async () => {
    await tool('line');
    await moveTo([50, 30]);
    await page.screenshot({ path: `${SHOTS}/sketch-dark.png` });
    await store(() => window.__plovex.store.getState().setOptions({ theme: 'light' }));
    await frames();
    await page.screenshot({ path: `${SHOTS}/sketch-light.png` });
    await store(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
    await type('Escape');
  });

  it('finishes with one closed profile', async () => {
    const name = await store(() => {
      const st = window.__plovex.store.getState();
      return st.features.find((f) => f.id === st.editSketchId).name;
    });
    await page.getByRole('button', { name: 'Finish Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'model');
    assert.equal(await message(), `${name}: 1 closed profile`);
    const regions = await store(() => window.__plovex.store.getState().features.at(-1).regions.length);
    assert.equal(regions, 1);
    // the page's own errors are reported, not hidden (a blocked WebAssembly module may show here)
    const others = kit.failures.filter((m) => !/WebAssembly/i.test(m));
    assert.deepEqual(others, []);
  });
});
