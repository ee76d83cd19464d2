// The form environment's tools in the browser front end. The face tool builds a form face by face:
// four clicks on the free-corner plane make the first face, clicks that name fewer than three
// different corners are refused with the status text and leave the cage (and its vertex list) as
// it was, and a face drawn onto two corners of an existing one joins it with a matching winding as
// one undo step. A primitive placed with a click on a model face lies on that face's plane,
// centred at the click, and Finish Form rebuilds it into a body of its own.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { boxPart } from './fixtures.mjs';
import { finishForm, formProbe } from './form_kit.mjs';
import { frames, openWorkbench } from './harness.mjs';

const SHOTS = resolve(import.meta.dirname, '../build/shots');
const REFUSED = 'The face needs at least three different corners';

const sub = (a, b) => a.map((x, i) => x - b[i]);
const dot = (a, b) => a.reduce((s, x, i) => s + x * b[i], 0);
const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
const dist = (a, b) => Math.hypot(...sub(a, b));

/** The normal of a cage face by its first three corners (the order it is wound in). */
function faceNormal(cage, face) {
  const [a, b, c] = face.slice(0, 3).map((v) => cage.verts[v]);
  return cross(sub(b, a), sub(c, a));
}

describe('form face tool', () => {
  let session;
  let page;
  let state;
  let clientOf;
  const corners = () => page.locator('section[aria-label="Face"] .trailing').textContent();

  /** Clicks a corner: a vertex index (clicked where it shows) or a world point on the tool's plane. */
  async function click(corner) {
    const s = await state();
    const at = await clientOf(typeof corner === 'number' ? s.cage.verts[corner] : corner);
    await page.mouse.click(at.x, at.y);
  }

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openWorkbench();
    page = session.page;
    ({ state, clientOf } = formProbe(page));
    // Every message shown and every status-bar text, as they come: a shown message is cleared
    // 4 s later, so on a busy machine it can be gone before the test reads the store or the bar.
    await page.evaluate(() => {
      const seen = { store: [], bar: [] };
      window.__seenMessages = seen;
      window.__plovex.store.subscribe((s, prev) => {
        if (s.messageSeq !== prev.messageSeq && s.message) seen.store.push(s.message);
      });
      const bar = document.querySelector('.statusbar');
      const note = () => {
        const text = bar.querySelector('.message')?.textContent;
        if (text) seen.bar.push(text);
      };
      new MutationObserver(note).observe(bar, { subtree: true, childList: true, characterData: true });
    });
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  it('four clicks on the plane make the first face, facing along the plane normal', async () => {
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.locator('section[aria-label="Box"]').waitFor();
    // Escape ends the box being placed and leaves an empty form open
    await page.keyboard.press('Escape');
    await page.locator('section[aria-label="Edit Form"]').waitFor();
    await page.locator('.ribbon').getByRole('button', { name: 'Face', exact: true }).click();
    await page.locator('section[aria-label="Face"]').waitFor();
    assert.equal(await corners(), '0 / 4 corners');
    const square = [
      [0, 0, 0],
      [20, 0, 0],
      [20, 0, 20],
      [0, 0, 20],
    ];
    for (const [i, p] of square.entries()) {
      await click(p);
      if (i < 3) await page.waitForFunction((n) => window.__plovexForm.store.getState().tool?.pts.length === n, i + 1);
    }
    await page.waitForFunction(() => window.__plovexForm.store.getState().cage.faces.length === 1);
    const s = await state();
    assert.equal(s.cage.verts.length, 4);
    assert.equal(s.hist.length, 1);
    assert.equal(await corners(), '0 / 4 corners');
    // each new corner lies on the plane y = 0 where it was clicked (to a pixel or so)
    for (const [i, p] of square.entries()) {
      assert.equal(s.cage.verts[i][1], 0);
      assert.ok(dist(s.cage.verts[i], p) < 0.5, `corner ${i} at ${s.cage.verts[i]}`);
    }
    assert.ok(faceNormal(s.cage, s.cage.faces[0])[1] > 0, 'the face does not face along +Y');
    assert.deepEqual(s.frame?.normal, [0, 1, 0]);
  });

  const refusals = [
    ['two existing vertices clicked twice each', [0, 0, 1, 1]],
    [
      'two new points clicked twice each',
      [
        [-15, 0, -25],
        [-15, 0, -25],
        [10, 0, -25],
        [10, 0, -25],
      ],
    ],
    ['one vertex and one new point, alternately', [2, [35, 0, 35], 2, [35, 0, 35]]],
  ];
  for (const [name, clicks] of refusals)
    it(`refuses a face of ${name}, adding no vertex`, async () => {
      const before = await state();
      // the last refusal's text clears first, so that this one shows in the bar as a change
      await page.waitForFunction(() => window.__plovex.store.getState().message === null);
      await page.evaluate(() => {
        window.__seenMessages.store.length = 0;
        window.__seenMessages.bar.length = 0;
      });
      for (const c of clicks) await click(c);
      await page.waitForFunction(() => window.__seenMessages.store.length > 0);
      const seen = await page.evaluate(() => window.__seenMessages);
      assert.deepEqual(seen.store, [{ text: REFUSED, level: 'error' }]);
      await page.waitForFunction((text) => window.__seenMessages.bar.includes(text), REFUSED);
      const after = await state();
      assert.deepEqual(after.cage, before.cage);
      assert.equal(after.hist.length, before.hist.length);
      assert.deepEqual(after.tool?.pts, []);
      assert.equal(await corners(), '0 / 4 corners');
    });

  it('a face on two corners of the first joins it wound the other way round, as one undo step', async () => {
    const before = await state();
    // clicked along the first face's own direction of the shared edge, so the tool has to turn it
    const first = before.cage.faces[0];
    const forward = first[(first.indexOf(1) + 1) % 4] === 2 ? [1, 2] : [2, 1];
    // then round the new side: beside the second clicked corner first, at x = 40
    const beside = (v) => [40, 0, before.cage.verts[v][2]];
    for (const c of [...forward, beside(forward[1]), beside(forward[0])]) await click(c);
    await page.waitForFunction(() => window.__plovexForm.store.getState().cage.faces.length === 2);
    await frames(page);
    await page.screenshot({ path: `${SHOTS}/form-face-tool.png` });
    const s = await state();
    assert.equal(s.cage.verts.length, 6, 'the clicked vertices were not reused');
    assert.deepEqual(s.cage.verts.slice(0, 4), before.cage.verts);
    assert.equal(s.hist.length, before.hist.length + 1);
    const added = s.cage.faces[1];
    assert.deepEqual(
      [...added].sort((a, b) => a - b),
      [1, 2, 4, 5],
    );
    const directed = (f) => f.map((v, i) => `${v}>${f[(i + 1) % f.length]}`);
    const old = new Set(directed(s.cage.faces[0]));
    const edges = directed(added);
    assert.ok(
      edges.some((e) => old.has(e.split('>').reverse().join('>'))),
      'the new face does not run the shared edge backwards',
    );
    assert.ok(!edges.some((e) => old.has(e)), 'the two faces run the shared edge the same way');
    assert.ok(faceNormal(s.cage, added)[1] > 0);
    // the tool stays for the next face until Escape
    assert.equal(await corners(), '0 / 4 corners');
    await page.keyboard.press('Escape');
    assert.match(await page.locator('[data-testid="form-summary"]').textContent(), /^2 faces · open → surface body/);

    await page.keyboard.press('Control+z');
    await page.waitForFunction(() => window.__plovexForm.store.getState().cage.faces.length === 1);
    assert.deepEqual((await state()).cage, before.cage);
    await page.keyboard.press('Control+y');
    await page.waitForFunction(() => window.__plovexForm.store.getState().cage.faces.length === 2);
    assert.deepEqual((await state()).cage, s.cage);
  });

  it('Finish Form rebuilds the two faces into one surface body', async () => {
    const { features, result } = await finishForm(page);
    assert.deepEqual(
      features.map((f) => [f.type, f.faces.length, f.verts.length]),
      [['form', 2, 6]],
    );
    assert.equal(result.features[0].ok, true, JSON.stringify(result.features[0]));
    assert.equal(result.bodies.length, 1);
  });
});

