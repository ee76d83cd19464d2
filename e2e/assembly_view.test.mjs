// The assembly's 3D view through the browser front end: a plate (grounded), a crank turning on it
// through a revolute joint, and a free block. Hovering names a part, a click selects it, dragging
// the crank turns it as one undo step, dragging the plate says it is grounded, the block slides;
// the right button opens the view's menu; the joint command shows snap tips; a double click edits
// the block in place with its neighbours drawn see-through.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { assemblyFile, downwardOrigin, openAssemblyPage, revoluteJoint, SHOTS } from './assembly_kit.mjs';
import { IDENTITY as I, jointOrigin as origin, boxPart as part, placedAt as at } from './fixtures.mjs';
import { frames, messageAfter } from './harness.mjs';

function linkage() {
  return assemblyFile('Linkage', {
    components: [
      { id: 'c1', name: 'Plate', part: part(60, 40, 5) },
      { id: 'c2', name: 'Crank', part: part(40, 8, 4) },
      { id: 'c3', name: 'Block', part: part(10, 10, 10) },
    ],
    occurrences: [
      { id: 'o1', comp: 'c1', name: 'Plate:1', T: I, grounded: true },
      { id: 'o2', comp: 'c2', name: 'Crank:1', T: at(16, 16, 5) },
      { id: 'o3', comp: 'c3', name: 'Block:1', T: at(80, 0, 0) },
    ],
    joints: [revoluteJoint(downwardOrigin('o2', [4, 4, 0]), origin('o1', [20, 20, 5]))],
  });
}

describe('the assembly’s 3D view', () => {
  let workbench;
  let page;
  let errors;

  const asm = (fn, arg) => page.evaluate(fn, arg);
  const clientOf = (occ, p) => asm(([o, q]) => window.__plovexAsm.clientOf(o, q), [occ, p]);
  const past = () => asm(() => window.__plovexAsm.store.getState().past.length);
  const placement = (occ) =>
    asm((o) => window.__plovexAsm.store.getState().doc.occurrences.find((x) => x.id === o).T, occ);
  const crankValue = () => asm(() => window.__plovexAsm.store.getState().doc.joints[0].values[0]);
  const tip = () => asm(() => window.__plovexAsm.ui.getState().tip?.text ?? null);
  const shot = async (name) => {
    await frames(page);
    await page.screenshot({ path: join(SHOTS, `${name}.png`) });
  };
  /** Presses over a point of one occurrence and drags to a point of another, in steps. */
  async function drag(from, to, steps = 12) {
    const a = await clientOf(...from);
    const b = await clientOf(...to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; i++) {
      await page.mouse.move(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
      await frames(page);
    }
    await page.mouse.up();
  }

  before(async () => {
    workbench = await openAssemblyPage({
      scratch: 'plovex-asm-view-',
      files: { linkage: ['Linkage.plovasm', linkage()] },
      dialogs: (paths) => ({ open: [paths.linkage] }),
      bodies: 3,
    });
    ({ page, errors } = workbench);
    await frames(page);
  });

  after(() => workbench?.close());

  it('names the part under the cursor and selects it on a click', async () => {
    const p = await clientOf('o3', [5, 5, 10]);
    await page.mouse.move(p.x, p.y);
    await page.waitForFunction(() => window.__plovexAsm.ui.getState().tip?.text === 'Block:1');
    assert.deepEqual(await asm(() => window.__plovexAsm.store.getState().hover), { kind: 'occ', id: 'o3' });
    await shot('assembly-view-hover');
    await page.mouse.click(p.x, p.y);
    assert.deepEqual(await asm(() => window.__plovexAsm.store.getState().sel), [{ kind: 'occ', id: 'o3' }]);
    assert.equal(await past(), 0);
  });

  it('turns the crank through its joint as one undo step, which Ctrl+Z takes back', async () => {
    // from the crank's far end, a quarter turn round the pin at (20, 20) on the plate
    await drag(['o2', [36, 4, 4]], ['o1', [20, 52, 9]]);
    const turned = await crankValue();
    assert.ok(Math.abs(turned) > 45, `the crank turned ${turned}°`);
    assert.equal(await past(), 1);
    await shot('assembly-view-crank');
    await page.keyboard.press('Control+z');
    assert.equal(await crankValue(), 0);
    assert.equal(await past(), 0);
  });

  it('leaves the grounded plate where it is and says so; slides the free block', async () => {
    await messageAfter(page, 'Plate:1 is grounded', () => drag(['o1', [50, 35, 5]], ['o1', [50, 5, 5]]));
    assert.deepEqual(await placement('o1'), I);
    assert.equal(await past(), 0);
    const before = await placement('o3');
    await drag(['o3', [5, 5, 10]], ['o3', [5, 35, 10]]);
    const after = await placement('o3');
    assert.ok(Math.hypot(after[12] - before[12], after[13] - before[13], after[14] - before[14]) > 10);
    assert.equal(await past(), 1);
  });

  it('opens the view’s menu on a right click, and Escape closes it', async () => {
    const p = await clientOf('o3', [5, 5, 10]);
    await page.mouse.click(p.x, p.y, { button: 'right' });
    const menu = await asm(() => window.__plovexAsm.ui.getState().menu);
    assert.equal(menu?.occ, 'o3');
    assert.ok(Math.hypot(menu.x - p.x, menu.y - p.y) < 1, 'at the pointer');
    await page.keyboard.press('Escape');
    assert.equal(await asm(() => window.__plovexAsm.ui.getState().menu), null);
  });

  it('shows snap tips and dots while a joint is made', async () => {
    await page.keyboard.press('j');
    assert.equal(await asm(() => window.__plovexAsm.store.getState().tool?.kind), 'joint');
    const p = await clientOf('o2', [20, 4, 4]);
    await page.mouse.move(p.x, p.y);
    await page.waitForFunction(() => /^.+ · Crank:1$/.test(window.__plovexAsm.ui.getState().tip?.text ?? ''));
    assert.ok((await asm(() => window.__plovexAsm.counts().overlay)) >= 2, 'the snap’s dots and glyph');
    await shot('assembly-view-snap');
    await page.mouse.click(p.x, p.y);
    assert.equal(await asm(() => window.__plovexAsm.store.getState().tool?.step), 1);
    // component 1 is no longer offered: the block is
    const q = await clientOf('o3', [5, 5, 10]);
    await page.mouse.move(q.x, q.y);
    await page.waitForFunction(() => / · Block:1$/.test(window.__plovexAsm.ui.getState().tip?.text ?? ''));
    assert.match(await tip(), /^(Face centre|Edge (end|middle)|Vertex) · Block:1$/);
    await page.keyboard.press('Escape');
    assert.equal(await asm(() => window.__plovexAsm.store.getState().tool), null);
  });

  it('edits the block in place on a double click, its neighbours drawn see-through', async () => {
    const p = await clientOf('o3', [5, 5, 10]);
    await messageAfter(page, /^Editing Block in place/, () => page.mouse.dblclick(p.x, p.y));
    await page.waitForFunction(() => window.__plovexAsm.store.getState().editing === 'o3');
    assert.ok((await asm(() => window.__plovexAsm.counts().ghosts)) >= 4, 'surfaces and edges of two neighbours');
    await shot('assembly-view-edit-in-place');
    assert.deepEqual(errors, []);
  });
});
