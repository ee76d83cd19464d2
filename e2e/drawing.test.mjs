// The drawing environment in the browser front end: a base view placed on a sheet of a holed plate
// and a side view beside it, the title block, Ctrl+Z and the top bar's buttons undoing the drawing
// and not the part, a diameter dimension reading Ø10 on the hole, and the exports (PDF, DXF, SVG)
// to preset paths read back by poppler, ezdxf and an XML parser. A view the service could not
// project shows the service's error and no lines.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { messageAfter, messageMark } from './harness.mjs';
import { openPlate, plateExtrusion, plateSketch, SHOTS } from './plate_kit.mjs';

/** The 40 × 20 plate, 10 mm thick, with a round hole of Ø10 through its middle. */
const FEATURES = [plateSketch({ hole: 5 }), plateExtrusion('e1', 'Extrusion1', 10)];

describe('drawing environment', () => {
  let page;
  let dir;
  let failures = [];
  let close;
  const out = {};

  const messagesSince = (mark) => page.evaluate((m) => window.__plovex.messagesSince(m).map((x) => x.text), mark);
  const sheetTexts = () =>
    page.$$eval('[data-testid="drawing-sheet"] text', (els) => els.map((e) => [e.textContent, +e.getAttribute('y')]));
  const ribbon = (label) => page.locator('.rb-btn .rb-label', { hasText: new RegExp(`^${label}$`) }).first();
  const litButtons = (label) => page.locator('.rb-btn.active .rb-label', { hasText: new RegExp(`^${label}$`) }).count();

  /** Clicks the sheet at a point in sheet millimetres. */
  async function clickSheet(x, y) {
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    await page.mouse.click(box.x + (x / 420) * box.width, box.y + (y / 297) * box.height);
  }

  before(async () => {
    dir = mkdtempSync(join(tmpdir(), 'plovex-drawing-'));
    Object.assign(out, { pdf: join(dir, 'plate.pdf'), dxf: join(dir, 'plate.dxf'), svg: join(dir, 'plate.svg') });
    const dialogs = JSON.stringify({ save: [out.pdf, out.dxf, out.svg] });
    ({ page, failures, close } = await openPlate(FEATURES, { env: { PLOVEX_TEST_DIALOGS: dialogs } }));
    await page.evaluate(() => window.__plovex.store.getState().setEnv('drawing'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor();
  });

  after(async () => {
    await close?.();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  it('places a base view, then a side view at the same height from a click to its right', async () => {
    assert.equal(await page.locator('canvas').count(), 0, 'the 3D view is not mounted for drawings');
    const mark = await messageMark(page);
    await ribbon('Base').click();
    await clickSheet(120, 120);
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting'),
    );
    await clickSheet(260, 122);
    await page.waitForFunction(() => document.querySelectorAll('.drawing-row.sub').length === 2);
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting'),
    );
    const rows = await page.$$eval('.drawing-row.sub', (els) => els.map((e) => e.textContent.trim()));
    assert.deepEqual(rows, ['Front (2:1)', 'Left (2:1)']);
    const labels = Object.fromEntries((await sheetTexts()).filter(([t]) => /\(2:1\)$/.test(t)));
    assert.ok(labels['FRONT (2:1)'] > 0);
    assert.equal(labels['LEFT (2:1)'], labels['FRONT (2:1)']);
    const lines = await page.$$eval('[data-testid="drawing-sheet"] polyline', (els) => els.length);
    // the frame has 6 polylines (rules and symbol circles); projected views add their own
    if (lines <= 6) {
      const said = await messagesSince(mark);
      assert.ok(
        said.some((t) => /^(Projection failed: |Front: )./.test(t)),
        said.join(' | '),
      );
    }
  });

  it('writes the title block field into the sheet; Ctrl+Z undoes the whole field, not the part', async () => {
    await page.keyboard.press('Escape');
    const field = page.locator('[data-testid="title-title"]');
    await field.click();
    await field.fill('');
    await field.pressSequentially('Plate Ø10');
    await page.waitForFunction(() =>
      [...document.querySelectorAll('[data-testid="drawing-sheet"] text')].some((t) => t.textContent === 'Plate Ø10'),
    );
    await page.locator('[data-testid="drawing-sheet-card"] .drawing-card-head').click();
    await page.keyboard.press('Control+z');
    assert.equal(await field.inputValue(), 'Plate', 'one undo step for the whole field');
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().features.length), 2);
    await page.keyboard.press('Control+Shift+z');
    assert.equal(await field.inputValue(), 'Plate Ø10');
  });

  it('places nothing for a drag under 6 px, a section view below a cut, and no blank note', async () => {
    const rows = () => page.$$eval('.drawing-row.sub', (els) => els.map((e) => e.textContent.trim()));
    await ribbon('Projected').click();
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    const at = (x, y) => [box.x + (x / 420) * box.width, box.y + (y / 297) * box.height];
    await page.mouse.move(...at(120, 120));
    await page.mouse.down();
    await page.mouse.move(at(120, 120)[0] + 4, at(120, 120)[1] + 2);
    await page.mouse.up();
    assert.equal((await rows()).length, 2);
    await page.keyboard.press('Escape');

    await ribbon('Section').click();
    await clickSheet(120, 120);
    await clickSheet(120, 200);
    await page.waitForFunction(() => document.querySelectorAll('.drawing-row.sub').length === 3);
    assert.equal((await rows())[2], 'Section A-A (2:1)');
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting'),
    );
    const texts = (await sheetTexts()).map(([t]) => t);
    assert.ok(texts.includes('SECTION A-A (2:1)'));
    assert.equal(texts.filter((t) => t === 'A').length, 2, 'the cut line carries its letter at both ends');

    await ribbon('Text').click();
    await clickSheet(60, 60);
    await page.locator('[data-testid="drawing-note-input"]').fill('  ');
    await page.keyboard.press('Enter');
    await clickSheet(60, 60);
    await page.locator('[data-testid="drawing-note-input"]').fill('BREAK ALL EDGES');
    await page.keyboard.press('Enter');
    const notes = (await sheetTexts()).filter(([, y]) => y === 60);
    assert.deepEqual(notes, [['BREAK ALL EDGES', 60]]);
    await page.keyboard.press('Escape');
  });

  it('reads Ø10 on the hole’s circle; the top bar’s Undo and Redo step the drawing, not the part', async () => {
    const ringTexts = async () => (await sheetTexts()).filter(([t]) => t === 'Ø10');
    const topBar = (name) => page.locator(`.topbar button[aria-label="${name}"]`);
    await ribbon('Dimension').click();
    assert.equal(await litButtons('Dimension'), 1, 'the running tool is lit on the ribbon');
    // the hole is the Front view's middle, (120, 120) on the sheet, radius 10 there at 2:1; a press
    // on its circle half-way between the seam and the top takes it whole
    const q = 10 / Math.SQRT2;
    await clickSheet(120 + q, 120 - q);
    await page.waitForFunction(() =>
      [...document.querySelectorAll('[data-testid="drawing-sheet"] text')].some((t) => t.textContent === 'Ø10'),
    );
    await page.keyboard.press('Escape');
    assert.equal((await ringTexts()).length, 1);
    // Escape ends the tool on the sheet, and its button goes out with it
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.equal(await litButtons('Dimension'), 0, 'the ended tool is no longer lit');

    assert.equal(await topBar('Undo').isEnabled(), true);
    await topBar('Undo').click();
    assert.deepEqual(await ringTexts(), []);
    assert.equal(await topBar('Redo').isEnabled(), true);
    await topBar('Redo').click();
    assert.equal((await ringTexts()).length, 1);
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().features.length), 2);
  });

  it('prints the sheet alone, on a page of its size, and takes its print elements away after', async () => {
    await page.emulateMedia({ media: 'print' });
    // what the page shows when the print dialog opens, read in place of opening it
    await page.evaluate(() => {
      window.print = () => {
        const host = document.getElementById('print-host');
        const rules = document.adoptedStyleSheets.flatMap((s) => [...s.cssRules]);
        window.printed = {
          root: getComputedStyle(document.getElementById('root')).display,
          host: getComputedStyle(host).display,
          page: rules.filter((r) => r instanceof CSSPageRule).map((r) => r.style.getPropertyValue('size')),
          texts: [...host.querySelectorAll('text')].map((t) => t.textContent),
        };
      };
    });
    // the frame is not printed, so its button is pressed from the page
    await page.evaluate(() =>
      [...document.querySelectorAll('.rb-btn .rb-label')]
        .find((e) => e.textContent === 'Print')
        .closest('button')
        .click(),
    );
    await page.waitForFunction(() => window.printed && !document.getElementById('print-host'));
    await page.emulateMedia({ media: null });
    const printed = await page.evaluate(() => window.printed);
    assert.deepEqual([printed.root, printed.host, printed.page], ['none', 'block', ['420mm 297mm']]);
    assert.ok(printed.texts.includes('Plate Ø10') && printed.texts.includes('Ø10'), printed.texts.join('|'));
    assert.equal(await page.evaluate(() => document.adoptedStyleSheets.length), 0);
  });

  it('exports PDF, DXF and SVG to the chosen paths', async () => {
    for (const [label, done] of [
      ['Export PDF', 'PDF saved'],
      ['Export DXF', 'DXF saved'],
      ['Export SVG', 'SVG saved'],
    ]) {
      await messageAfter(page, done, () => ribbon(label).click());
    }
    const info = execFileSync('pdfinfo', [out.pdf], { encoding: 'utf8' });
    assert.match(info, /Pages:\s+1/);
    assert.match(info, /Page size:\s+1190\.55 x 841\.89 pts/);
    const text = execFileSync('pdftotext', [out.pdf, '-'], { encoding: 'utf8' });
    assert.ok(text.includes('Plate Ø10') && text.includes('FRONT (2:1)'), text);
    const py = `import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode as d
print('\\n'.join(d(e.dxf.text) for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype() == 'TEXT'))`;
    const dxfTexts = execFileSync('/usr/bin/python3', ['-c', py, out.dxf], { encoding: 'utf8' }).split('\n');
    assert.ok(dxfTexts.includes('Plate Ø10') && dxfTexts.includes('LEFT (2:1)'), dxfTexts.join('|'));
    const svg = readFileSync(out.svg, 'utf8');
    assert.ok(svg.startsWith('<svg xmlns="http://www.w3.org/2000/svg" width="420mm" height="297mm"'));
    assert.match(svg, /<text [^>]*>Ø10<\/text>/, 'the hole’s diameter');
    execFileSync('/usr/bin/python3', ['-c', 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])', out.svg]);
  });

  it('looks right in both themes', async () => {
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
      await page.screenshot({ path: `${SHOTS}/drawing-${theme}.png` });
    }
    assert.deepEqual(failures, []);
  });
});