describe('form primitive placed on a model face', () => {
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
    await form((f) => window.__plovex.store.getState().commit(f), boxPart(40, 20, 10).features);
    await page.waitForFunction(() => {
      const r = window.__plovex.store.getState().result;
      return r?.features.length === 2 && r.features.every((f) => f.ok) && r.bodies.length === 1;
    });
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  // [face, a point on it, its outward normal, the placement the card shows: a plane square to an
  // origin plane (same normal and x direction) is named after it, any other is "Face"]
  const faces = [
    ['top', [28, 6, 10], [0, 0, 1], 'XY'],
    ['side at x = 40', [40, 12, 4], [1, 0, 0], 'Face'],
    ['side at y = 20', [22, 20, 6], [0, 1, 0], 'Face'],
    ['top again', [12, 14, 10], [0, 0, 1], 'XY'],
  ];
  for (const [name, point, normal, shown] of faces)
    it(`a click on the ${name} face puts the box being placed onto it, centred at the click`, async () => {
      if (!(await form(() => window.__plovexForm.store.getState().active))) {
        await page.getByRole('button', { name: 'Create Form', exact: true }).click();
        await page.locator('section[aria-label="Box"]').waitFor();
        await frames(page);
      }
      const at = await clientOf(point);
      await page.mouse.click(at.x, at.y);
      await page.waitForFunction(
        (n) => window.__plovexForm.store.getState().tool?.plane.normal.every((x, i) => Math.abs(x - n[i]) < 1e-9),
        normal,
      );
      const tool = (await state()).tool;
      // the tool's plane is the face's plane, and the centre the clicked point on it
      assert.ok(Math.abs(dot(sub(tool.plane.origin, point), normal)) < 1e-6, `plane through ${tool.plane.origin}`);
      assert.ok(Math.abs(dot(sub(tool.center, point), normal)) < 1e-6, `centre ${tool.center} is off the face`);
      assert.ok(dist(tool.center, point) < 0.5, `centre ${tool.center} is not at the click ${point}`);
      assert.ok(Math.abs(dot(tool.plane.xDir, normal)) < 1e-9);
      const placement = page.locator('section[aria-label="Box"] [role="group"][aria-label="Placement"]');
      assert.equal(await placement.locator('button[aria-pressed="true"]').textContent(), shown);
      // the box shown is the default 40 mm one, centred at the click and square to the face
      const cage = await form(() => window.__plovexForm.actions.toolCage());
      const mean = [0, 1, 2].map((i) => cage.verts.reduce((s, p) => s + p[i], 0) / cage.verts.length);
      assert.ok(dist(mean, tool.center) < 1e-6, `cage centred at ${mean}`);
      const heights = cage.verts.map((p) => dot(sub(p, tool.center), normal));
      assert.ok(Math.abs(Math.max(...heights) - 20) < 1e-6 && Math.abs(Math.min(...heights) + 20) < 1e-6);
      await frames(page);
      await page.screenshot({ path: `${SHOTS}/form-place-${name.replace(/\W+/g, '-')}.png` });
    });

  it('OK places it with the face as the form frame, and Finish Form gives a second body', async () => {
    const tool = (await state()).tool;
    const placed = await form(() => window.__plovexForm.actions.toolCage());
    await page.locator('section[aria-label="Box"]').getByRole('button', { name: /^OK/ }).click();
    await page.locator('[data-testid="form-summary"]').waitFor();
    const s = await state();
    assert.deepEqual(s.cage, placed);
    assert.deepEqual(s.frame, { ...tool.plane, origin: tool.center });
    const { features, result } = await finishForm(page);
    assert.deepEqual(
      features.map((f) => f.type),
      ['sketch', 'extrude', 'form'],
    );
    assert.ok(
      result.features.every((f) => f.ok),
      JSON.stringify(result.features),
    );
    assert.equal(result.bodies.length, 2);
    assert.deepEqual(features[2].frame, s.frame);
    // the placed box is the default box moved: the same smooth volume
    const volumes = result.bodies.map((b) => b.volume).sort((a, b) => a - b);
    assert.ok(Math.abs(volumes[0] - 40 * 20 * 10) < 1e-3, `volumes ${volumes}`);
    assert.ok(Math.abs(volumes[1] - 50358.674) < 0.01, `volumes ${volumes}`);
    await frames(page);
    await page.screenshot({ path: `${SHOTS}/form-placed-on-face.png` });
  });
});

