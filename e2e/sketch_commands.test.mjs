// The sketch editor's other tools and commands in Chromium against the real service: the sketch
// tab's buttons by their labels, Auto Constrain joining two ends 0.2 pixel apart, the Measure
// read-out, Driven Dim. on a dimension's label, a Drive run in its panel (10 → 20 mm, closing puts
// back 10 mm, no undo step), and Project Geometry of a box's top edge from a sketch on its top
// face. Screenshots go to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight } from './harness.mjs';
import { openSketchPage } from './sketch_kit.mjs';

const SHOTS = '/tmp/shots';

/** A horizontal line of 10 mm from a fixed point at (0, 0), dimensioned d0, and a slanted pair apart. */
function driveSketch(gap) {
  return {
    points: [
      { id: 'o', x: 0, y: 0, fixed: true },
      { id: 'a', x: 0, y: -20, fixed: true },
      { id: 'b', x: 10, y: -20 },
      { id: 'c', x: 40, y: 0 },
      { id: 'd', x: 50, y: 10 },
      { id: 'e', x: 50 + gap, y: 10 },
      { id: 'f', x: 65, y: 30 },
    ],
    entities: [
      { id: 'l1', kind: 'line', p1: 'a', p2: 'b' },
      { id: 'l2', kind: 'line', p1: 'c', p2: 'd' },
      { id: 'l3', kind: 'line', p1: 'e', p2: 'f' },
    ],
    constraints: [
      { id: 'h', kind: 'horizontal', refs: ['l1'] },
      { id: 'dim', kind: 'distance', refs: ['l1'], value: 10, name: 'd0' },
    ],
  };
}

