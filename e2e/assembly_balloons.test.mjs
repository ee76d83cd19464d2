// Auto Balloon on a crowded view, as a designer reads the sheet: a plate with seven blocks in a row
// along its lower edge, every block nearest the view's bottom and three of them right over the
// view's caption. Every part gets one balloon; the balloons stand well apart (more than a
// balloon's width between centres), and neither a balloon nor a leader touches the caption's
// letters as the browser lays them out. The sheet is photographed.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, openAssemblyPage, SHOTS } from './assembly_kit.mjs';
import { boxPart, IDENTITY as I, placedAt } from './fixtures.mjs';
import { frames, messageAfter } from './harness.mjs';

const BLOCKS = [10, 25, 40, 55, 70, 85, 100];

/** Plate (120 × 60 × 5, grounded) with seven 8 × 6 × 4 blocks along its lower edge. */
function rowFile() {
  return assemblyFile('Row', {
    components: [
      { id: 'p', name: 'Plate', part: boxPart(120, 60, 5) },
      ...BLOCKS.map((_, i) => ({ id: `b${i}`, name: `Block${i + 1}`, part: boxPart(8, 6, 4) })),
    ],
    occurrences: [
      { id: 'op', comp: 'p', name: 'Plate:1', T: I, grounded: true },
      ...BLOCKS.map((x, i) => ({ id: `o${i}`, comp: `b${i}`, name: `Block${i + 1}:1`, T: placedAt(x, 2, 5) })),
    ],
  });
}

/** How far a point lies from a box { x, y, width, height }; 0 inside it. */
const gap = ([x, y], b) =>
  Math.hypot(Math.max(b.x - x, 0, x - b.x - b.width), Math.max(b.y - y, 0, y - b.y - b.height));

describe('Auto Balloon on a crowded view', () => {
  let workbench;
  let page;

  const ribbon = (label) => page.locator('.rb-btn .rb-label', { hasText: new RegExp(`^${label}$`) }).first();

  async function clickSheet(x, y) {
    const box = await page.locator('[data-testid="drawing-overlay"]').boundingBox();
    await page.mouse.click(box.x + (x / 420) * box.width, box.y + (y / 297) * box.height);
  }

  before(async () => {
    workbench = await openAssemblyPage({
      scratch: 'plovex-asm-balloons-',
      files: { row: ['Row.plovasm', rowFile()] },
      dialogs: (paths) => ({ open: [paths.row] }),
      bodies: 1 + BLOCKS.length,
    });
    ({ page } = workbench);
    await page.evaluate(() => window.__plovex.store.getState().setEnv('drawing'));
    await page.locator('[data-testid="drawing-workspace"]').waitFor();
    await ribbon('Base').click();
    await clickSheet(170, 120);
    await page.waitForFunction(
      () =>
        !document.querySelector('[data-testid="drawing-hint"]')?.textContent.includes('Projecting') &&
        document.querySelectorAll('[data-testid="drawing-sheet"] polyline').length > 6,
    );
    await page.keyboard.press('Escape');
  });

  after(async () => {
    const errors = workbench?.errors ?? [];
    await workbench?.close();
    assert.deepEqual(errors, []);
  });

  it('spreads one balloon per part and keeps them and their leaders off the caption', async () => {
    await page.locator('.drawing-row.sub').first().click();
    await messageAfter(page, `${1 + BLOCKS.length} balloons added`, () => ribbon('Auto Balloon').click());
    await frames(page);
    const sheet = await page.evaluate(() => {
      const svg = document.querySelector('[data-testid="drawing-sheet"] svg');
      const points = (e) =>
        e
          .getAttribute('points')
          .trim()
          .split(/\s+/)
          .map((p) => p.split(',').map(Number));
      const caption = [...svg.querySelectorAll('text')].find((t) => /^FRONT \(/.test(t.textContent));
      const b = caption.getBBox();
      return {
        caption: { x: b.x, y: b.y, width: b.width, height: b.height },
        balloons: [...svg.querySelectorAll('polygon')]
          .filter((e) => e.getAttribute('stroke-width') === '0.35' && points(e).length === 32)
          .map(points),
        leaders: [...svg.querySelectorAll('polyline')]
          .filter((e) => e.getAttribute('stroke-width') === '0.25' && points(e).length === 2)
          .map(points),
      };
    });
    const centres = sheet.balloons.map((pts) => [0, 1].map((k) => pts.reduce((s, p) => s + p[k], 0) / pts.length));
    assert.equal(centres.length, 1 + BLOCKS.length, 'one balloon per part');
    for (let i = 0; i < centres.length; i++)
      for (let j = i + 1; j < centres.length; j++) {
        const d = Math.hypot(centres[i][0] - centres[j][0], centres[i][1] - centres[j][1]);
        assert.ok(d >= 12 - 1e-6, `balloons ${centres[i]} and ${centres[j]} are ${d.toFixed(2)} mm apart`);
      }
    for (const c of centres) assert.ok(gap(c, sheet.caption) > 4 + 0.5, `balloon ${c} clear of the caption`);
    // a leader ends on its balloon's circle
    const leaders = sheet.leaders.filter(([, b]) =>
      centres.some((c) => Math.abs(Math.hypot(b[0] - c[0], b[1] - c[1]) - 4) < 0.01),
    );
    assert.equal(leaders.length, 1 + BLOCKS.length, 'one leader per balloon');
    for (const [a, b] of leaders)
      for (let t = 0; t <= 1; t += 1 / 128) {
        const q = [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
        assert.ok(gap(q, sheet.caption) > 0, `leader ${a} → ${b} crosses the caption at ${q}`);
      }
    await page.screenshot({ path: join(SHOTS, 'assembly-balloons.png') });
  });
});
