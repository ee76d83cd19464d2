// The assembly's camera as a designer meets it, through the browser front end: a 50-part assembly
// framed as the user left it comes back exactly so after a visit to an empty part tab and to one
// with a body, the same parts on screen; and a part inserted beyond the others, off screen, is
// brought into the view, whole, so that Move's arrows are on screen. Pictures go to build/shots.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, openAssemblyPage, ribbonButton, SHOTS } from './assembly_kit.mjs';
import { IDENTITY as I, boxPart as part, placedAt as at } from './fixtures.mjs';
import { afterViewFlight, frames } from './harness.mjs';

const COLUMNS = 10;
const ROWS = 5;

/** Fifty 10 × 10 × 10 blocks in ten columns and five rows, 30 mm apart; the first grounded. */
function fiftyBlocks() {
  const occurrences = [];
  for (let i = 0; i < COLUMNS * ROWS; i++) {
    const [x, y] = [(i % COLUMNS) * 30, Math.floor(i / COLUMNS) * 30];
    occurrences.push({ id: `o${i + 1}`, comp: 'c1', name: `Block:${i + 1}`, T: i ? at(x, y, 0) : I, grounded: !i });
  }
  return assemblyFile('Fifty', { components: [{ id: 'c1', name: 'Block', part: part(10, 10, 10) }], occurrences });
}

const pinFile = () => ({ format: 'plovex', version: 1, name: 'Pin', units: 'mm', ...part(8, 8, 20), appearances: {} });

/** The eight corners of a w × h × d box from an occurrence's origin. */
const corners = (w, h, d) => [0, w].flatMap((x) => [0, h].flatMap((y) => [0, d].map((z) => [x, y, z])));

describe('the assembly’s camera', () => {
  let workbench;
  let page;
  let errors;

  const camera = () => page.evaluate(() => window.__plovex.camera());
  const clientOf = (occ, p) => page.evaluate(([o, q]) => window.__plovexAsm.clientOf(o, q), [occ, p]);
  const canvas = () => page.locator('.viewport-canvas').boundingBox();
  const shot = async (name) => {
    await frames(page);
    await page.screenshot({ path: join(SHOTS, `${name}.png`) });
  };
  /** The occurrences whose whole block shows inside the view. */
  async function onScreen(ids, size) {
    const box = await canvas();
    const seen = [];
    for (const id of ids) {
      const points = await Promise.all(corners(...size).map((p) => clientOf(id, p)));
      const inside = points.every(
        (p) => p && p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height,
      );
      if (inside) seen.push(id);
    }
    return seen;
  }
  const tab = (name) => page.locator('.doc-tab', { has: page.locator(`.doc-tab-name:text-is("${name}")`) });
  /** Switches tabs as the user does, and waits past the assembly's own late view requests. */
  async function toTab(name) {
    await tab(name).click();
    await page.waitForFunction((n) => window.__plovex.store.getState().docName === n, name);
    await page.waitForTimeout(1500);
    await afterViewFlight(page);
  }

  before(async () => {
    workbench = await openAssemblyPage({
      scratch: 'plovex-asm-camera-',
      files: { fifty: ['Fifty.plovasm', fiftyBlocks()], pin: ['Pin.plovex', pinFile()] },
      dialogs: (paths) => ({ open: [paths.fifty, paths.pin] }),
      bodies: COLUMNS * ROWS,
    });
    ({ page, errors } = workbench);
    // the opened assembly is framed a moment after it is composed
    await page.waitForTimeout(1500);
    await afterViewFlight(page);
  });

  after(() => workbench?.close());

  it('keeps the camera of the assembly tab across tab changes, with the same parts on screen', async () => {
    const all = Array.from({ length: COLUMNS * ROWS }, (_, i) => `o${i + 1}`);
    assert.equal((await onScreen(all, [10, 10, 10])).length, all.length, 'the opened assembly is seen whole');
    // the user's own framing: closer, on the near corner of the grid
    const first = await clientOf('o1', [0, 0, 0]);
    await page.mouse.move(first.x, first.y);
    for (let i = 0; i < 8; i++) await page.mouse.wheel(0, -400);
    await afterViewFlight(page);
    const left = await camera();
    const seen = await onScreen(all, [10, 10, 10]);
    assert.ok(seen.length >= 5 && seen.length < 50, `${seen.length} of 50 on screen`);
    await shot('assembly-camera-left');

    await page.keyboard.press('Control+N');
    await page.waitForSelector('.new-design');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.new-design', { state: 'detached' });
    const partTab = await page.evaluate(() => window.__plovex.store.getState().docName);
    // from an empty part, then from one with a body
    for (let round = 1; round <= 2; round++) {
      await toTab(partTab);
      if (round === 2) {
        await page.evaluate((p) => window.__plovex.store.getState().commit(p.features), part(20, 20, 20));
        await page.waitForFunction(() => window.__plovex.store.getState().result?.bodies.length === 1);
        await afterViewFlight(page);
      }
      await toTab('Fifty');
      await shot(`assembly-camera-back-${round}`);
      assert.deepEqual(await camera(), left, `round ${round}: the camera as it was left`);
      assert.deepEqual(await onScreen(all, [10, 10, 10]), seen, `round ${round}: the same parts on screen`);
    }
    assert.deepEqual(errors, []);
  });

  it('brings an inserted part into the view, whole, with Move’s arrows on screen', async () => {
    // the view as the first test left it, close on the near corner: the far end is off screen
    assert.deepEqual(await onScreen(['o50'], [10, 10, 10]), [], 'the last block is off screen');
    await ribbonButton(page, 'Insert Part').click();
    await page.waitForFunction(() => window.__plovexAsm.store.getState().doc.occurrences.length === 51);
    const pin = await page.evaluate(() => window.__plovexAsm.store.getState().doc.occurrences.at(-1).id);
    await page.waitForFunction(
      (id) => window.__plovex.store.getState().result?.bodies.some((b) => b.key.startsWith(`${id}/`)),
      pin,
    );
    await page.waitForTimeout(1500);
    await afterViewFlight(page);
    await shot('assembly-camera-inserted');
    assert.deepEqual(await onScreen([pin], [8, 8, 20]), [pin], 'the inserted pin shows whole');
    // beside the others, not on top of one
    const T = await page.evaluate(
      (id) => window.__plovexAsm.store.getState().doc.occurrences.find((o) => o.id === id).T,
      pin,
    );
    assert.ok(T[12] >= (COLUMNS - 1) * 30 + 10, `the pin at x = ${T[12]}`);
    await ribbonButton(page, 'Move').click();
    await page.waitForFunction(() => window.__plovexAsm.store.getState().tool?.kind === 'move');
    await afterViewFlight(page);
    const box = await canvas();
    const origin = await clientOf(pin, [0, 0, 0]);
    assert.ok(
      origin.x > box.x && origin.x < box.x + box.width && origin.y > box.y && origin.y < box.y + box.height,
      `Move's arrows at ${origin.x.toFixed(0)}, ${origin.y.toFixed(0)}`,
    );
    await shot('assembly-camera-move');
    await page.keyboard.press('Escape');
    assert.deepEqual(errors, []);
  });
});
