// Placing a dimension between two points in Chromium against the real service: the ends of a
// 40 × 30 slanted line picked with the Dimension tool, the dimension follows the cursor (above the
// pair it measures across x), a click places it with its value box and the Aligned / Horiz. /
// Vert. buttons, Vert. switches it to the rise of 30, and the placed label carries its tooltip.
// A screenshot of the box with its buttons goes to /tmp/shots.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { openSketchPage } from './sketch_kit.mjs';

const SHOTS = '/tmp/shots';

describe('a point-pair dimension placed in the sketch', () => {
  let kit;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    kit = await openSketchPage();
    await kit.tool('line');
    await kit.clickAt([10, 10]);
    await kit.clickAt([50, 40]);
    await kit.type('Escape', 'Escape');
  });

  after(async () => {
    await kit?.close();
  });

  it('follows the cursor, then Vert. on its box measures the rise', async () => {
    const { page, tool, clickAt, moveTo, frames, type, sketch } = kit;
    const s = await sketch();
    const line = s.entities.at(-1);
    const [a, b] = [line.p1, line.p2].map((id) => s.points.find((q) => q.id === id));
    const [dx, dy] = [Math.abs(b.x - a.x), Math.abs(b.y - a.y)];
    // the clicks land on whole pixels, so the line is 40 × 30 to within a pixel
    assert.ok(Math.abs(dx - 40) < 0.5 && Math.abs(dy - 30) < 0.5, `${dx} × ${dy}`);
    await tool('dimension');
    await clickAt([a.x, a.y]);
    await clickAt([b.x, b.y]);
    await moveTo([30, 70]);
    const preview = page.locator('.sk-dim.placing:visible');
    assert.ok(Math.abs(Number(await preview.innerText()) - dx) < 1e-3, await preview.innerText());
    await clickAt([30, 70]);
    const box = page.locator('.sk-box.value:visible');
    assert.ok(Math.abs(Number(await box.innerText()) - dx) < 1e-3, await box.innerText());
    const kinds = page.locator('[data-testid="dim-kinds"]:visible');
    assert.equal(await kinds.locator('button.on').innerText(), 'Horiz.');
    await kinds.getByRole('button', { name: 'Vert.' }).click();
    await frames();
    assert.ok(Math.abs(Number(await box.innerText()) - dy) < 1e-3, await box.innerText());
    assert.equal(await kinds.locator('button.on').innerText(), 'Vert.');
    await page.screenshot({ path: `${SHOTS}/sketch-dim-kinds.png` });
    await type('Enter');
    const dim = (await sketch()).constraints.find((c) => c.kind === 'vDistance');
    assert.ok(dim && Math.abs(dim.value - dy) < 1e-3, JSON.stringify(dim));
    assert.equal(await kinds.count(), 0);
    // hovering the placed label shows its tooltip on the view
    const label = await page.locator('.sk-dim', { hasText: /^\d/ }).last().boundingBox();
    await page.mouse.move(label.x + label.width / 2, label.y + label.height / 2);
    await frames();
    const title = await page.locator('.viewport-host').getAttribute('title');
    assert.match(title ?? '', new RegExp(`^${dim.name} = .* - click to edit$`));
  });
});
