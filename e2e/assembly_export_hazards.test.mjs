// The assembly's STEP export and its file through the browser front end, on hostile targets and
// placements, with the native dialogs answered from presets: an export to a named pipe is refused
// at once and the next export still writes; a placement stored with ten significant digits (a 30°
// turn) exports and reads back; an assembly file with a sheared placement, or with an occurrence of
// a component it does not hold, is refused on opening: no tab takes it, and the open assembly's
// tab holds it as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, openAssemblyPage, ribbonButton, shootThemes, stepProducts } from './assembly_kit.mjs';
import { IDENTITY as I, boxPart as part } from './fixtures.mjs';
import { messageAfter } from './harness.mjs';

// a 30° turn about Z, moved to (30, 0, 0), as a file written with ten significant digits holds it
const TURNED = [0.8660254038, 0.5, 0, 0, -0.5, 0.8660254038, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1];
const SHEARED = [1, 0, 0, 0, 0.3, 1, 0, 0, 0, 0, 1, 0, 30, 0, 0, 1];

function kitFile(second) {
  return assemblyFile('Kit', {
    components: [
      { id: 'c1', name: 'Plate', part: part(40, 20, 5) },
      { id: 'c2', name: 'Block', part: part(10, 10, 10) },
    ],
    occurrences: [{ id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true }, second],
  });
}

const occNames = (page) => page.$$eval('.asm-browser [data-occ] .row-name', (els) => els.map((e) => e.textContent));

describe('assembly export hazards', () => {
  let asm;
  let files;
  let page;
  let errors;

  before(async () => {
    asm = await openAssemblyPage({
      scratch: 'plovex-asm-hazards-',
      files: {
        kit: ['Kit.plovasm', kitFile({ id: 'o2', comp: 'c2', name: 'Block:1', T: TURNED })],
        sheared: ['Sheared.plovasm', kitFile({ id: 'o2', comp: 'c2', name: 'Block:1', T: SHEARED })],
        missing: ['Missing.plovasm', kitFile({ id: 'o2', comp: 'c9', name: 'Block:1', T: I })],
        pipe: ['pipe.step'],
        step: ['Kit.step'],
      },
      prepare: (paths) => execFileSync('mkfifo', [paths.pipe]),
      dialogs: (paths) => ({ open: [paths.kit, paths.sheared, paths.missing], save: [paths.pipe, paths.step] }),
      bodies: 2,
    });
    ({ paths: files, page, errors } = asm);
  });

  after(() => asm?.close());

  it('refuses an export to a named pipe at once, and the next export writes the turned block', async () => {
    const refused = await messageAfter(page, /^Export failed: /, () => ribbonButton(page, 'Export STEP').click());
    assert.equal(refused.text, `Export failed: ${files.pipe}: not a regular file but a named pipe`);
    await shootThemes(page, 'asm-export-pipe');
    await messageAfter(page, 'Exported Kit.step (2 parts, 2 components)', () =>
      ribbonButton(page, 'Export STEP').click(),
    );
    const read = stepProducts(files.step);
    assert.deepEqual(read.components, [
      { name: 'Plate:1', part: 'Plate' },
      { name: 'Block:1', part: 'Block' },
    ]);
  });

  it('refuses an assembly file with a sheared placement or a missing component, changing nothing', async () => {
    for (const error of [
      'occurrence 2: the placement of Block:1 is not a rigid motion',
      'occurrence 2: its component c9 is not in the file',
    ]) {
      const shown = await messageAfter(page, /^Open failed: /, () => page.click('button[aria-label="Open"]'));
      assert.equal(shown.text, `Open failed: ${error}`);
      // no tab took the file, and the assembly's own tab holds it as it was
      const names = await page.$$eval('.doc-tab .doc-tab-name', (els) => els.map((e) => e.textContent));
      assert.ok(!names.includes('Sheared') && !names.includes('Missing'), names.join(', '));
      await page.click('.doc-tab:has-text("Kit")');
      await page.waitForFunction(() => document.querySelector('.doc-tab.active .doc-tab-name')?.textContent === 'Kit');
      assert.deepEqual(await occNames(page), ['Plate:1', 'Block:1']);
      if (error.includes('rigid')) await shootThemes(page, 'asm-open-sheared');
    }
    assert.deepEqual(errors, []);
  });
});
