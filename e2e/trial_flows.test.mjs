// A new designer's first steps in Chromium against the real service: a sheet-metal part started
// from its own tab and sketched on the XZ plane clicked in the view; a sketch on the YZ plane by a
// double click in the browser; two tabs that each keep their own camera, and a sketch framed when
// it is entered off screen; menus opened in the window's bottom-right corner that stay inside it;
// the shortcuts closed by Escape. Screenshots land in /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { boxPart } from './fixtures.mjs';
import { afterViewFlight, openWorkbench } from './harness.mjs';

const SHOTS = '/tmp/shots';
const W = 1500;
const H = 940;

describe('a new designer’s flows', () => {
  let wb;
  let page;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const ribbonButton = (label) =>
    page.locator('.rb-body .rb-btn', { has: page.locator(`.rb-label:text-is("${label}")`) });
  const shot = (name) => page.screenshot({ path: `${SHOTS}/trial-${name}.png` });
  const canvasBox = () => page.locator('.viewport-canvas').boundingBox();
  const camera = () => st(() => window.__plovex.camera());
  const settled = () =>
    page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result !== null && s.result.features.length === s.features.length;
    });

  /** Where a world point shows in the page, worked out from the view's camera (orthographic). */
  const screenOf = async (p) => {
    const cam = await camera();
    const box = await canvasBox();
    const sub = (a, b) => a.map((v, i) => v - b[i]);
    const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
    const norm = (a) => a.map((v) => v / Math.hypot(...a));
    const forward = cam.dir.map((v) => -v);
    const right = norm(cross(forward, cam.up));
    const up = cross(right, forward);
    const wpp = 300 / cam.zoom / box.height;
    const d = sub(p, cam.target);
    return { x: box.x + box.width / 2 + dot(d, right) / wpp, y: box.y + box.height / 2 - dot(d, up) / wpp };
  };

  /** Makes a new design of that kind from the new-design dialog. */
  const newDesign = async (kind) => {
    await page.click('.doc-tab-new');
    await page.waitForSelector('.new-design');
    await page.click(`.kind-card:has-text("${kind}")`);
    await page.press('.new-design input', 'Enter');
    await page.waitForSelector('.new-design', { state: 'detached' });
  };

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    wb = await openWorkbench({ viewport: { width: W, height: H } });
    page = wb.page;
  });

  after(async () => {
    await wb?.close();
    assert.deepEqual(wb?.failures, []);
  });

  it('New › Sheet Metal Part, Start 2D Sketch: the origin planes show and a click on XZ opens the sketch', async () => {
    await newDesign('Sheet Metal Part');
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'sheet');
    await ribbonButton('Start 2D Sketch').first().click();
    assert.equal(await st(() => window.__plovex.store.getState().pickingSketchPlane), true);
    await afterViewFlight(page);
    await shot('sheet-planes');
    // the middle of the XZ square, which the other two planes do not cover in the home view
    const p = await screenOf([30, 0, 30]);
    await page.mouse.move(p.x, p.y);
    await page.mouse.click(p.x, p.y);
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    const s = await st(() => {
      const state = window.__plovex.store.getState();
      return { env: state.env, plane: state.features.find((f) => f.id === state.editSketchId)?.plane };
    });
    assert.equal(s.env, 'sheet');
    assert.deepEqual(
      s.plane.normal.map((v) => Math.round(v)),
      [0, 1, 0],
    );
    await afterViewFlight(page);
    await shot('sheet-sketch-xz');
    await page.locator('button', { hasText: 'Finish Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'model');
  });

  it('a double click on "YZ Plane" in the browser opens a sketch on it', async () => {
    await newDesign('Part Design');
    await page.locator('.tree-row', { hasText: 'Origin' }).first().click();
    const row = page.locator('.tree-row', { has: page.locator('.row-name:text-is("YZ Plane")') });
    assert.equal(await row.getAttribute('title'), 'Double-click to sketch on this plane');
    await row.dblclick();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    const plane = await st(() => {
      const state = window.__plovex.store.getState();
      return state.features.find((f) => f.id === state.editSketchId)?.plane;
    });
    assert.deepEqual(plane.normal, [1, 0, 0]);
    await afterViewFlight(page);
    await shot('yz-sketch');
    await page.keyboard.press('Escape');
    await page.locator('button', { hasText: 'Finish Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'model');
  });

  it('each tab keeps its own camera, and a sketch entered off screen is framed', async () => {
    // a large part in this tab, seen whole
    await st((part) => window.__plovex.store.getState().commit(part.features), boxPart(400, 300, 50));
    await settled();
    await st(() => window.__plovex.store.getState().requestView('fit'));
    await afterViewFlight(page);
    const large = await camera();
    await shot('tab-large');

    // a small one in a new tab, zoomed in on
    await newDesign('Part Design');
    await st((part) => window.__plovex.store.getState().commit(part.features), boxPart(10, 10, 10));
    await settled();
    await st(() => window.__plovex.store.getState().requestView('fit'));
    await afterViewFlight(page);
    const small = await camera();
    assert.ok(small.zoom > 4 * large.zoom, `the small part is seen closer: ${small.zoom} against ${large.zoom}`);

    const tabs = page.locator('.doc-tab');
    const count = await tabs.count();
    await tabs.nth(count - 2).click();
    await page.waitForFunction((n) => window.__plovex.store.getState().features.length === n, 2);
    await afterViewFlight(page);
    assert.deepEqual(await camera(), large, 'the large part’s tab shows it as it was left');
    await shot('tab-large-back');
    await tabs.nth(count - 1).click();
    await afterViewFlight(page);
    assert.deepEqual(await camera(), small);

    // back on the large part, zoomed far into a corner: editing its sketch frames the 400 × 300 rectangle
    await tabs.nth(count - 2).click();
    await afterViewFlight(page);
    for (let i = 0; i < 12; i++) await page.mouse.wheel(0, -400);
    await afterViewFlight(page);
    await page.locator('.tree-row', { has: page.locator('.row-name:text-is("Sketch1")') }).dblclick();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
    await afterViewFlight(page);
    await shot('sketch-framed');
    const box = await canvasBox();
    for (const corner of [
      [0, 0, 0],
      [400, 0, 0],
      [400, 300, 0],
      [0, 300, 0],
    ]) {
      const at = await screenOf(corner);
      assert.ok(
        at.x >= box.x && at.x <= box.x + box.width && at.y >= box.y && at.y <= box.y + box.height,
        `corner ${corner} shows at ${at.x.toFixed(0)}, ${at.y.toFixed(0)}`,
      );
    }
    await page.locator('button', { hasText: 'Finish Sketch' }).first().click();
    await page.waitForFunction(() => window.__plovex.store.getState().mode === 'model');
  });

  it('a menu opened in the bottom-right corner lies inside the window', async () => {
    const inside = async (selector) => {
      const b = await page.locator(selector).first().boundingBox();
      assert.ok(b, `${selector} is open`);
      assert.ok(
        b.x >= 0 && b.y >= 0 && b.x + b.width <= W && b.y + b.height <= H,
        `${selector} at ${JSON.stringify(b)}`,
      );
    };
    // the assembly view's menu over empty space
    await newDesign('Assembly Design');
    await page.waitForFunction(() => !!window.__plovexAsm);
    const box = await canvasBox();
    await page.mouse.click(box.x + box.width - 6, box.y + box.height - 6, { button: 'right' });
    await page.waitForSelector('.asm-menu');
    await shot('asm-menu-corner');
    await inside('.asm-menu');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.asm-menu', { state: 'detached' });
    // the assembly's name shows whole where the browser has room for it; the count gives way
    // the text's own width against its box: scrollWidth rounds away a cut of a fraction of a pixel
    const name = await page.$eval('.asm-browser .browser-title > span:first-child', (e) => {
      const text = document.createRange();
      text.selectNodeContents(e);
      return { text: e.textContent, cut: text.getBoundingClientRect().width > e.getBoundingClientRect().width };
    });
    assert.deepEqual(name, { text: 'Assembly1', cut: false });
  });

  it('the Size of a smooth form box 40 wide reads 40, and Zoom All in the form takes its cage in', async () => {
    await newDesign('Part Design');
    await page.getByRole('button', { name: 'Create Form', exact: true }).click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'form');
    await page.locator('section[aria-label="Box"]').getByRole('button', { name: /^OK/ }).click();
    await page.locator('[data-testid="form-summary"]').waitFor();
    // zoomed far in, Zoom All frames the whole cage again
    for (let i = 0; i < 12; i++) await page.mouse.wheel(0, -400);
    await afterViewFlight(page);
    await st(() => window.__plovex.store.getState().requestView('fit'));
    await afterViewFlight(page);
    const cage = await st(() => window.__plovexForm.store.getState().cage.verts);
    const box = await canvasBox();
    for (const v of cage) {
      const at = await screenOf(v);
      assert.ok(
        at.x > box.x && at.x < box.x + box.width && at.y > box.y && at.y < box.y + box.height,
        `cage point ${v}`,
      );
    }
    await shot('form-zoom-all');
    await page
      .getByRole('button', { name: /Finish Form/ })
      .last()
      .click();
    await page.waitForFunction(() => window.__plovex.store.getState().env === 'model');
    await settled();
    const bbox = await st(() => window.__plovex.store.getState().result.bodies[0].bbox);
    const size = [0, 1, 2].map((i) => bbox[i + 3] - bbox[i]);
    for (const s of size) assert.ok(Math.abs(s - 40) < 1e-4, `size ${size}`);
    const shown = await page.locator('.stat', { hasText: 'Size' }).locator('.stat-value').first().textContent();
    assert.equal(shown, '40×40×40');
    await shot('form-size');
  });

  it('Escape closes the shortcuts', async () => {
    await page.click('button[aria-label="Help"]');
    await page.waitForSelector('.help-dialog');
    await shot('shortcuts');
    await page.keyboard.press('Escape');
    await page.waitForSelector('.help-dialog', { state: 'detached' });
  });
});
