// Drags in the sketch editor in Chromium against the real service: a Two Point Rectangle and a
// Center Point Circle drawn by press-drag-release (the circle from a corner of the rectangle,
// reusing that point), and a spline's tangent handle dragged with Select and freed again by a
// double click. Screenshots of the spline with its handles go to /tmp/s5-handles*.png.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openSketchPage } from './sketch_kit.mjs';

const dist = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1]);

describe('drags of the sketch editor', () => {
  let kit;
  let page, store, sketch, frames, clickAt, dragFrom, type;
  /** a sketch position `dx`, `dy` pixels from the view's middle (clear of the tool column and cube) */
  let at;
  /** the size of a pixel in sketch units */
  let pxMm;

  before(async () => {
    kit = await openSketchPage();
    ({ page, store, sketch, frames, clickAt, dragFrom, type } = kit);
    const box = await page.locator('.viewport-host').boundingBox();
    const [cx, cy] = [box.x + box.width * 0.4, box.y + box.height / 2];
    const { k, ox, oy } = kit.frame;
    pxMm = 1 / k;
    at = (dx, dy) => [(cx + dx - ox) / k, (oy - cy - dy) / k];
  });

  after(async () => {
    assert.deepEqual(kit?.failures ?? [], []);
    await kit?.close();
  });

  const pos = (s, id) => {
    const p = s.points.find((q) => q.id === id);
    return [p.x, p.y];
  };
  const added = (before, now) => {
    const known = new Set(before.entities.map((e) => e.id));
    return now.entities.filter((e) => !known.has(e.id));
  };
  const pick = async (label, name) => {
    await kit.pickTool(label);
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), name);
  };

  it('draws a rectangle by dragging from one corner to the other', async () => {
    await pick('Two Point Rectangle', 'rect');
    const s0 = await sketch();
    const [a, b] = [at(-300, -160), at(-120, -40)];
    await dragFrom(a, b);
    const s = await sketch();
    const lines = added(s0, s);
    assert.deepEqual(
      lines.map((e) => e.kind),
      ['line', 'line', 'line', 'line'],
    );
    const corners = lines.map((l) => pos(s, l.p1));
    const expected = [a, [b[0], a[1]], b, [a[0], b[1]]];
    corners.forEach((c, i) => assert.ok(dist(c, expected[i]) < 2 * pxMm, `corner ${i}: ${c} vs ${expected[i]}`));
    const hv = s.constraints.filter((c) => lines.some((l) => c.refs[0] === l.id)).map((c) => c.kind);
    assert.deepEqual(hv, ['horizontal', 'vertical', 'horizontal', 'vertical']);
    assert.equal(
      await store(() => window.__plovex.store.getState().sketchPrompt?.step),
      'Click the first corner (or press and drag)',
    );
  });

  it('draws a circle by dragging from its centre, reusing the rectangle corner it starts on', async () => {
    await pick('Center Point Circle', 'circle');
    const s0 = await sketch();
    const rect = added({ entities: [] }, s0).filter((e) => e.kind === 'line');
    const corner = rect[2].p1;
    const c = pos(s0, corner);
    // pressed a few pixels off the corner: the centre snaps onto it
    const to = at(-40, -40);
    await dragFrom([c[0] + 3 * pxMm, c[1] - 2 * pxMm], to);
    const s = await sketch();
    const [circle] = added(s0, s);
    assert.equal(circle?.kind, 'circle');
    assert.equal(circle.c, corner);
    assert.equal(s.points.length, s0.points.length);
    assert.ok(Math.abs(circle.r - dist(c, to)) < 2 * pxMm, `radius ${circle.r} vs ${dist(c, to)}`);
  });

  it('drags a spline tangent handle with Select and frees it with a double click', async () => {
    await pick('Spline', 'spline');
    const s0 = await sketch();
    for (const p of [at(-320, 200), at(-200, 120), at(-80, 200)]) await clickAt(p);
    await type('Enter');
    let s = await sketch();
    const [spline] = added(s0, s);
    assert.equal(spline?.kind, 'spline');
    const fit = spline.pts.map((id) => pos(s, id));
    // the natural cubic through three points: the middle derivative, and its handle a third of the next chord along it
    const [h0, h1] = [dist(fit[0], fit[1]), dist(fit[1], fit[2])];
    const d1 = [0, 1].map((k) => ((fit[1][k] - fit[0][k]) * h1) / h0 + ((fit[2][k] - fit[1][k]) * h0) / h1);
    const mid = [0, 1].map((k) => fit[1][k] + (d1[k] / (h0 + h1)) * (h1 / 3));

    await type('Escape');
    assert.equal(await store(() => window.__plovex.store.getState().sketchTool), 'select');
    await clickAt(fit[1]);
    assert.deepEqual(await store(() => window.__plovex.store.getState().sketchSel), [spline.pts[1]]);
    await page.screenshot({ path: '/tmp/s5-handles-free.png' });

    const target = [mid[0] + 20 * pxMm, mid[1] + 30 * pxMm];
    await dragFrom([mid[0] + 2 * pxMm, mid[1]], target);
    s = await sketch();
    const after = s.entities.find((e) => e.id === spline.id);
    assert.deepEqual(
      after.tangents.map((t) => t !== null),
      [false, true, false],
    );
    const want = [0, 1].map((k) => ((target[k] - fit[1][k]) * 3) / h1);
    assert.ok(dist(after.tangents[1], want) < 0.05 * Math.hypot(...want), `${after.tangents[1]} vs ${want}`);
    assert.deepEqual(
      spline.pts.map((id) => pos(s, id)),
      fit,
    );
    await page.mouse.move(...kit.px(at(-400, 0)));
    await frames();
    await page.screenshot({ path: '/tmp/s5-handles-set.png' });

    // the set handle's mirror end, through the fit point
    const mirror = [2 * fit[1][0] - target[0], 2 * fit[1][1] - target[1]];
    await page.mouse.dblclick(...kit.px(mirror));
    await frames();
    s = await sketch();
    assert.equal(
      s.entities.find((e) => e.id === spline.id).tangents,
      undefined,
      'a double click on the handle end frees the fit point',
    );
  });
});
