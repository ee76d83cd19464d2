// The form environment in the browser front end: Create Form places a box, a Shift-drag of a
// vertex's move arrow moves it in 0.01 mm steps while the smooth body follows, a vertex behind the
// body cannot be picked, Escape ends the tool, clears the selection and then only says how to
// leave, the part's letters (E, S, F…) do nothing while the form's own keys act, and Finish Form
// commits Form1 as one undo step, rebuilt into a solid whose volume the property panel shows. The
// environment is photographed in the dark and light theme. With Mirror X on, an Alt-drag of a side
// face's move arrow extrudes it and its mirror image, and the finished form's volume grows by both;
// a dragged box selects the vertices inside it.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { formProbe } from './form_kit.mjs';
import { frames, messageMark, openWorkbench, shownMessage } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('form environment', () => {
  let session;
  let page;
  let form;
  let state;
  let clientOf;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openWorkbench();
    page = session.page;
    ({ form, state, clientOf } = formProbe(page));
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  it('Create Form places a box with its card, and OK puts it in the cage', async () => {
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'form');
    const card = page.locator('section[aria-label="Box"]');
    await card.waitFor();
    assert.match(await card.textContent(), /Form1/);
    await card.getByRole('button', { name: /^OK/ }).click();
    await page.locator('[data-testid="form-summary"]').waitFor();
    assert.match(await page.locator('[data-testid="form-summary"]').textContent(), /^24 faces · closed → solid body/);
    await frames(page);
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await frames(page);
      await page.screenshot({ path: `${SHOTS}/form-env-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('cannot pick the corner behind the body, picks the one in front, and then a vertex on top', async () => {
    const s = await state();
    const dir = await form(() => window.__plovexForm.viewDir());
    const depth = (p) => p[0] * dir[0] + p[1] * dir[1] + p[2] * dir[2];
    const corners = s.cage.verts
      .map((p, i) => ({ p, i }))
      .filter(({ p }) => p.every((x) => Math.abs(Math.abs(x) - 20) < 1e-9))
      .sort((a, b) => depth(a.p) - depth(b.p));
    assert.equal(corners.length, 8);
    const near = corners[0];
    const far = corners[7];
    const at = async (p) => {
      const c = await clientOf(p);
      await page.mouse.click(c.x, c.y);
      await frames(page);
      return (await state()).sel.verts;
    };
    // the click goes through to the face in front of it
    assert.deepEqual(await at(far.p), [], 'the corner behind the body was picked');
    assert.equal((await state()).sel.faces.length, 1);
    await page.keyboard.press('Escape');
    assert.deepEqual(await at(near.p), [near.i]);
    await page.keyboard.press('Escape');
    const top = s.cage.verts.findIndex(
      (p) => Math.abs(p[0]) < 1e-9 && Math.abs(p[1] - 20) < 1e-9 && Math.abs(p[2]) < 1e-9,
    );
    assert.ok(top >= 0);
    assert.deepEqual(await at(s.cage.verts[top]), [top]);
  });

  it('moves a vertex in 0.01 mm steps with a Shift-drag of its arrow, the body following', async () => {
    const s = await state();
    const v = s.sel.verts[0];
    const p = s.cage.verts[v];
    const before = await form(() => window.__plovexForm.bodyBox());
    const unit = await form(() => window.__plovexForm.manipUnit());
    assert.ok(unit > 0);
    const grip = await clientOf([p[0], p[1] + 0.6 * unit, p[2]]);
    const steps = (await state()).hist.length;
    await page.mouse.move(grip.x, grip.y);
    await page.mouse.down();
    await page.keyboard.down('Shift');
    await page.mouse.move(grip.x, grip.y - 9, { steps: 3 });
    await page.keyboard.up('Shift');
    await page.mouse.up();
    const moved = (await state()).cage.verts[v];
    const dy = moved[1] - p[1];
    assert.ok(dy > 0.05, `moved by ${dy}`);
    assert.ok(Math.abs(dy * 100 - Math.round(dy * 100)) < 1e-6, `${dy} is not in 0.01 mm steps`);
    assert.equal(moved[0], p[0]);
    assert.equal(moved[2], p[2]);
    assert.equal((await state()).hist.length, steps + 1);
    const now = await form(() => window.__plovexForm.bodyBox());
    assert.ok(now[1][1] > before[1][1], 'the smooth body did not follow the cage');
  });

  it('Escape clears the selection, then says how to leave', async () => {
    await page.keyboard.press('Escape');
    assert.deepEqual((await state()).sel.verts, []);
    const mark = await messageMark(page);
    await page.keyboard.press('Escape');
    await shownMessage(page, 'Click Finish Form to leave the form', mark);
    assert.equal((await state()).active, true);
  });

  it("takes none of the part's letters, and its own keys still act", async () => {
    const part = () =>
      page.evaluate(() => {
        const s = window.__plovex.store.getState();
        return { env: s.env, command: s.command?.type ?? null, picking: s.pickingSketchPlane, measure: s.measure };
      });
    const atRest = { env: 'form', command: null, picking: false, measure: null };
    const cage = JSON.stringify((await state()).cage);
    // the part's shortcuts: extrude, sketch, fillet, revolve, chamfer, hole, measure
    for (const key of ['e', 's', 'f', 'r', 'c', 'h', 'm', 'Shift+E']) {
      const mark = await messageMark(page);
      await page.keyboard.press(key);
      await frames(page);
      assert.deepEqual(await part(), atRest, `${key} reached the part`);
      assert.deepEqual(await page.evaluate((m) => window.__plovex.messagesSince(m), mark), [], `${key} said something`);
      const s = await state();
      assert.equal(s.active, true, `${key} ended the form`);
      assert.equal(JSON.stringify(s.cage), cage, `${key} changed the cage`);
    }
    await page.screenshot({ path: `${SHOTS}/form-env-part-letters.png` });

    // the form's own: select all, the display modes by key position, Delete and its undo
    await page.keyboard.press('Control+a');
    assert.equal((await state()).sel.faces.length, 24);
    await page.keyboard.press('Alt+Digit1');
    assert.equal((await state()).display, 'box');
    await page.keyboard.press('Alt+Digit3');
    assert.equal((await state()).display, 'smooth');
    await page.keyboard.press('Delete');
    assert.equal((await state()).cage.faces.length, 0);
    await page.keyboard.press('Control+z');
    assert.equal(JSON.stringify((await state()).cage), cage);
    await page.keyboard.press('Escape');
    assert.deepEqual((await state()).sel.faces, []);
    assert.deepEqual(await part(), atRest);
  });

  it('Finish Form commits Form1 in one undo step and rebuilds it into a solid', async () => {
    const past = await page.evaluate(() => window.__plovex.store.getState().past.length);
    await page
      .getByRole('button', { name: /Finish Form/ })
      .last()
      .click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'model');
    const features = await page.evaluate(() => window.__plovex.store.getState().features);
    assert.deepEqual(
      features.map((f) => [f.type, f.name]),
      [['form', 'Form1']],
    );
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().past.length), past + 1);
    await page.waitForFunction(() => {
      const r = window.__plovex.store.getState().result;
      return r?.features?.[0]?.ok === true && r.bodies?.length === 1;
    });
    const body = await page.evaluate(() => window.__plovex.store.getState().result.bodies[0]);
    // more than the plain box's 50,358.674 mm³ (one vertex was pulled out), less than its 40 mm cube
    assert.ok(body.volume > 50358.674 + 1 && body.volume < 64000, `volume ${body.volume}`);
    const volume = page.locator('.stat', { hasText: 'Volume' }).locator('.stat-value');
    await page.waitForFunction(
      (want) =>
        document.querySelector('.stat .stat-value') &&
        [...document.querySelectorAll('.stat')].some(
          (e) => e.textContent?.startsWith('Volume') && e.textContent.includes(want),
        ),
      (body.volume / 1000).toFixed(2),
    );
    assert.equal(await volume.first().textContent(), (body.volume / 1000).toFixed(2));
  });
});

describe('form environment: symmetry, extrusion and box selection', () => {
  let session;
  let page;
  let form;
  let state;
  let clientOf;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openWorkbench();
    page = session.page;
    ({ form, state, clientOf } = formProbe(page));
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  it('a dragged box picks the vertices inside it', async () => {
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.locator('section[aria-label="Box"]').getByRole('button', { name: /^OK/ }).click();
    await page.locator('[data-testid="form-summary"]').waitFor();
    await frames(page);
    const s = await state();
    const used = [...new Set(s.cage.faces.flat())];
    const pts = await Promise.all(used.map((v) => clientOf(s.cage.verts[v])));
    const xs = pts.map((p) => p.x);
    const ys = pts.map((p) => p.y);
    // a box around the whole cage takes the visible vertices only: some lie behind the body
    await page.mouse.move(Math.min(...xs) - 20, Math.min(...ys) - 20);
    await page.mouse.down();
    await page.mouse.move(Math.max(...xs) + 20, Math.max(...ys) + 20, { steps: 5 });
    await page.screenshot({ path: `${SHOTS}/form-box-select.png` });
    await page.mouse.up();
    const picked = (await state()).sel.verts;
    assert.ok(picked.length > 8 && picked.length < used.length, `${picked.length} of ${used.length} picked`);
    await page.keyboard.press('Escape');
  });

  it('a double click on an edge picks its loop around the box', async () => {
    const s = await state();
    const at = (p) => s.cage.verts.findIndex((q) => q.every((x, i) => Math.abs(x - p[i]) < 1e-9));
    const a = s.cage.verts[at([0, 20, 0])];
    const b = s.cage.verts[at([20, 20, 0])];
    const mid = await clientOf([(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2]);
    await page.mouse.dblclick(mid.x, mid.y);
    await page.waitForFunction(() => window.__plovexForm.store.getState().sel.edges.length === 8);
    const edges = (await state()).sel.edges.map((k) => k.split(',').map(Number));
    // the loop runs round the box in the plane z = 0
    for (const e of edges) for (const v of e) assert.equal(s.cage.verts[v][2], 0);
    await frames(page);
    await page.screenshot({ path: `${SHOTS}/form-edge-loop.png` });
    await page.keyboard.press('Escape');
  });

  it('Alt-drag of a side face with Mirror X extrudes both sides, and the volume grows', async () => {
    await page.getByRole('button', { name: 'Mirror X', exact: true }).first().click();
    await page.waitForFunction(() => window.__plovexForm.store.getState().sym.mirror[0] === true);
    const s = await state();
    const face = s.cage.faces.findIndex(
      (f) => f.every((v) => s.cage.verts[v][0] === 20) && f.some((v) => s.cage.verts[v][1] > 0),
    );
    assert.ok(face >= 0);
    await form((f) => window.__plovexForm.actions.select({ verts: [], edges: [], faces: [f] }, 'set'), face);
    await frames(page);
    const centre = [0, 1, 2].map((i) => s.cage.faces[face].reduce((sum, v) => sum + s.cage.verts[v][i], 0) / 4);
    const unit = await form(() => window.__plovexForm.manipUnit());
    assert.ok(unit > 0);
    // the manipulator's z arrow runs along the face normal, +X
    const grip = await clientOf([centre[0] + 0.6 * unit, centre[1], centre[2]]);
    const far = await clientOf([centre[0] + 0.6 * unit + 10, centre[1], centre[2]]);
    const steps = (await state()).hist.length;
    await page.mouse.move(grip.x, grip.y);
    await page.keyboard.down('Alt');
    await page.mouse.down();
    await page.mouse.move(far.x, far.y, { steps: 6 });
    await page.mouse.up();
    await page.keyboard.up('Alt');
    await frames(page);
    await page.screenshot({ path: `${SHOTS}/form-alt-extrude.png` });
    const after = await state();
    assert.equal(after.cage.faces.length, 24 + 8, 'the face and its mirror image were not both extruded');
    assert.equal(after.hist.length, steps + 1);
    const xs = after.cage.verts.map((p) => p[0]);
    const out = Math.max(...xs);
    assert.ok(out > 25, `pulled out to x = ${out}`);
    assert.ok(Math.abs(Math.min(...xs) + out) < 1e-9, 'the mirror side did not follow mirrored');
    await page
      .getByRole('button', { name: /Finish Form/ })
      .last()
      .click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'model');
    await page.waitForFunction(() => {
      const r = window.__plovex.store.getState().result;
      return r?.features?.[0]?.ok === true && r.bodies?.length === 1;
    });
    const body = await page.evaluate(() => window.__plovex.store.getState().result.bodies[0]);
    assert.ok(body.volume > 50358.674 + 1000, `volume ${body.volume}`);
    const features = await page.evaluate(() => window.__plovex.store.getState().features);
    assert.deepEqual(features[0].symmetry, { mirror: [true, false, false] });
  });
});
