// Picking a form cage in the browser front end where its items lie on one line to the eye. Seen
// from the top (the view cube's top face) in the orthographic view, each top edge of the box
// cage covers the bottom edge under it: a click on it picks the top edge, the one nearest the
// eye, with every selection filter that takes edges. An empty part in the form environment says
// how a form is started, not how a sketch is extruded.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { formProbe } from './form_kit.mjs';
import { afterViewFlight, frames, openWorkbench } from './harness.mjs';

describe('form cage seen from the top', () => {
  let session;
  let page;
  let state;
  let clientOf;

  before(async () => {
    session = await openWorkbench();
    page = session.page;
    ({ state, clientOf } = formProbe(page));
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  it('an empty part in the form environment points at the Form tab and Finish Form', async () => {
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.locator('section[aria-label="Box"]').getByRole('button', { name: /^OK/ }).click();
    await page.locator('section[aria-label="Edit Form"]').waitFor();
    assert.equal(
      await page.locator('.browser-hint').textContent(),
      'Pick a shape on the Form tab, shape its cage, then Finish Form.',
    );
  });

  for (const filter of ['All', 'Edge'])
    it(`a click on a top edge picks it, not the bottom edge under it (filter ${filter})`, async () => {
      const panel = page.locator('section[aria-label="Edit Form"]');
      await panel.getByRole('button', { name: filter, exact: true }).click();
      // the view cube's top face, above its middle, in the home view
      await page.keyboard.press('F6');
      await afterViewFlight(page);
      const box = await page.locator('.viewport-host').boundingBox();
      await page.mouse.click(box.x + box.width - 62, box.y + 30);
      await afterViewFlight(page);
      const look = await page.evaluate(() => window.__plovexForm.viewDir());
      assert.deepEqual(
        look.map((v) => Math.round(v * 1e6) / 1e6 + 0),
        [0, -1, 0],
      );
      const s = await state();
      const ys = s.cage.verts.map((v) => v[1]);
      const [top, bottom] = [Math.max(...ys), Math.min(...ys)];
      const xs = s.cage.verts.map((v) => v[0]);
      const zs = s.cage.verts.map((v) => v[2]);
      const [left, back] = [Math.min(...xs), Math.min(...zs)];
      // the outer top edge along x at the back, from its left corner, and the bottom edge under it
      const along = [...new Set(xs)].sort((a, b) => a - b)[1];
      const vertex = (p) => s.cage.verts.findIndex((q) => q.every((c, i) => Math.abs(c - p[i]) < 1e-9));
      const a = vertex([left, top, back]);
      const b = vertex([along, top, back]);
      assert.ok(a >= 0 && b >= 0 && vertex([left, bottom, back]) >= 0, 'the box cage has its corners');
      const [pa, pb] = await Promise.all([clientOf(s.cage.verts[a]), clientOf(s.cage.verts[b])]);
      // the bottom edge lies under the top one to the pixel
      const under = await clientOf([left, bottom, back]);
      assert.ok(Math.hypot(under.x - pa.x, under.y - pa.y) < 1, 'the bottom corner shows under the top one');
      await page.mouse.click((pa.x + pb.x) / 2, (pa.y + pb.y) / 2);
      await page.waitForFunction(() => window.__plovexForm.store.getState().sel.edges.length === 1);
      const [edge] = (await state()).sel.edges;
      assert.deepEqual(
        edge
          .split(',')
          .map(Number)
          .sort((x, y) => x - y),
        [a, b].sort((x, y) => x - y),
      );
      await page.keyboard.press('Escape');
      await frames(page);
    });
});
