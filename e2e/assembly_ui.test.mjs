// The assembly's screens through the browser front end, with the native dialogs answered from
// presets: the Assemble tab and its enable states, the browser's rows, marks, tooltips and menus,
// the properties of a component and of a joint (a typed value turning its part), the bill of
// materials, the interference check, the STEP export (read back through OpenCASCADE's XCAF reader
// by build/bin/step_products), renaming, hiding, deleting and undoing, a part inserted linked to
// its file, and the workspaces an assembly offers: no mesh environment, so a mesh imported from it
// opens in a mesh document of its own, which keeps it when saved and opened again.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  assemblyFile,
  downwardOrigin,
  openAssemblyPage,
  revoluteJoint,
  ribbonButton,
  shootThemes,
  SHOTS,
  stepProducts,
} from './assembly_kit.mjs';
import { IDENTITY as I, jointOrigin as origin, boxPart as part, placedAt as at } from './fixtures.mjs';
import { messageAfter } from './harness.mjs';
import { cubeStl } from './stl_kit.mjs';

/**
 * Plate (40 × 20 × 5, grounded); Block:1 (10 × 10 × 10) standing on it by a revolute joint;
 * Block:2 pushed into both of them.
 */
function kitFile() {
  return assemblyFile('Kit', {
    components: [
      { id: 'c1', name: 'Plate', part: part(40, 20, 5) },
      { id: 'c2', name: 'Block', part: part(10, 10, 10) },
    ],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true },
      { id: 'o2', comp: 'c2', name: 'Block:1', T: at(100, 100, 100) },
      { id: 'o3', comp: 'c2', name: 'Block:2', T: at(18, 8, 0) },
    ],
    joints: [revoluteJoint(downwardOrigin('o2', [0, 0, 0]), origin('o1', [15, 5, 5]))],
  });
}

const pinFile = () => ({ format: 'plovex', version: 1, name: 'Pin', units: 'mm', ...part(8, 8, 20), appearances: {} });

const texts = (page, selector) => page.$$eval(selector, (els) => els.map((e) => e.textContent));
const rowNames = (page) => texts(page, '.asm-browser [data-occ] .row-name');
const menuLabels = (page) => texts(page, '.asm-menu .ctx-item');
const occBox = (page, occ) =>
  page.evaluate((id) => {
    const b = window.__plovex.store.getState().result?.bodies.find((x) => x.key.startsWith(`${id}/`));
    return b ? b.bbox.map((v) => Math.round(v * 1000) / 1000) : null;
  }, occ);

const workspaces = (page) => page.$$eval('.ws-menu .menu-text', (ts) => ts.map((t) => t.firstChild.textContent));
/** Each tab as [name, active, marked unsaved]. */
const tabStates = (page) =>
  page.$$eval('.doc-tab', (tabs) =>
    tabs.map((t) => [
      t.querySelector('.doc-tab-name').textContent,
      t.classList.contains('active'),
      !!t.querySelector('.doc-tab-dot'),
    ]),
  );
const partBrowserRows = (page) => texts(page, '.browser-scroll > .tree-row');

async function fileMenu(page, entry) {
  await page.click('.file-btn');
  await page.click(`.file-menu .menu-item:has(.menu-text:text-is("${entry}"))`);
  await page.waitForSelector('.file-menu', { state: 'detached' });
}

async function workspaceMenu(page) {
  await page.click('.ws-btn');
  await page.waitForSelector('.ws-menu');
  const items = await workspaces(page);
  return {
    items,
    close: async () => {
      await page.keyboard.press('Escape');
      await page.waitForSelector('.ws-menu', { state: 'detached' });
    },
  };
}

/** The Kit at rest: its tab active and unchanged, its own tabs, browser, workspace and bodies. */
async function kitAsItWas(page) {
  await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Kit');
  await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 3);
  assert.deepEqual((await tabStates(page))[0], ['Kit', true, false]);
  assert.equal(await page.textContent('.ws-btn'), 'DESIGN ▾');
  assert.deepEqual(await texts(page, '.rb-tab'), ['Assemble', 'View']);
  assert.deepEqual(await rowNames(page), ['Plate:1', 'Block:1', 'Block:2']);
  assert.equal(await page.evaluate(() => window.__plovex.store.getState().env), 'model');
}

