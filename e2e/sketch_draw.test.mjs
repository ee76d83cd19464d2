// The sketch editor's drawing tools in Chromium against the real service: each tool chosen from
// the ribbon's Sketch tab by its label and drawn with clicks, drags and keys in the view; the
// store's sketch checked after each shape. A slot and a centre rectangle finish as closed
// profiles. A screenshot of all the shapes goes to /tmp/s1-draw.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight } from './harness.mjs';
import { openSketchPage } from './sketch_kit.mjs';

describe('the sketch drawing tools', () => {
  let kit;
  let page, store, sketch, message, prompt, frames, moveTo, clickAt, dragFrom, type;
  /** sketch coordinates of the middle of cell (col, row) of a 4 × 3 grid over the view, and its unit */
  let cell;

  before(async () => {
    kit = await openSketchPage();
    ({ page, store, sketch, message, prompt, frames, moveTo, clickAt, dragFrom, type } = kit);
    // every message shown, as the status line may have moved on before it is read
    await store(() => {
      window.__drawMessages = [];
      window.__plovex.store.subscribe((now, before) => {
        if (now.message && now.message !== before.message) window.__drawMessages.push(now.message.text);
      });
    });
    // the grid keeps clear of the view's tool column and cube on the right and the sketch badge on top
    const box = await page.locator('.viewport-host').boundingBox();
    const area = { x: box.x + 10, y: box.y + 60, width: box.width * 0.82, height: box.height - 100 };
    const { k, ox, oy } = kit.frame;
    const unit = (Math.min(area.width / 4, area.height / 3) * 0.3) / k;
    cell = (col, row) => {
      const x = area.x + (area.width * (col + 0.5)) / 4;
      const y = area.y + (area.height * (row + 0.5)) / 3;
      const c = [(x - ox) / k, (oy - y) / k];
      /** a point of the cell in cell units about its middle */
      return ([u, v]) => [c[0] + u * unit, c[1] + v * unit];
    };
  });

  after(async () => {
    assert.deepEqual(kit?.failures ?? [], []);
    await kit?.close();
  });

  const pos = (s, id) => {
    const p = s.points.find((q) => q.id === id);
    return [p.x, p.y];
  };
  const near = (a, b, tol = 1e-6) => Math.hypot(a[0] - b[0], a[1] - b[1]) < tol;
  const added = async (before) => {
    const known = new Set(before.entities.map((e) => e.id));
    return (await sketch()).entities.filter((e) => !known.has(e.id));
  };
  const kindsOf = (s, ids) =>
    s.constraints
      .filter((c) => c.refs.some((r) => ids.includes(r)))
      .map((c) => c.kind)
      .sort();
  const shown = () => store(() => window.__drawMessages.at(-1));
  const tool = () => store(() => window.__plovex.store.getState().sketchTool);

  /** Chooses a tool by its label on the ribbon's Sketch tab. */
  const pick = async (label, name) => {
    const tab = page.getByRole('tab', { name: 'Sketch', exact: true });
    if ((await tab.count()) && (await tab.first().getAttribute('class'))?.includes('selected') === false) {
      await tab.first().click();
    }
    await kit.pickTool(label);
    assert.equal(await tool(), name);
  };

  const startSketch = async () => {
    await store(() =>
      window.__plovex.store.setState({
        selection: [{ kind: 'plane', label: 'XY', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } }],
      }),
    );
    await page.getByRole('button', { name: 'Start 2D Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    await afterViewFlight(page);
  };

  it('draws a slot and a centre rectangle that finish as two closed profiles', async () => {
    const at = cell(0, 0);
    await pick('Slot', 'slot');
    assert.equal((await prompt()).step, 'Click the first centre');
    let s0 = await sketch();
    await clickAt(at([-1, 0]));
    assert.equal((await prompt()).step, 'Click the second centre  ·  or type length, Tab, angle');
    await clickAt(at([1, 0]));
    assert.equal((await prompt()).step, 'Click to set the width  ·  or type it');
    await clickAt(at([0, 0.5]));
    let made = await added(s0);
    let s = await sketch();
    assert.deepEqual(made.map((e) => e.kind).sort(), ['arc', 'arc', 'line', 'line', 'line']);
    assert.deepEqual(
      kindsOf(
        s,
        made.map((e) => e.id),
      ),
      ['equal', 'tangent', 'tangent', 'tangent', 'tangent'],
    );

    const bt = cell(1, 0);
    await pick('Two Point Center Rectangle', 'rectCenter');
    assert.equal((await prompt()).step, 'Click the centre');
    s0 = await sketch();
    await clickAt(bt([0, 0]));
    assert.equal((await prompt()).step, 'Click a corner  ·  or type width, Tab, height');
    await clickAt(bt([1.2, 0.7]));
    made = await added(s0);
    s = await sketch();
    assert.equal(made.filter((e) => e.kind === 'line' && !e.construction).length, 4);
    const diag = made.find((e) => e.construction);
    const mid = s.constraints.find((c) => c.kind === 'midpoint' && c.refs[1] === diag.id);
    const [a, b] = [pos(s, diag.p1), pos(s, diag.p2)];
    assert.ok(near(pos(s, mid.refs[0]), [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2]));

    const name = await store(() => {
      const st = window.__plovex.store.getState();
      return st.features.find((f) => f.id === st.editSketchId).name;
    });
    await page.getByRole('button', { name: 'Finish Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode !== 'sketch');
    await page.waitForFunction((text) => window.__drawMessages.includes(text), `${name}: 2 closed profiles`);
  });

  it('draws a three-point rectangle with its first side typed as 30', async () => {
    await startSketch();
    const at = cell(2, 0);
    await pick('Three Point Rectangle', 'rect3');
    const s0 = await sketch();
    await clickAt(at([-1, -0.5]));
    await moveTo(at([0, -0.45]));
    await type('3', '0', 'Enter');
    await clickAt(at([0, 0.6]));
    const s = await sketch();
    const lines = await added(s0);
    assert.equal(lines.length, 4);
    assert.deepEqual(kindsOf(s, [lines[0].id]), ['distance', 'parallel', 'perpendicular']);
    const [p, q] = [pos(s, lines[0].p1), pos(s, lines[0].p2)];
    assert.ok(Math.abs(Math.hypot(q[0] - p[0], q[1] - p[1]) - 30) < 1e-6);
  });

  it('draws a circle touching three lines picked with Tangent Circle', async () => {
    const at = cell(3, 0);
    await pick('Line', 'line');
    for (const [p, q] of [
      [
        [-1.2, -0.8],
        [1.2, -0.8],
      ],
      [
        [1.2, -0.8],
        [-0.2, 1],
      ],
      [
        [-0.2, 1],
        [-1.2, -0.8],
      ],
    ]) {
      await clickAt(at(p));
      await clickAt(at(q));
      await type('Escape');
    }
    await pick('Tangent Circle', 'circleTangent');
    assert.deepEqual(await prompt(), { step: 'Click line 1 of 3', tip: 'The circle touches all three lines' });
    const s0 = await sketch();
    await clickAt(at([0, -0.8]));
    await clickAt(at([0.5, 0.1]));
    await clickAt(at([-0.7, 0.1]));
    const [circle] = await added(s0);
    assert.equal(circle?.kind, 'circle', `${await message()} ${JSON.stringify(await prompt())}`);
    assert.deepEqual(kindsOf(await sketch(), [circle.id]), ['tangent', 'tangent', 'tangent']);
  });

  it('draws an ellipse from its centre, axis end and short radius', async () => {
    const at = cell(0, 1);
    await pick('Ellipse', 'ellipse');
    const s0 = await sketch();
    await clickAt(at([0, 0]));
    assert.equal((await prompt()).step, 'Click the end of the long axis');
    await clickAt(at([1.2, 0]));
    await clickAt(at([0.3, 0.6]));
    const [e] = await added(s0);
    assert.equal(e.kind, 'ellipse');
    // the clicks land on whole pixels
    assert.ok(Math.abs(e.r2 / e.r1 - 0.5) < 0.01, `${e.r1} ${e.r2}`);
  });

  it('draws a three-point arc, then a tangent arc on from its end, and a centre arc with a typed radius', async () => {
    const at = cell(1, 1);
    await pick('Three Point Arc', 'arc');
    assert.deepEqual(await prompt(), {
      step: 'Click the start point',
      tip: 'Start on a line end = tangent arc  ·  Ctrl / Cmd = free arc',
    });
    let s0 = await sketch();
    await clickAt(at([-1, 0]));
    await clickAt(at([0, 0]));
    await clickAt(at([-0.5, 0.4]));
    const [arc] = await added(s0);
    assert.equal(arc.kind, 'arc');

    // started on the arc's free end, the next arc continues from it
    s0 = await sketch();
    const end = pos(s0, arc.p1);
    await clickAt(end);
    assert.equal((await prompt()).step, 'Click the end point  ·  the arc continues smoothly from the line');
    await clickAt(at([0.8, -0.2]));
    const [next] = await added(s0);
    assert.equal(next.kind, 'arc');
    assert.deepEqual(kindsOf(await sketch(), [next.id]), ['tangent']);

    await pick('Tangent Arc', 'arcTangent');
    const count = (await sketch()).entities.length;
    await clickAt(at([0.3, 0.9]));
    assert.equal(await shown(), 'Start a tangent arc on the end point of a line or arc');
    assert.equal((await sketch()).entities.length, count);

    const ct = cell(2, 1);
    await pick('Center Point Arc', 'arcCenter');
    s0 = await sketch();
    await clickAt(ct([0, 0]));
    await moveTo(ct([0.9, 0.1]));
    await type('1', '5', 'Enter');
    await clickAt(ct([-0.2, 1]));
    const [centreArc] = await added(s0);
    const s = await sketch();
    assert.equal(centreArc.kind, 'arc');
    assert.ok(Math.abs(Math.hypot(...pos(s, centreArc.p1).map((v, i) => v - pos(s, centreArc.c)[i])) - 15) < 1e-6);
    assert.deepEqual(
      s.constraints.filter((c) => c.kind === 'radius' && c.refs[0] === centreArc.id).map((c) => c.value),
      [15],
    );
  });

  it('draws a closed spline and one ended by a double click', async () => {
    const at = cell(3, 1);
    await pick('Spline', 'spline');
    let s0 = await sketch();
    const fits = [
      [-1, 0],
      [-0.3, 0.8],
      [0.6, 0.2],
      [-0.2, -0.7],
    ];
    for (const p of fits) await clickAt(at(p));
    assert.deepEqual(await prompt(), {
      step: 'Click point 5',
      tip: 'OK / Enter finishes  ·  click the first point to close',
    });
    await clickAt(at(fits[0]));
    const [closed] = await added(s0);
    assert.equal(closed.kind, 'spline');
    assert.equal(closed.pts.length, 5);
    assert.equal(closed.pts[0], closed.pts[4]);

    s0 = await sketch();
    await clickAt(at([0.9, -0.9]));
    await clickAt(at([1.2, 0]));
    const [x, y] = kit.px(at([1.4, 0.9]));
    await page.mouse.dblclick(x, y);
    await frames();
    const [open] = await added(s0);
    assert.equal(open?.pts.length, 3, `${JSON.stringify(await prompt())} ${(await sketch()).entities.length}`);
  });

  it('writes a text with the offered values', async () => {
    const at = cell(0, 2);
    await pick('Text', 'text');
    const s0 = await sketch();
    await clickAt(at([-1.2, -0.3]));
    assert.equal((await prompt()).step, 'Type the text and height  ·  Enter applies');
    await type('Enter');
    const [t] = await added(s0);
    assert.deepEqual([t.kind, t.text, t.size], ['text', 'VimREK', 10]);
  });

  it('draws a line tangent to a circle pressed and dragged away, and one that ends tangent on a circle', async () => {
    const at = cell(1, 2);
    await pick('Center Point Circle', 'circle');
    await clickAt(at([0, 0]));
    await clickAt(at([0.7, 0]));
    const circle = (await sketch()).entities.at(-1);
    await pick('Line', 'line');
    let s0 = await sketch();
    await dragFrom(at([0, 0.7]), at([2, 0.9]));
    let [line] = await added(s0);
    let s = await sketch();
    assert.deepEqual(kindsOf(s, [line.id]), ['tangent']);
    assert.deepEqual(
      s.constraints.filter((c) => c.refs[0] === line.p1).map((c) => [c.kind, c.refs[1]]),
      [['pointOnCircle', circle.id]],
    );
    await type('Escape');

    s0 = await sketch();
    await dragFrom(at([-1.6, -1]), at([-0.45, -0.55]));
    [line] = await added(s0);
    s = await sketch();
    assert.deepEqual(kindsOf(s, [line.id]), ['tangent']);
    const c = pos(s, circle.c);
    assert.ok(Math.abs(Math.hypot(...pos(s, line.p2).map((v, i) => v - c[i])) - circle.r) < 1e-6);
    await type('Escape');
  });

  it('shows every shape drawn', async () => {
    await moveTo(cell(3, 2)([0, 0]));
    await page.screenshot({ path: '/tmp/s1-draw.png' });
    const kinds = new Set((await sketch()).entities.map((e) => e.kind));
    for (const k of ['line', 'circle', 'arc', 'ellipse', 'spline', 'text']) assert.ok(kinds.has(k), k);
  });
});
