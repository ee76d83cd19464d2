// Sheet metal in the workbench with the real service: Convert to Sheet Metal, a K-factor beyond
// 0..1 refused at the field in Document Settings and in the Face's dialog, a Face on a 100 × 50
// sketch, a Flange on an edge clicked in the view, the Hem's dialog with its gap, the names the
// Hem gives itself (its card, the view's chip, its hint, its lit button), the flat-pattern card and its header, Export DXF to the dialog's path read back by ezdxf, a write
// that fails, and Finish Sheet Metal closing the card. The card is photographed in both themes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { rectangleSketch } from './fixtures.mjs';
import { afterViewFlight, messageMark, openWorkbench, shownMessage } from './harness.mjs';

const SHOTS = '/tmp/shots';
const SKETCH = rectangleSketch({ w: 100, h: 50, fixedOrigin: true });
// the plate, the flange 100 × 20 and the quarter bend of R 2 in a 2 thick sheet
const FLANGED = 10000 + 4000 + 300 * Math.PI;

describe('sheet metal from the ribbon to the DXF', () => {
  let wb;
  let page;
  let folder;
  let dxfPath;
  let unwritable;
  const st = (fn, arg) => page.evaluate(fn, arg);
  const dialog = () => page.locator('.right .command');
  const field = (label) => dialog().locator(`input[aria-label="${label}"]`);
  const button = (label) => page.locator('.rb-body .rb-btn', { has: page.locator(`.rb-label:text-is("${label}")`) });
  const panel = () => page.locator('[data-testid="flat-panel"]');
  const settledWith = (id) =>
    page.waitForFunction((fid) => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.result?.features.some((f) => f.id === fid);
    }, id);
  const volume = () => st(() => window.__plovex.store.getState().result?.bodies[0]?.volume ?? null);
  const sheetK = () => st(() => window.__plovex.store.getState().sheet.kFactor);
  /** The K-factor of the running Face and of the document's sheet-metal style. */
  const faceK = () =>
    st(() => {
      const s = window.__plovex.store.getState();
      return { draft: s.command.draft.kFactor, style: s.sheet.kFactor };
    });
  const ok = () => dialog().locator('.command-actions .accent-btn');
  /** The labels of the ribbon buttons drawn lit. */
  const lit = () => page.locator('.rb-body .rb-btn.active .rb-label').allTextContents();
  /** What names the running command: the dialog, its tool card, the view's chip, the dialog's hint. */
  const names = () =>
    page.evaluate(() => ({
      dialog: document.querySelector('.right .command .cmd-head-text')?.textContent,
      card: document.querySelector('.right .command .toolcard-title')?.textContent,
      chip: document.querySelector('.vp-banner-title')?.textContent,
      hint: document.querySelector('.right .command .hint-small')?.textContent,
    }));

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    folder = mkdtempSync(join(tmpdir(), 'plovex-sheet-'));
    dxfPath = join(folder, 'Plate-flat.dxf');
    unwritable = join(folder, 'no-such-folder', 'Plate-flat.dxf');
    wb = await openWorkbench({ env: { PLOVEX_TEST_DIALOGS: JSON.stringify({ save: [dxfPath, unwritable] }) } });
    page = wb.page;
    await st((sketch) => window.__plovex.store.getState().commit([sketch]), SKETCH);
    await settledWith('s1');
  });

  after(async () => {
    await wb?.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
    assert.deepEqual(wb?.failures, []);
  });

  it('Convert to Sheet Metal opens the Sheet Metal tab; Face makes a 2 thick plate', async () => {
    await button('Convert to Sheet Metal').click();
    await page.locator('.rb-tab.selected', { hasText: 'Sheet Metal' }).waitFor();
    assert.equal(await st(() => window.__plovex.store.getState().env), 'sheet');

    // Document Settings' K-factor refuses what no bend can use, and takes what it can
    await page.getByTitle('Document Settings - click to change').click();
    const settings = page.getByRole('dialog', { name: 'Document Settings' });
    const styleK = settings.getByLabel('K-factor');
    await styleK.fill('1.5');
    assert.equal(await styleK.getAttribute('aria-invalid'), 'true');
    assert.equal(await sheetK(), 0.44);
    await page.screenshot({ path: `${SHOTS}/sheet-kfactor-settings.png` });
    for (const k of ['0.4', '0.44']) {
      await styleK.fill(k);
      assert.equal(await styleK.getAttribute('aria-invalid'), 'false');
      assert.equal(await sheetK(), Number(k));
    }
    await settings.getByRole('button', { name: 'Close', exact: true }).click();
    await settings.waitFor({ state: 'detached' });

    await button('Face').click();
    await dialog().waitFor();
    assert.equal(await field('Thickness').inputValue(), '2');
    // the Face's own K-factor too: 1.5 is marked and reaches neither the draft nor the rebuild
    const previewed = () =>
      page.waitForFunction(() => {
        const s = window.__plovex.store.getState();
        const id = s.command?.draft.id;
        return !s.rebuilding && s.result?.features.some((f) => f.id === id);
      });
    await previewed();
    await field('K-factor').fill('1.5');
    assert.equal(await field('K-factor').getAttribute('aria-invalid'), 'true');
    assert.deepEqual(await faceK(), { draft: 0.44, style: 0.44 });
    await previewed();
    assert.equal(await dialog().locator('.cmd-error').count(), 0);
    assert.ok(await ok().isEnabled());
    await page.screenshot({ path: `${SHOTS}/sheet-kfactor-face.png` });
    for (const k of ['0.4', '0.44']) {
      await field('K-factor').fill(k);
      assert.equal(await field('K-factor').getAttribute('aria-invalid'), 'false');
      assert.deepEqual(await faceK(), { draft: Number(k), style: Number(k) });
    }
    await previewed();
    assert.equal(await dialog().locator('.cmd-error').count(), 0);
    await ok().click();
    await dialog().waitFor({ state: 'detached' });
    const id = await st(() => window.__plovex.store.getState().features.at(-1).id);
    await settledWith(id);
    assert.ok(Math.abs((await volume()) - 10000) < 1e-6, `volume ${await volume()}`);
  });

  it('Flange bends up on an edge clicked in the view', async () => {
    await st(() => {
      const s = window.__plovex.store.getState();
      s.requestView('top');
      s.requestView('fit');
    });
    await afterViewFlight(page);
    await button('Flange').click();
    await dialog().waitFor();
    assert.deepEqual(await names(), {
      dialog: 'Flange',
      card: 'Flange',
      chip: 'FLANGE',
      hint: 'Pick an edge on the top or bottom face; the flange bends toward that side.',
    });
    assert.deepEqual(await lit(), ['Flange']);
    const view = await page.locator('.viewport-card canvas').first().boundingBox();
    const cx = view.x + view.width / 2;
    const cy = view.y + view.height / 2;
    // walk up from the middle of the plate, clicking, until its far edge is picked
    const picked = () => st(() => window.__plovex.store.getState().command?.draft.edge ?? null);
    for (let dy = 0; dy < view.height / 2 - 10 && (await picked()) === null; dy += 3) {
      await page.mouse.click(cx, cy - dy);
    }
    const edge = await picked();
    assert.ok(edge, 'an edge was picked');
    assert.ok(Math.abs(edge.p[1] - 50) < 1, `picked at ${edge.p}`);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      const id = s.command?.draft.id;
      return !s.rebuilding && s.result?.features.some((f) => f.id === id && f.ok);
    });
    await ok().click();
    await dialog().waitFor({ state: 'detached' });
    const id = await st(() => window.__plovex.store.getState().features.at(-1).id);
    await settledWith(id);
    assert.ok(Math.abs((await volume()) - FLANGED) < 1e-3, `volume ${await volume()}`);
  });

  it('Hem opens the flange dialog folded flat, with its gap of 1, named Hem wherever it shows', async () => {
    await button('Hem').click();
    await dialog().waitFor();
    assert.deepEqual(await names(), {
      dialog: 'Hem',
      card: 'Hem',
      chip: 'HEM',
      hint: 'Pick an edge on the top or bottom face; the hem folds toward that side.',
    });
    assert.deepEqual(await lit(), ['Hem']);
    assert.equal(await field('Gap').inputValue(), '1');
    assert.equal(await st(() => window.__plovex.store.getState().command.draft.angle), 180);
    await dialog().locator('.command-actions .pill-btn').click();
    await dialog().waitFor({ state: 'detached' });
  });

  it('Flat Pattern shows the unfolded part: 100 × 74.52 mm, t 2, one bend UP 90° R2', async () => {
    await button('Flat Pattern').click();
    await panel().waitFor();
    assert.equal(await panel().locator('.flat-title').textContent(), 'FLAT PATTERN · 100.00 × 74.52 mm · t 2 · 1 bend');
    assert.deepEqual(await panel().locator('svg text').allTextContents(), ['UP 90° R2']);
    assert.ok(await button('Flat Pattern').evaluate((b) => b.classList.contains('active')));
    for (const theme of ['light', 'dark']) {
      await st((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await page.screenshot({ path: `${SHOTS}/sheet-flat-${theme}.png` });
    }
  });

  it('Export DXF writes the dialog path, which ezdxf reads as the pattern', async () => {
    const mark = await messageMark(page);
    await panel().locator('.flat-btn', { hasText: 'Export DXF' }).click();
    await shownMessage(page, 'Flat pattern DXF saved', mark);
    const py = `import json, sys
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
lines = [e for e in doc.modelspace() if e.dxftype() == 'LINE']
xs = [p[0] for e in lines if e.dxf.layer == 'OUTLINE' for p in (e.dxf.start, e.dxf.end)]
ys = [p[1] for e in lines if e.dxf.layer == 'OUTLINE' for p in (e.dxf.start, e.dxf.end)]
print(json.dumps({'fixes': len(auditor.fixes) + len(auditor.errors), 'w': max(xs) - min(xs), 'h': max(ys) - min(ys),
  'bends': [e.dxf.start[1] for e in lines if e.dxf.layer == 'BEND'],
  'notes': [e.dxf.text for e in doc.modelspace() if e.dxftype() == 'TEXT']}))`;
    const read = JSON.parse(execFileSync('/usr/bin/python3', ['-c', py, dxfPath], { encoding: 'utf8' }));
    assert.equal(read.fixes, 0);
    assert.ok(Math.abs(read.w - 100) < 1e-3 && Math.abs(read.h - 74.524) < 1e-3, JSON.stringify(read));
    assert.equal(read.bends.length, 1);
    assert.ok(Math.abs(read.bends[0] - 52.262) < 1e-3, `bend line at ${read.bends[0]}`);
    assert.deepEqual(read.notes, ['UP 90° R2']);
    assert.match(readFileSync(dxfPath, 'utf8'), /\nUP 90\\U\+00B0 R2\n/);
  });

  it('a write that fails says so', async () => {
    const mark = await messageMark(page);
    await button('Export DXF').click();
    assert.equal((await shownMessage(page, /^Export failed: /, mark)).level, 'error');
  });

  it('Finish Sheet Metal returns to the model and closes the card', async () => {
    await button('Finish Sheet Metal').click();
    await panel().waitFor({ state: 'detached' });
    assert.deepEqual(
      await st(() => {
        const s = window.__plovex.store.getState();
        return [s.env, s.showFlat];
      }),
      ['model', false],
    );
  });
});