describe('form panel layout', () => {
  let session;
  let page;
  let form;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openWorkbench();
    page = session.page;
    ({ form } = formProbe(page));
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.locator('section[aria-label="Box"]').waitFor();
  });

  after(async () => {
    await session?.close();
    assert.deepEqual(session?.failures ?? [], []);
  });

  /** Every drawn element of the card that pokes out of the card or the column it sits in. */
  const overflowing = (label) =>
    page.evaluate((name) => {
      const card = document.querySelector(`.right section[aria-label="${name}"]`);
      const column = card.closest('.right').getBoundingClientRect();
      const box = card.getBoundingClientRect();
      const left = Math.max(box.left, column.left) - 0.5;
      const right = Math.min(box.right, column.right) + 0.5;
      return [...card.querySelectorAll('*')]
        .map((e) => ({ e, r: e.getBoundingClientRect() }))
        .filter(({ r }) => r.width > 0 && (r.left < left || r.right > right))
        .map(
          ({ e, r }) =>
            `${e.tagName.toLowerCase()}.${e.className} "${e.getAttribute('aria-label') ?? ''}" ${r.left}..${r.right}`,
        );
    }, label);

  // [window, card, how to get there]
  const cases = [
    ['1500 × 940', 'Box', null],
    ['1500 × 940', 'Edit Form', 'a picked vertex'],
    ['900 × 640', 'Edit Form', 'a picked vertex'],
    ['900 × 640', 'Box', 'the next box'],
  ];
  for (const [size, card, step] of cases)
    it(`the ${card} card keeps every field inside it at ${size}${step ? ` with ${step}` : ''}`, async () => {
      const [width, height] = size.split(' × ').map(Number);
      await page.setViewportSize({ width, height });
      if (step === 'a picked vertex' && card === 'Edit Form') {
        if (await page.locator('section[aria-label="Box"]').count())
          await page.locator('section[aria-label="Box"]').getByRole('button', { name: /^OK/ }).click();
        await form(() => window.__plovexForm.actions.select({ verts: [0], edges: [], faces: [] }, 'set'));
        await page.locator('section[aria-label="Edit Form"] input[aria-label="X"]').waitFor();
      }
      if (step === 'the next box') {
        await page.locator('.ribbon').getByRole('button', { name: 'Box', exact: true }).click();
        await page.locator('section[aria-label="Box"]').waitFor();
      }
      await frames(page);
      const section = page.locator(`.right section[aria-label="${card}"]`);
      await section.screenshot({ path: `${SHOTS}/form-card-${card.replace(/\W+/g, '-')}-${width}.png` });
      assert.deepEqual(await overflowing(card), []);
    });
});
