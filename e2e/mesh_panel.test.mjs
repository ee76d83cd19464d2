// The mesh panel as a user reads it, in a German-speaking system's browser: before any mesh it says
// how to get one; an open grid of 1,200 triangles imported through the preset open dialog shows the
// operation in the card's title while it runs, then "1 mesh", its triangles with the locale's
// thousands separator and its one hole in the warning colour; a closed cube then reads "2 meshes",
// 12 triangles and no hole, watertight. The operation rows show their units and values, a value
// outside a row's bounds (under a minimum, a share above 100 %, a part of a pass) marks the row
// without taking it, and the plane's axis and flip show which is on. In a new Mesh / Scan design a
// closed shelled plate cut through the vertices of its tessellation reads its two open rims, then
// watertight after Fill holes and still after Reduce, and Mesh to Solid makes the half plate's
// solid. The panel is photographed.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, messageMark, shownMessage, startServer } from './harness.mjs';
import { cubeStl, shelledPlateStl, stl } from './stl_kit.mjs';

const SHOTS = '/tmp/shots';

/** A flat 30 × 20 grid of 1 mm squares, two triangles each: 1,200 triangles round one open edge. */
function gridStl() {
  const tris = [];
  for (let i = 0; i < 30; i++)
    for (let j = 0; j < 20; j++) {
      const [a, b, c, d] = [
        [i, 0, j],
        [i + 1, 0, j],
        [i + 1, 0, j + 1],
        [i, 0, j + 1],
      ];
      tris.push([a, c, b], [a, d, c]);
    }
  return stl(tris);
}