async function menuOn(page, selector) {
  await page.click(selector, { button: 'right' });
  await page.waitForSelector('.asm-menu');
}

describe('the assembly screens', () => {
  let asm;
  let files;
  let page;
  let errors;

  before(async () => {
    asm = await openAssemblyPage({
      scratch: 'plovex-asm-ui-',
      files: {
        kit: ['Kit.plovasm', kitFile()],
        pin: ['Pin.plovex', pinFile()],
        step: ['Kit.step'],
        stl: ['plate.stl'],
        scan: ['Scan1.plovex'],
      },
      prepare: (paths) => writeFileSync(paths.stl, cubeStl()),
      dialogs: (paths) => ({ open: [paths.kit, paths.stl, paths.scan, paths.pin], save: [paths.scan, paths.step] }),
      bodies: 3,
    });
    ({ paths: files, page, errors } = asm);
  });

  after(() => asm?.close());

  it('shows the Assemble and View tabs, the tree without a timeline, and the enable states', async () => {
    assert.deepEqual(await texts(page, '.rb-tab'), ['Assemble', 'View']);
    assert.equal(await page.textContent('.rb-tab.selected'), 'Assemble');
    assert.deepEqual(await texts(page, '.rb-body .rb-title'), ['Component', 'Joint', 'Position', 'Inspect', 'Output']);
    const disabled = await page.$$eval('.rb-body .rb-btn:disabled', (els) => els.map((e) => e.textContent));
    assert.deepEqual(disabled, ['Update', 'Insert Another', 'Delete', 'Move', 'Ground']);
    assert.equal(await page.locator('.timeline').count(), 0);
    assert.equal(await page.textContent('.asm-browser .browser-count'), 'Assembly · 3 components');
    assert.deepEqual(await rowNames(page), ['Plate:1', 'Block:1', 'Block:2']);
    assert.deepEqual(await texts(page, '.asm-summary .stat-value'), ['3', '1']);
    // the tooltip card of a ribbon button tells what it does
    await ribbonButton(page, 'Interference').hover();
    await page.waitForSelector('text=Finds components that overlap each other');
    await page.mouse.move(700, 500);
    await shootThemes(page, 'assembly-ui-tab');
  });

  it('offers only the workspaces it can show, and opens an imported mesh in a mesh document of its own', async () => {
    const asm = await workspaceMenu(page);
    assert.deepEqual(asm.items, ['DESIGN', 'RENDER', 'DRAWING']);
    await page.screenshot({ path: join(SHOTS, 'assembly-ui-workspaces.png') });
    await asm.close();

    await messageAfter(page, 'plate.stl: 12 triangles, 0 hole(s)', () => fileMenu(page, 'Import Mesh (STL/OBJ/PLY)…'));
    assert.deepEqual(await tabStates(page), [
      ['Kit', false, false],
      ['Scan1', true, true],
    ]);
    assert.equal(await page.textContent('.ws-btn'), 'MESH / SCAN ▾');
    assert.equal(await page.textContent('.rb-tab.selected'), 'Mesh');
    const rows = await partBrowserRows(page);
    assert.equal(rows[rows.indexOf('Mesh Bodies') + 1], 'plate.stl');
    // the mesh is selected in the browser and its panel
    assert.match(await page.getAttribute('.browser-scroll > .tree-row:has-text("plate.stl")', 'class'), /is-selected/);
    assert.equal(await page.textContent('section.mesh-card .stat-value'), '12');
    await shootThemes(page, 'assembly-ui-mesh-document');
    // the new document is a part: its switch offers every workspace
    const part = await workspaceMenu(page);
    assert.deepEqual(part.items, ['DESIGN', 'SHEET METAL', 'RENDER', 'DRAWING', 'MESH / SCAN']);
    await part.close();

    await messageAfter(page, 'Saved', () => page.click('button[aria-label="Save"]'));
    await page.click('.doc-tab.active .doc-tab-close');
    await kitAsItWas(page);
    await page.screenshot({ path: join(SHOTS, 'assembly-ui-after-mesh.png') });

    await page.click('button[aria-label="Open"]');
    await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Scan1');
    await page.waitForFunction(() => document.querySelector('.browser-scroll')?.textContent.includes('plate.stl'));
    const reopened = await partBrowserRows(page);
    assert.equal(reopened[reopened.indexOf('Mesh Bodies') + 1], 'plate.stl');
    await page.click('.doc-tab.active .doc-tab-close');
    await kitAsItWas(page);
  });

  it('marks rows, gives their tooltips and opens their menus', async () => {
    assert.equal(await page.textContent('[data-occ="o1"] .asm-badge'), 'Grounded');
    assert.equal(await page.locator('[data-occ="o2"] .asm-badge').count(), 0);
    assert.equal(
      await page.getAttribute('[data-occ="o2"]', 'title'),
      'Double-click to edit in place · right-click for more',
    );
    assert.equal(
      await page.getAttribute('[data-joint="j1"]', 'title'),
      'Revolute · Block:1 to Plate:1 · double-click to edit',
    );
    await menuOn(page, '[data-occ="o1"]');
    assert.deepEqual(await menuLabels(page), [
      'Edit in Place',
      'Rename',
      'Unground',
      'Move',
      'Insert Another',
      'Hide',
      'Delete',
    ]);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.asm-menu', { state: 'detached' });
    await menuOn(page, '[data-joint="j1"]');
    assert.deepEqual(await menuLabels(page), [
      'Edit Joint',
      'Drive Joint',
      'Animate Joint',
      'Rename',
      'Suppress',
      'Delete',
    ]);
    await page.screenshot({ path: join(SHOTS, 'assembly-ui-menu.png') });
    await page.keyboard.press('Escape');
    await page.waitForSelector('.asm-menu', { state: 'detached' });
  });

  it("shows a component's properties, and a joint's value typed in turns its part", async () => {
    await page.click('[data-occ="o2"]');
    await page.waitForSelector('.asm-props');
    assert.equal(await page.textContent('.asm-props h3'), 'Block:1');
    assert.equal(await page.textContent('.asm-props .pp-aside'), 'component');
    const stats = await page.$$eval('.asm-props .stat', (els) =>
      els.map((e) => [...e.children].map((c) => c.textContent)),
    );
    assert.deepEqual(stats.slice(0, 2), [
      ['Bodies', '1'],
      ['Volume', '1.00 cm³'],
    ]);
    // 1 cm³ of steel at 7.85 g/cm³, the kernel's volume a hair either side of it
    assert.equal(stats[2][0], 'Mass');
    assert.match(stats[2][1], /^7\.[89] g$/);
    assert.equal(stats[2][2], 'each');
    assert.equal(await page.textContent('.asm-pos-at'), '15 · 5 · 5 mm');
    assert.equal(await page.textContent('.asm-pos-turn'), '0° · 0° · 0°');
    assert.equal(
      await page.$eval('.asm-props select', (s) => s.selectedOptions[0].textContent),
      'Steel S235 · 7.85 g/cm³',
    );
    assert.deepEqual(await texts(page, '.asm-props .asm-buttons button'), [
      'Edit in Place',
      'Move',
      'Joint',
      'Insert Another',
    ]);
    await shootThemes(page, 'assembly-ui-props');

    await page.click('[data-joint="j1"]');
    await page.waitForSelector('.asm-props .asm-ties');
    assert.equal(await page.textContent('.asm-props .asm-ties'), 'Block:1 → Plate:1');
    assert.deepEqual(await occBox(page, 'o2'), [15, 5, 5, 25, 15, 15]);
    await page.fill('.asm-props input[aria-label="Rotation"]', '90');
    await page.waitForFunction(() => {
      const b = window.__plovex.store.getState().result?.bodies.find((x) => x.key.startsWith('o2/'));
      return b && Math.abs(b.bbox[1] - 5) > 1;
    });
    const turned = await occBox(page, 'o2');
    assert.deepEqual([turned[3] - turned[0], turned[4] - turned[1], turned[5] - turned[2]], [10, 10, 10]);
    assert.deepEqual([turned[2], turned[5]], [5, 15]);
    await shootThemes(page, 'assembly-ui-joint');
    await page.fill('.asm-props input[aria-label="Rotation"]', '0');
    await page.waitForFunction(() => {
      const b = window.__plovex.store.getState().result?.bodies.find((x) => x.key.startsWith('o2/'));
      return b && Math.abs(b.bbox[1] - 5) < 1e-6;
    });
  });

  it('lists the bill of materials, and finds the interference', async () => {
    await ribbonButton(page, 'Bill of Materials').click();
    await page.waitForSelector('.asm-bom');
    assert.equal(await page.textContent('.asm-bom .pp-aside'), '3 parts');
    const rows = await page.$$eval('.asm-bom tbody tr', (trs) =>
      trs.map((tr) => [...tr.children].map((td) => td.textContent)),
    );
    assert.deepEqual(
      rows.map((r) => r.slice(0, 4)),
      [
        ['1', 'Plate', '1', 'Steel S235'],
        ['2', 'Block', '2', 'Steel S235'],
      ],
    );
    assert.equal(rows[0][4], `${((4000 / 1000) * 7.85).toFixed(1)} g`);
    assert.equal(await page.getAttribute('.asm-bom tbody tr', 'title'), 'made in this assembly · 4.00 cm³');
    await shootThemes(page, 'assembly-ui-bom');
    await page.click('.asm-bom button:has-text("Done")');
    await page.waitForSelector('.asm-bom', { state: 'detached' });

    await ribbonButton(page, 'Interference').click();
    await page.waitForFunction(() => document.querySelector('.asm-interference .pp-aside')?.textContent === '2 found');
    const hits = (await texts(page, '.asm-hit-names')).sort();
    assert.deepEqual(hits, ['Block:1 ↔ Block:2', 'Plate:1 ↔ Block:2'].sort());
    // each common volume to the document's precision: the plate and Block:2 share 10 × 10 × 5 mm,
    // the two blocks 7 × 7 × 5 mm (245 mm³, which two decimals of a cm³ cannot show)
    const volumes = Object.fromEntries(
      await page.$$eval('.asm-hit', (rows) =>
        rows.map((r) => [
          r.querySelector('.asm-hit-names').textContent,
          r.querySelector('.asm-hit-volume').textContent,
        ]),
      ),
    );
    assert.equal(volumes['Plate:1 ↔ Block:2'], '0.500 cm³');
    assert.equal(volumes['Block:1 ↔ Block:2'], '0.245 cm³');
    await shootThemes(page, 'assembly-ui-interference');
    // the results stay while the selection changes, until Done
    await page.click('[data-occ="o1"]');
    assert.equal(await page.textContent('.asm-interference .pp-aside'), '2 found');
    await page.click('.asm-interference button:has-text("Done")');
    await page.waitForSelector('.asm-interference', { state: 'detached' });
  });

  it('exports the assembly as STEP from the Assemble tab', async () => {
    await messageAfter(page, 'Exported Kit.step (2 parts, 3 components)', () =>
      ribbonButton(page, 'Export STEP').click(),
    );
    const read = stepProducts(files.step);
    assert.deepEqual(read.roots, ['Kit']);
    assert.deepEqual(read.parts, ['Plate', 'Block']);
    assert.deepEqual(read.components, [
      { name: 'Plate:1', part: 'Plate' },
      { name: 'Block:1', part: 'Block' },
      { name: 'Block:2', part: 'Block' },
    ]);
  });

  it('renames, hides, deletes and undoes', async () => {
    await menuOn(page, '[data-occ="o3"]');
    await page.click('.asm-menu .ctx-item:has-text("Rename")');
    await page.waitForSelector('.asm-browser .rename-field');
    await page.keyboard.type('Peg');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('.asm-browser .rename-field'));
    assert.deepEqual(await rowNames(page), ['Plate:1', 'Peg:1', 'Peg:2']);

    await page.click('[data-occ="o3"] .eye-btn');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 2);
    assert.match(await page.getAttribute('[data-occ="o3"]', 'class'), /is-rolledBack/);
    assert.equal(await page.getAttribute('[data-occ="o3"] .eye-btn', 'title'), 'Show');
    await ribbonButton(page, 'Show All').click();
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 3);

    await page.click('[data-occ="o3"]');
    await messageAfter(page, 'Deleted 1 item  ·  Ctrl+Z brings it back', () => ribbonButton(page, 'Delete').click());
    assert.deepEqual(await rowNames(page), ['Plate:1', 'Peg:1']);
    await page.click('button[aria-label="Undo"]');
    await page.waitForFunction(() => document.querySelectorAll('.asm-browser [data-occ]').length === 3);
    assert.deepEqual(await rowNames(page), ['Plate:1', 'Peg:1', 'Peg:2']);
    await page.click('button[aria-label="Undo"]');
    await page.waitForFunction(() => document.querySelector('[data-occ="o3"] .row-name')?.textContent === 'Block:2');
  });

  it('grounds two selected with one grounded, then ungrounds them', async () => {
    await page.click('[data-occ="o1"]');
    await page.click('[data-occ="o3"]', { modifiers: ['Control'] });
    assert.equal(await ribbonButton(page, 'Ground').count(), 1);
    await ribbonButton(page, 'Ground').click();
    await page.waitForSelector('[data-occ="o3"] .asm-badge');
    assert.equal(await ribbonButton(page, 'Unground').count(), 1);
    await ribbonButton(page, 'Unground').click();
    await page.waitForFunction(() => document.querySelectorAll('.asm-browser .asm-badge').length === 0);
    await page.click('button[aria-label="Undo"]');
    await page.click('button[aria-label="Undo"]');
    await page.waitForFunction(() => document.querySelectorAll('.asm-browser .asm-badge').length === 1);
  });

  it("opens the view's menu over empty space", async () => {
    await page.click('.viewport-host', { button: 'right', position: { x: 60, y: 520 } });
    await page.waitForSelector('.asm-menu');
    assert.deepEqual(await menuLabels(page), ['New Component', 'Insert Part', 'Joint', 'Zoom All']);
    await page.keyboard.press('Escape');
    await page.waitForSelector('.asm-menu', { state: 'detached' });
  });

  it('edits a component in place: the Component tab first, the bar over the view, and back', async () => {
    await page.dblclick('[data-occ="o1"] .row-name');
    await page.waitForSelector('.asm-edit-bar');
    assert.equal(await page.textContent('.asm-edit-bar span'), 'Editing Plate:1 in place');
    assert.deepEqual((await texts(page, '.rb-tab')).slice(0, 2), ['Component', '3D Model']);
    assert.equal(await page.textContent('.rb-tab.selected'), '3D Model');
    assert.equal(await page.textContent('.browser-title span'), 'Plate');
    await page.click('.rb-tab:has-text("Component")');
    assert.deepEqual(await texts(page, '.rb-body .rb-title'), ['Editing Plate:1']);
    await shootThemes(page, 'assembly-ui-in-place');
    await page.click('.asm-edit-bar button');
    await page.waitForSelector('.asm-browser');
    assert.equal(await page.textContent('.rb-tab.selected'), 'Assemble');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 3);
  });

  it('inserts a part linked to its file, with its own menus and a read-only material', async () => {
    await ribbonButton(page, 'Insert Part').click();
    await page.waitForFunction(() => document.querySelectorAll('.asm-browser [data-occ]').length === 4);
    assert.deepEqual((await rowNames(page)).slice(3), ['Pin:1']);
    const row = `.asm-browser [data-occ][title="Linked to ${files.pin}"]`;
    await page.waitForSelector(row);
    assert.equal(await page.textContent('.asm-props .pp-aside'), 'linked part');
    assert.equal(await page.textContent('.asm-props .asm-path'), files.pin);
    assert.equal(await page.getAttribute('.asm-readonly', 'title'), "A linked part's material is set in its own file");
    assert.equal(await page.textContent('.asm-readonly .asm-material'), 'Steel S235 · 7.85 g/cm³');
    await page.waitForSelector('.asm-props select');
    assert.equal(await page.locator('.asm-props select').count(), 1, 'the appearance only');
    await shootThemes(page, 'assembly-ui-linked');
    await menuOn(page, row);
    assert.deepEqual((await menuLabels(page)).slice(0, 3), ['Open Part', 'Break Link', 'Rename']);
    await page.click('.asm-menu .ctx-item:has-text("Open Part")');
    await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Pin');
    assert.deepEqual(errors, []);
  });
});
