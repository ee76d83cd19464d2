// Assemblies through the browser front end, with the native dialogs answered from presets: a file
// of three components opens (two drawn in place, the third failing with its message), Save As
// writes the file compact in its key order with the placements solved, "Assembly Design" starts
// Assembly1, and switching tabs brings the assembly back.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, openAssemblyPage, SHOTS } from './assembly_kit.mjs';
import { IDENTITY as I, boxPart as part, extrudeFeature, jointOrigin as origin, placedAt as at } from './fixtures.mjs';
import { frames, messageAfter } from './harness.mjs';

/** Plate (40 × 20 × 5, grounded), Block (10 × 10 × 10) set on its top by a joint, Broken (fails). */
function kitFile() {
  return assemblyFile('Kit', {
    components: [
      { id: 'c1', name: 'Plate', part: part(40, 20, 5) },
      { id: 'c2', name: 'Block', part: part(10, 10, 10) },
      { id: 'c3', name: 'Broken', part: { features: [extrudeFeature({ sketch: 'missing', distance: 5 })] } },
    ],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true },
      { id: 'o2', comp: 'c2', name: 'Block:1', T: at(100, 100, 100) },
      { id: 'o3', comp: 'c3', name: 'Broken:1', T: I },
    ],
    joints: [
      {
        id: 'j1',
        name: 'Rigid1',
        type: 'rigid',
        a: origin('o2', [0, 0, 0]),
        b: origin('o1', [15, 5, 5]),
        offset: [0, 0, 0],
        angle: 0,
        values: [],
        asBuilt: true,
      },
    ],
  });
}

const tabNames = (page) => page.$$eval('.doc-tab .doc-tab-name', (els) => els.map((e) => e.textContent));
const composedKeys = (page) =>
  page.evaluate(() => (window.__plovex.store.getState().result?.bodies ?? []).map((b) => b.key));

describe('assemblies in the workbench', () => {
  let asm;
  let files;
  let page;
  let errors;

  before(async () => {
    asm = await openAssemblyPage({
      scratch: 'plovex-asm-',
      files: {
        kit: ['Kit.plovasm', JSON.stringify(kitFile(), null, 2)],
        copy: ['Kit copy.plovasm'],
        step: ['Kit copy.step'],
      },
      dialogs: (paths) => ({ open: [paths.kit], save: [paths.copy, paths.step] }),
    });
    ({ paths: files, page, errors } = asm);
  });

  after(() => asm?.close());

  it('opens a file of three components: two drawn in place, the failing one named in its message', async () => {
    await messageAfter(page, /^Broken: /, () => page.click('button[aria-label="Open"]'));
    await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Kit');
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 2);
    assert.deepEqual(await composedKeys(page).then((k) => k.map((key) => key.split('/')[0])), ['o1', 'o2']);
    // the block stands on the plate where its joint puts it
    const box = await page.evaluate(() => window.__plovex.store.getState().result.bodies[1].bbox);
    assert.deepEqual(
      box.map((v) => Math.round(v * 1000) / 1000),
      [15, 5, 5, 25, 15, 15],
    );
    assert.deepEqual(await tabNames(page), ['Kit']);
    await frames(page);
    await page.screenshot({ path: join(SHOTS, 'assembly-open.png') });
  });

  it('saves as compact JSON in key order, with the placements solved', async () => {
    await messageAfter(page, 'Saved', () => page.keyboard.press('Control+Shift+S'));
    assert.deepEqual(await tabNames(page), ['Kit copy']);
    const text = readFileSync(files.copy, 'utf8');
    assert.ok(!text.includes('\n') && !text.includes(': '), 'compact');
    const saved = JSON.parse(text);
    assert.deepEqual(Object.keys(saved), ['format', 'version', 'name', 'units', 'components', 'occurrences', 'joints']);
    assert.equal(saved.name, 'Kit copy');
    assert.deepEqual(Object.keys(saved.occurrences[1]), ['id', 'comp', 'name', 'T']);
    assert.deepEqual(saved.occurrences[1].T, at(15, 5, 5));
    assert.deepEqual(
      saved.components.map((c) => c.name),
      ['Plate', 'Block', 'Broken'],
    );
  });

  it('starts Assembly1 from "Assembly Design", and a tab switch brings the first assembly back', async () => {
    await page.click('.doc-tab-new');
    await page.waitForSelector('.new-design');
    await page.click('.kind-card:has-text("Assembly Design")');
    assert.equal(await page.getAttribute('.new-design input', 'placeholder'), 'Assembly1');
    await page.press('.new-design input', 'Enter');
    await page.waitForFunction(
      () => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Assembly1',
    );
    assert.deepEqual(await tabNames(page), ['Kit copy', 'Assembly1']);
    assert.deepEqual(await composedKeys(page), []);

    await page.click('.doc-tab:has-text("Kit copy")');
    await page.waitForFunction(
      () => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Kit copy',
    );
    assert.deepEqual(await composedKeys(page).then((k) => k.map((key) => key.split('/')[0])), ['o1', 'o2']);
    // saving again writes the same assembly to its own file, without a dialog
    await messageAfter(page, 'Saved', () => page.keyboard.press('Control+S'));
    assert.equal(JSON.parse(readFileSync(files.copy, 'utf8')).occurrences.length, 3);
    assert.deepEqual(errors, []);
    await frames(page);
    await page.screenshot({ path: join(SHOTS, 'assembly-tabs.png') });
  });

  it('exports the assembly as one STEP assembly, and refuses IGES for it', async () => {
    await page.locator('.file-btn').click();
    await messageAfter(page, 'Exported Kit copy.step (3 parts, 3 components)', () =>
      page.locator('.file-menu .menu-item', { hasText: 'Export STEP…' }).click(),
    );
    const step = readFileSync(files.step, 'latin1');
    for (const name of ['Kit copy', 'Plate', 'Block']) assert.match(step, new RegExp(`PRODUCT\\('${name}'`));
    await page.locator('.file-btn').click();
    await messageAfter(page, 'IGES export works on parts: export STEP for the assembly', () =>
      page.locator('.file-menu .menu-item', { hasText: 'Export IGES…' }).click(),
    );
    assert.deepEqual(errors, []);
  });
});