describe('the mesh panel', () => {
  let server;
  let browser;
  let page;
  const failures = [];
  const dir = mkdtempSync(join(tmpdir(), 'plovex-mesh-panel-'));
  const grid = join(dir, 'scan.stl');
  const cube = join(dir, 'cube.stl');
  const plate = join(dir, 'plate.stl');
  const card = () => page.locator('section.mesh-card');
  const tool = (name) => page.locator('[aria-label="Mesh tools"]').getByRole('button', { name, exact: true });
  /** The card's title line as shown: "Mesh" and its right-hand text. */
  const title = () =>
    card()
      .locator('.pp-head')
      .evaluate((h) => [...h.children].map((c) => c.innerText));
  /** Each readout cell as shown, with the colour of its value. */
  const cells = () =>
    card()
      .locator('.stat')
      .evaluateAll((els) =>
        els.map((e) => ({
          text: e.innerText.split('\n'),
          color: getComputedStyle(e.querySelector('.stat-value')).color,
        })),
      );
  /** The colour a theme token stands for. */
  const token = (name) =>
    page.evaluate((n) => {
      const probe = document.createElement('span');
      probe.style.color = `var(${n})`;
      document.body.append(probe);
      const color = getComputedStyle(probe).color;
      probe.remove();
      return color;
    }, name);

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(grid, gridStl());
    writeFileSync(cube, cubeStl());
    writeFileSync(plate, await shelledPlateStl());
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify({ open: [grid, cube, plate] }) });
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 }, locale: 'de-DE' });
    page = await context.newPage();
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    await page.evaluate(() => window.__plovex.store.getState().setEnv('mesh'));
    await card().waitFor();
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    rmSync(dir, { recursive: true, force: true });
    assert.deepEqual(failures, []);
  });

  it('says how to bring a mesh in while there is none', async () => {
    assert.deepEqual(await title(), ['Mesh', '0 meshes']);
    const hint = card().locator('.pp-hint');
    assert.equal(
      await hint.innerText(),
      'Import a scan or model (STL, OBJ, PLY, GLB) with Import Mesh, then click it to select.',
    );
    assert.equal(await hint.locator('b').innerText(), 'Import Mesh');
    assert.equal(await card().locator('.stat').count(), 0);
  });

  it('names the import while it runs, then reads the open grid: 1.200 triangles, one hole', async () => {
    // every text the title shows is noted from before the click, so the short import cannot slip by
    await page.evaluate(() => {
      const aside = document.querySelector('section.mesh-card .pp-aside');
      window.meshTitles = [aside.textContent];
      new MutationObserver(() => window.meshTitles.push(aside.textContent)).observe(aside, {
        childList: true,
        characterData: true,
        subtree: true,
      });
    });
    await tool('Import Mesh').click();
    await page.waitForFunction(() => window.meshTitles.at(-1) === '1 mesh');
    assert.deepEqual(await page.evaluate(() => window.meshTitles), ['0 meshes', 'Import…', '1 mesh']);
    const [triangles, holes] = await cells();
    assert.deepEqual(
      [triangles.text, holes.text],
      [
        ['Triangles', '1.200'],
        ['Holes', '1', 'open'],
      ],
    );
    assert.equal(holes.color, await token('--bad'));
    assert.notEqual(triangles.color, holes.color);
  });

  it('reads the closed cube after it: two meshes, 12 triangles, watertight', async () => {
    await tool('Import Mesh').click();
    await page.waitForFunction(() => document.querySelector('section.mesh-card .pp-aside')?.textContent === '2 meshes');
    await page.waitForFunction(() => document.querySelector('section.mesh-card .stat-value')?.textContent === '12');
    const [triangles, holes] = await cells();
    assert.deepEqual(
      [triangles.text, holes.text],
      [
        ['Triangles', '12'],
        ['Holes', '0', 'watertight'],
      ],
    );
    assert.equal(holes.color, await token('--ok'));
  });

  it('shows each operation row with its unit, and marks a value outside its bounds without taking it', async () => {
    const rows = await card()
      .locator('.field')
      .evaluateAll((els) =>
        els.map((e) => [
          e.querySelector('.field-label').innerText,
          e.querySelector('input')?.value ?? null,
          e.querySelector('.unit')?.innerText ?? null,
        ]),
      );
    assert.deepEqual(rows, [
      ['Reduce to', '50', '%'],
      ['Smooth passes', '5', '×'],
      ['Scale factor', '1', '×'],
      ['Plane (cut / section)', null, null],
      ['Plane offset', '0', 'mm'],
      ['Section tolerance', '0.2', 'mm'],
    ]);
    const tolerance = card().getByLabel('Section tolerance', { exact: true });
    // Escape shows the value kept: the refused text left it as it was, the accepted one took
    await tolerance.fill('0.0004');
    assert.equal(await tolerance.getAttribute('aria-invalid'), 'true');
    await tolerance.press('Escape');
    assert.equal(await tolerance.inputValue(), '0.2');
    await tolerance.fill('0.5');
    assert.equal(await tolerance.getAttribute('aria-invalid'), 'false');
    await tolerance.press('Escape');
    assert.equal(await tolerance.inputValue(), '0.5');
    // more than the whole mesh, a part of a pass: marked, and the stored value shows again
    for (const [label, typed, kept] of [
      ['Reduce to', '150', '50'],
      ['Smooth passes', '2.5', '5'],
    ]) {
      const row = card().getByLabel(label, { exact: true });
      await row.fill(typed);
      assert.equal(await row.getAttribute('aria-invalid'), 'true', `${label} took ${typed}`);
      if (label === 'Reduce to') await card().screenshot({ path: `${SHOTS}/mesh-panel-reduce-refused.png` });
      await row.press('Escape');
      assert.equal(await row.inputValue(), kept, `${label} stored ${typed}`);
    }
    const chips = await card().locator('.mesh-chips button').allInnerTexts();
    assert.deepEqual(chips, ['Repair', 'Fill holes', 'Section → sketch']);
  });

  it('marks the plane’s axis and its flip, which a second click turns off', async () => {
    const plane = card().getByRole('group', { name: 'Plane (cut / section)' });
    const marked = () => plane.locator('button.on').evaluateAll((bs) => bs.map((b) => b.innerText || b.title));
    assert.deepEqual(await marked(), ['Y']);
    await plane.getByRole('button', { name: 'X', exact: true }).click();
    await plane.getByTitle('Flip side kept by Plane Cut').click();
    assert.deepEqual(await marked(), ['X', 'Flip side kept by Plane Cut']);
    await page.screenshot({ path: `${SHOTS}/mesh-panel.png` });
    await card().screenshot({ path: `${SHOTS}/mesh-panel-card.png` });
    await plane.getByTitle('Flip side kept by Plane Cut').click();
    assert.deepEqual(await marked(), ['X']);
  });

  it('cuts a closed plate through its vertices, fills and reduces it watertight, and makes its solid', async () => {
    await page.click('.doc-tab-new');
    await page.waitForSelector('.new-design');
    await page.click('.kind-card:has-text("Mesh / Scan")');
    await page.press('.new-design input', 'Enter');
    await page.waitForSelector('.new-design', { state: 'detached' });
    await card().waitFor();
    assert.deepEqual(await title(), ['Mesh', '0 meshes']);
    /** The card's readouts once the operation is over: triangles, holes and their word. */
    const readouts = async () => {
      await page.waitForFunction(
        () => !document.querySelector('section.mesh-card .pp-aside').textContent.endsWith('…'),
      );
      return (await cells()).map((c) => c.text.slice(1).join(' '));
    };
    const mark = await messageMark(page);
    await tool('Import Mesh').click();
    assert.equal((await shownMessage(page, /^plate\.stl: /, mark)).text, 'plate.stl: 1.748 triangles, 0 hole(s)');
    assert.deepEqual(await readouts(), ['1.748', '0 watertight']);

    const plane = card().getByRole('group', { name: 'Plane (cut / section)' });
    await plane.getByRole('button', { name: 'X', exact: true }).click();
    await card().getByLabel('Plane offset', { exact: true }).fill('60');
    await tool('Plane Cut').click();
    await page.waitForFunction(() => document.querySelector('section.mesh-card .stat-value')?.textContent !== '1.748');
    // the rims of the outside and of the cavity, nothing more
    assert.deepEqual(await readouts(), ['874', '2 open']);

    await card().locator('.mesh-chips button', { hasText: 'Fill holes' }).click();
    await page.waitForFunction(() => document.querySelector('section.mesh-card .stat-value')?.textContent !== '874');
    assert.deepEqual(await readouts(), ['926', '0 watertight']);

    const reduced = await messageMark(page);
    await tool('Reduce').click();
    assert.equal((await shownMessage(page, /^Reduce/, reduced)).text, 'Reduced to 462 triangles');
    assert.deepEqual(await readouts(), ['462', '0 watertight']);
    await card().screenshot({ path: `${SHOTS}/mesh-panel-plate-reduced.png` });

    await tool('Mesh to Solid').click();
    await page.waitForFunction(() => window.__plovex.store.getState().result?.features.length === 1);
    const solid = await page.evaluate(() => {
      const s = window.__plovex.store.getState();
      const f = s.result.features[0];
      return { name: s.features[0].name, ok: f.ok, error: f.error, volume: s.result.bodies[0]?.volume ?? null };
    });
    assert.equal(solid.name, 'plate.stl solid');
    assert.ok(solid.ok, `the service answered ${solid.error}`);
    // the fans close the outside's rim and the cavity's apart: two closed shells, each of which the
    // service makes a solid of, the outside's half (60 × 12 × 60 mm³) first
    assert.ok(Math.abs(solid.volume - 43200) < 1, `volume ${solid.volume}`);
    await page.screenshot({ path: `${SHOTS}/mesh-panel-plate-solid.png` });
  });
});