describe('the sketch editor commands', () => {
  let kit;
  let page;
  let store, sketch, message, prompt, clickAt, frames;
  const button = (name) => page.getByRole('button', { name, exact: true }).first();
  const pointX = async (id) => (await sketch()).points.find((p) => p.id === id).x;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    kit = await openSketchPage();
    ({ page, store, sketch, message, prompt, clickAt, frames } = kit);
    // 0.2 pixel in sketch units
    const gap = 0.2 / kit.frame.k;
    await store((s) => {
      window.__plovex.store.setState({ sketch: s, sketchSel: [], sketchTool: 'select' });
    }, driveSketch(gap));
    await frames();
  });

  after(async () => {
    await kit?.close();
    assert.deepEqual(kit?.failures ?? [], []);
  });

  it('the sketch tab shows the tools and commands by their labels', async () => {
    for (const label of [
      'Project Geometry',
      'Auto Constrain',
      'Drive',
      'Driven Dim.',
      'Smooth (G2)',
      'Symmetric',
      'Construction',
      'Centerline',
      'Center Point',
      'Measure',
    ]) {
      assert.ok(await button(label).isVisible(), label);
      assert.ok(await button(label).isEnabled(), label);
    }
    await page.locator('.ribbon').screenshot({ path: `${SHOTS}/s3-sketch-ribbon.png` });
  });

  it('Auto Constrain joins two ends lying 0.2 pixel apart and says how much it added', async () => {
    const before = (await sketch()).points.length;
    await button('Auto Constrain').click();
    await frames();
    assert.equal(await message(), 'Auto Constrain: added 1 constraint');
    const s = await sketch();
    assert.equal(s.points.length, before - 1);
    const [l2, l3] = s.entities.filter((e) => e.id === 'l2' || e.id === 'l3');
    assert.equal(l2.p2, l3.p1);
    await button('Auto Constrain').click();
    assert.equal(await message(), 'Auto Constrain: nothing to add');
  });

  it('Measure reads a line, then the distance of a point from it, and changes nothing', async () => {
    const before = JSON.stringify(await sketch());
    await button('Measure').click();
    assert.equal((await prompt()).tip, 'Nothing is changed');
    await clickAt([45, 5]);
    const label = page.locator('.sk-measure');
    await label.waitFor();
    const lines = (await label.innerText()).split('\n');
    assert.equal(lines[0], 'Length  14.142 mm');
    assert.equal(lines[1], 'Angle   45°');
    assert.equal((await prompt()).step, 'Click a second item for distance / angle');
    await clickAt([65, 30]);
    assert.equal(await label.innerText(), 'Distance to line 3.536 mm');
    await page.screenshot({ path: `${SHOTS}/s3-measure.png` });
    assert.equal(JSON.stringify(await sketch()), before);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    await frames();
    assert.equal(await label.isVisible(), false);
  });

  it('Driven Dim. switches the dimension clicked on its label to driven and back', async () => {
    await button('Driven Dim.').click();
    const dim = page.locator('.sk-dim', { hasText: /^10/ }).first();
    const box = await dim.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await frames();
    const driven = () =>
      store(() => window.__plovex.store.getState().sketch.constraints.find((c) => c.id === 'dim').driven ?? false);
    assert.equal(await driven(), true);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await frames();
    assert.equal(await driven(), false);
    await page.keyboard.press('Escape');
  });

  it('Drive runs d0 from 10 to 20 mm in its panel, with no undo step, and closing puts back 10', async () => {
    await store(() => window.__plovex.store.getState().setSketchSel([]));
    await button('Drive').click();
    assert.equal(await message(), 'Select a driving dimension to drive (an angle or length)');
    await store(() => window.__plovex.store.getState().setSketchSel(['dim']));
    const steps = await store(() => window.__plovex.store.getState().skPast.length);
    const panel = page.getByRole('region', { name: 'Drive d0' });
    // the marking menu of the selected dimension offers Drive Dimension
    await page.mouse.click(...kit.px([-60, 60]), { button: 'right' });
    await frames();
    const sw = page.locator('.mm-item[data-slot="sw"]');
    assert.equal((await sw.textContent()).trim(), 'Drive Dimension');
    await sw.click();
    await panel.waitFor();
    await panel.getByRole('button', { name: 'Close', exact: true }).click();
    await panel.waitFor({ state: 'detached' });
    await button('Drive').click();
    await panel.waitFor();
    assert.equal(await panel.getByRole('textbox', { name: 'Start' }).inputValue(), '10');
    assert.equal(await panel.getByRole('textbox', { name: 'End' }).inputValue(), '20');
    assert.equal(await panel.getByRole('textbox', { name: 'Steps' }).inputValue(), '60');
    assert.equal(await panel.getByRole('textbox', { name: 'Repeat' }).inputValue(), '1');
    for (const text of ['length', 'per run', 'times', 'Start → End → Start']) {
      assert.ok(await panel.getByText(text, { exact: true }).isVisible(), text);
    }
    const bx = () => store(() => window.__plovex.store.getState().sketch.points.find((p) => p.id === 'b').x);
    // a slower run (frames are slow in a software-rendered view), paused part way
    await panel.getByRole('textbox', { name: 'Steps' }).fill('300');
    await panel.getByRole('button', { name: 'Forward', exact: true }).click();
    await page.waitForFunction(
      () => window.__plovex.store.getState().sketch.points.find((p) => p.id === 'b').x > 10.05,
    );
    await panel.getByRole('button', { name: 'Pause', exact: true }).click();
    const paused = await bx();
    assert.ok(paused > 10 && paused < 20, `paused at ${paused}`);
    // a paused drive stays where it is: the wait is the behaviour under test, not a stand-in for an event
    await page.waitForTimeout(300);
    assert.equal(await bx(), paused);
    await panel.screenshot({ path: `${SHOTS}/s3-drive-panel.png` });
    await panel.getByRole('button', { name: 'Forward', exact: true }).click();
    await page.waitForFunction(
      () => Math.abs(window.__plovex.store.getState().sketch.points.find((p) => p.id === 'b').x - 20) < 1e-6,
    );
    const progress = panel.locator('[role=progressbar][aria-valuenow="100"]');
    await progress.waitFor();
    assert.equal(await panel.getByTestId('drive-value').innerText(), '20 mm');
    await page.screenshot({ path: `${SHOTS}/s3-drive-view.png` });
    assert.equal(await store(() => window.__plovex.store.getState().skPast.length), steps);
    await panel.getByRole('button', { name: 'Close', exact: true }).click();
    await panel.waitFor({ state: 'detached' });
    assert.ok(Math.abs((await pointX('b')) - 10) < 1e-6);
    assert.equal(await store(() => window.__plovex.store.getState().skPast.length), steps);
  });

  it('Construction without a selection asks for geometry; Centerline picks its drawing tool', async () => {
    await store(() => window.__plovex.store.getState().setSketchSel([]));
    await button('Construction').click();
    assert.equal(await message(), 'Select sketch geometry first');
    await button('Centerline').click();
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), 'centerline');
    await store(() => window.__plovex.store.getState().setSketchSel(['l2']));
    await button('Construction').click();
    assert.equal((await sketch()).entities.find((e) => e.id === 'l2').construction, true);
  });

  it('Project Geometry brings a box top edge, then its top face, into a sketch on that face, linked to the edges', async () => {
    const rect = [
      [0, 0],
      [40, 0],
      [40, 20],
      [0, 20],
    ];
    const base = {
      id: 'box-s',
      name: 'Sketch9',
      type: 'sketch',
      plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      sketch: {
        points: [{ id: 'o', x: 0, y: 0, fixed: true }, ...rect.map(([x, y], i) => ({ id: `q${i}`, x, y }))],
        entities: rect.map((_, i) => ({ id: `m${i}`, kind: 'line', p1: `q${i}`, p2: `q${(i + 1) % 4}` })),
        constraints: [],
      },
      geom: rect.map((a, i) => ({ id: `m${i}`, k: 'line', a, b: rect[(i + 1) % 4] })),
      regions: [{ loops: [rect.map((a, i) => ({ k: 'line', a, b: rect[(i + 1) % 4] }))], area: 800 }],
    };
    const box = {
      id: 'box-e',
      name: 'Extrusion9',
      type: 'extrude',
      sketch: 'box-s',
      regions: [0],
      distance: 10,
      distance2: 0,
      direction: 'one',
      through: false,
      reverse: false,
      operation: 'new',
    };
    const top = {
      id: 'top-s',
      name: 'Sketch10',
      type: 'sketch',
      plane: { origin: [0, 0, 10], xDir: [1, 0, 0], normal: [0, 0, 1] },
      sketch: { points: [{ id: 'o', x: 0, y: 0, fixed: true }], entities: [], constraints: [] },
      geom: [],
      regions: [],
    };
    await store(() => window.__plovex.store.getState().cancelSketch());
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'model');
    await store((features) => window.__plovex.store.getState().commit(features), [base, box, top]);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result?.features.some((f) => f.id === 'box-e' && f.ok) && s.result.meshes.length > 0;
    });
    await store(() => window.__plovex.store.getState().editSketch('top-s'));
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    await afterViewFlight(page);
    // the view looks straight down onto the face: read its frame from the cursor read-out
    const host = await page.locator('.viewport-host').boundingBox();
    const [ax, ay] = [host.x + host.width / 2, host.y + host.height / 2];
    await page.mouse.move(ax, ay);
    await frames();
    const a = await kit.coords();
    await page.mouse.move(ax + 100, ay - 100);
    await frames();
    const b = await kit.coords();
    const k = 100 / (b[0] - a[0]);
    const px = ([u, v]) => [ax + k * (u - a[0]), ay - k * (v - a[1])];

    await button('Project Geometry').click();
    assert.equal(
      (await prompt()).step,
      'Click a model edge or face, or a 3D sketch point / line, to project it into the sketch',
    );
    // the front top edge runs along y = 0 from x = 0 to 40
    const [ex, ey] = px([20, 0]);
    await page.mouse.move(ex, ey, { steps: 3 });
    await frames();
    await page.screenshot({ path: `${SHOTS}/s3-project-hover.png` });
    await page.mouse.click(ex, ey);
    await frames();
    const s = await sketch();
    const lines = s.entities.filter((e) => e.kind === 'line');
    assert.equal(lines.length, 1, JSON.stringify(s.entities));
    assert.equal(lines[0].srcM?.el, 'edge');
    const ends = [lines[0].p1, lines[0].p2].map((id) => s.points.find((p) => p.id === id));
    assert.ok(ends.every((p) => p.fixed && Math.abs(p.y) < 1e-3));
    assert.deepEqual(
      ends.map((p) => Math.round(p.x)).sort((x, y) => x - y),
      [0, 40],
    );
    // empty space beside the box
    const [fx, fy] = px([46, 26]);
    await page.mouse.click(fx, fy);
    assert.equal(await message(), 'Click a model edge or face to project');
    // inside the top face: its four edges, the one already there not made twice
    const [gx, gy] = px([20, 10]);
    await page.mouse.move(gx, gy, { steps: 3 });
    await frames();
    await page.screenshot({ path: `${SHOTS}/s3-project-face.png` });
    await page.mouse.click(gx, gy);
    await frames();
    const after = await sketch();
    assert.equal(after.entities.filter((e) => e.kind === 'line' && e.srcM?.el === 'edge').length, 4);
    await page.screenshot({ path: `${SHOTS}/s3-project-done.png` });
  });
});
