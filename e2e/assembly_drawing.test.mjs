// An assembly's drawing through the browser front end: a base view of the placed parts, the parts
// list placed with a click (its title, headings and one row per component), Auto Balloon's
// "{n} balloons added" with the balloons drawn on the sheet, and a joint turned from the side panel
// re-projecting the views.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, openAssemblyPage, revoluteJoint, SHOTS } from './assembly_kit.mjs';
import { IDENTITY as I, boxPart, jointOrigin as origin } from './fixtures.mjs';
import { frames, messageAfter } from './harness.mjs';

const part = (w, h, depth) => ({ ...boxPart(w, h, depth), material: 'Steel' });

/** Plate (60 × 30 × 5, grounded) and Arm (40 × 8 × 4) turning on it about a revolute joint. */
function linkFile() {
  return assemblyFile('Link', {
    components: [
      { id: 'c1', name: 'Plate', part: part(60, 30, 5) },
      { id: 'c2', name: 'Arm', part: part(40, 8, 4) },
    ],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true },
      { id: 'o2', comp: 'c2', name: 'Arm:1', T: I },
    ],
    joints: [revoluteJoint(origin('o2', [4, 4, 0]), origin('o1', [30, 15, 5]))],
  });
}

/** The distance from a sheet point to the nearest of some polylines. */
function distanceToLines(q, polylines) {
  let best = Infinity;
  for (const pts of polylines)
    for (let i = 0; i + 1 < pts.length; i++) {
      const [[ax, ay], [bx, by]] = [pts[i], pts[i + 1]];
      const [dx, dy] = [bx - ax, by - ay];
      const len2 = dx * dx + dy * dy;
      const t = len2 > 0 ? Math.max(0, Math.min(1, ((q[0] - ax) * dx + (q[1] - ay) * dy) / len2)) : 0;
      best = Math.min(best, Math.hypot(q[0] - ax - t * dx, q[1] - ay - t * dy));
    }
  return best;
}

describe('assembly drawings', () => {
  let workbench;
  let page;
  let errors;

  const message = () => page.$eval('.statusbar', (e) => e.querySelector('.message')?.textContent ?? '');
  const sheetTexts = () => page.$$eval('[data-testid="drawing-sheet"] text', (els) => els.map((e) => e.textContent));
  const ribbon = (label) => page.locator('.rb-btn .rb-label', { hasText: new RegExp(`^${label}$`) }).first();
  const settled = () =>
    page.waitForFunction(
      () => !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting'),
    );
  const polylines = () =>
    page.$$eval('[data-testid="drawing-sheet"] polyline', (els) => els.map((e) => e.getAttribute('points')));

  async function clickSheet(x, y) {
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    await page.mouse.click(box.x + (x / 420) * box.width, box.y + (y / 297) * box.height);
  }

  before(async () => {
    workbench = await openAssemblyPage({
      scratch: 'plovex-asm-drawing-',
      files: { link: ['Link.plovasm', linkFile()] },
      dialogs: (paths) => ({ open: [paths.link] }),
      bodies: 2,
    });
    ({ page, errors } = workbench);
    await page.evaluate(() => window.__plovex.store.getState().setEnv('drawing'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor();
  });

  after(() => workbench?.close());

  it('projects the placed parts into a base view, with the Assembly card in the side panel', async () => {
    await ribbon('Base').click();
    await clickSheet(130, 110);
    await settled();
    await page.keyboard.press('Escape');
    const polylines = await page.$$eval('[data-testid="drawing-sheet"] polyline', (els) => els.length);
    assert.ok(polylines > 6, `the view has lines (${polylines} polylines, message "${await message()}")`);
    const head = await page.locator('[data-testid="asm-drawing-card"] .drawing-card-head').textContent();
    assert.match(head, /^Assembly/);
    assert.equal(await page.locator('[data-testid="asm-drawing-card"] input[aria-label="Rotation"]').count(), 1);
  });

  it('places the parts list with a click: title, headings and one row per component', async () => {
    await ribbon('Parts List').click();
    assert.equal(
      await page.locator('[data-testid="drawing-hint"]').textContent(),
      'Parts list: click where its top left corner goes',
    );
    await clickSheet(250, 200);
    await page.waitForFunction(() =>
      [...document.querySelectorAll('[data-testid="drawing-sheet"] text')].some((t) => t.textContent === 'PARTS LIST'),
    );
    const texts = await sheetTexts();
    for (const t of ['ITEM', 'QTY', 'PART NAME', 'MATERIAL', 'MASS', 'Plate', 'Arm', 'Steel'])
      assert.ok(texts.includes(t), `"${t}" on the sheet`);
    assert.match(await page.locator('[data-testid="asm-drawing-selection"]').textContent(), /Parts List.*2 items/);
  });

  it('Auto Balloon adds one balloon per part in the view', async () => {
    await page.locator('.drawing-row.sub').first().click();
    await messageAfter(page, '2 balloons added', () => ribbon('Auto Balloon').click());
    const texts = await sheetTexts();
    assert.ok(texts.filter((t) => t === '1').length >= 2 && texts.includes('2'), 'the balloons carry the item numbers');
    await messageAfter(page, 'Every part in this view has a balloon', () => ribbon('Auto Balloon').click());
    // each leader ends (its dot) on a drawn edge, clear of every edge's ends, where parts' edges meet
    const shapes = await page.$$eval(
      '[data-testid="drawing-sheet"] polyline, [data-testid="drawing-sheet"] polygon',
      (els) =>
        els.map((e) => ({
          width: e.getAttribute('stroke-width'),
          pts: e
            .getAttribute('points')
            .split(' ')
            .map((p) => p.split(',').map(Number)),
        })),
    );
    const edges = shapes.filter((s) => s.width === '0.5' && s.pts.length >= 2).map((s) => s.pts);
    const dots = shapes
      .filter((s) => s.width === '0.9')
      .map(({ pts }) => [0, 1].map((k) => pts.reduce((sum, p) => sum + p[k], 0) / pts.length));
    assert.equal(dots.length, 2, 'one leader dot per balloon');
    for (const dot of dots) {
      assert.ok(distanceToLines(dot, edges) < 0.1, `leader end ${dot} lies on a drawn edge`);
      const corner = Math.min(
        ...edges.flatMap((pts) => [pts[0], pts.at(-1)]).map((p) => Math.hypot(p[0] - dot[0], p[1] - dot[1])),
      );
      assert.ok(corner >= 1, `leader end ${dot} is ${corner.toFixed(2)} mm from where edges meet`);
    }
    await frames(page);
    await page.screenshot({ path: join(SHOTS, 'assembly-drawing.png') });
  });

  it('a joint turned from the side panel re-projects the views', async () => {
    const before = await polylines();
    const field = page.locator('[data-testid="asm-drawing-card"] input[aria-label="Rotation"]');
    await field.fill('90');
    await field.blur();
    const cardSays = (text) =>
      page.waitForFunction(
        (t) => document.querySelector('[data-testid="asm-drawing-card"] .drawing-card-head').textContent.includes(t),
        text,
        { polling: 'raf' },
      );
    await cardSays('updating views…');
    await cardSays('views follow it');
    // the balloon's leader and two circles follow the arm; the arm's own lines are new too
    const moved = (await polylines()).filter((p) => !before.includes(p));
    assert.ok(moved.length >= 4, `${moved.length} polylines changed`);
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await frames(page);
      await page.screenshot({ path: join(SHOTS, `assembly-drawing-turned-${theme}.png`) });
    }
    assert.deepEqual(errors, []);
  });
});
