// The export wrapper in the page against the real service: a part exported as STEP through the
// browser front end appears on disk, and reads back through an import feature with the part's
// volume; a refused export comes back to the page as the service's text.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { loadWorkbenchModule, messageMark, openWorkbench, shownMessage } from './harness.mjs';

// A 20 × 20 × 10 plate less its Ø8 hole.
const PLATE_VOLUME = 4000 - Math.PI * 160;

describe('exporting a part through the browser front end', () => {
  let wb;
  let page;
  let plate;
  let folder;

  before(async () => {
    const warm = await loadWorkbenchModule('/src/boot/warmUp.ts');
    const sketch = warm.warmSketch();
    plate = [sketch, { ...warm.warmExtrude(warm.plateRegion(sketch)), name: 'Extrusion1' }];
    folder = mkdtempSync(join(tmpdir(), 'plovex-export-'));
    const viaMenu = join(folder, 'menu.step');
    wb = await openWorkbench({ env: { PLOVEX_TEST_DIALOGS: JSON.stringify({ save: [viaMenu], open: [viaMenu] }) } });
    page = wb.page;
  });

  after(async () => {
    await wb?.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it('writes a STEP file that imports with the part volume', async () => {
    const path = join(folder, 'plate.step');
    const imported = await page.evaluate(
      async ({ features, path }) => {
        await window.__plovex.exportModel(features, path, 'step', { name: 'Plate', colors: [[0.2, 0.4, 0.6]] });
        const back = await window.__plovex.rebuild([
          { id: 'i', name: 'Import1', type: 'import', suppressed: false, path },
        ]);
        return {
          ok: back.features[0].ok,
          error: back.features[0].error ?? null,
          volumes: back.bodies.map((b) => b.volume),
        };
      },
      { features: plate, path },
    );
    const text = readFileSync(path, 'latin1');
    assert.match(text, /^ISO-10303-21;/);
    assert.match(text, /PRODUCT\('Plate'/);
    assert.deepEqual({ ok: imported.ok, error: imported.error }, { ok: true, error: null });
    assert.equal(imported.volumes.length, 1);
    assert.ok(Math.abs(imported.volumes[0] - PLATE_VOLUME) < 1e-3, `volume ${imported.volumes[0]}`);
    assert.deepEqual(wb.failures, []);
  });

  it('passes the service refusal on unchanged', async () => {
    const target = join(folder, 'no-such-folder', 'plate.step');
    const message = await page.evaluate(
      async ({ features, path }) => {
        try {
          await window.__plovex.exportModel(features, path, 'step');
          return 'no failure';
        } catch (e) {
          return e.message;
        }
      },
      { features: plate, path: target },
    );
    assert.equal(message, `could not write the STEP file: ${target}: No such file or directory (os error 2)`);
  });

  it('File > Export STEP… writes the open part, and File > Import STEP… brings it back as a body', async () => {
    await page.evaluate(
      (features) =>
        window.__plovex.store.getState().loadDocument({ format: 'plovex', version: 1, name: 'Plate', features }, null),
      plate,
    );
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 1);
    await page.locator('.file-btn').click();
    const mark = await messageMark(page);
    await page.locator('.file-menu .menu-item', { hasText: 'Export STEP…' }).click();
    await shownMessage(page, 'Exported menu.step', mark);
    assert.match(readFileSync(join(folder, 'menu.step'), 'latin1'), /PRODUCT\('Plate'/);
    await page.locator('.file-btn').click();
    await page.locator('.file-menu .menu-item', { hasText: 'Import STEP…' }).click();
    await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 2);
    const s = await page.evaluate(() => {
      const st = window.__plovex.store.getState();
      return { last: st.features.at(-1), volumes: st.result.bodies.map((b) => b.volume) };
    });
    assert.equal(s.last.type, 'import');
    assert.equal(s.last.path, join(folder, 'menu.step'));
    assert.ok(Math.abs(s.volumes[1] - PLATE_VOLUME) < 1e-3, `volume ${s.volumes[1]}`);
    assert.deepEqual(wb.failures, []);
  });
});
