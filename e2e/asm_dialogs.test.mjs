// The assembly's dialogs in Chromium, loaded from their sources in a bare page over an assembly of
// two parts: the joint dialog through its steps, a joint value typed in turning its part, Enter
// pressing OK, then Drive Joints and Move. Each dialog is photographed in the dark and the light
// theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { openModulePage } from './modulePage.mjs';

const SHOTS = 'build/shots/asm-dialogs';

describe('the assembly dialogs', () => {
  let session;
  let page;

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    session = await openModulePage({ width: 700, height: 940 });
    page = session.page;
    await page.evaluate(async () => {
      const { openPanel } = await import('/e2e/asmDialogsPage.mjs');
      window.asm = openPanel();
    });
  });
  after(() => session?.close());

  const shoot = async (name) => {
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      await page.locator('#panel').screenshot({ path: `${SHOTS}/${name}-${theme}.png` });
    }
    await page.evaluate(() => (document.documentElement.dataset.theme = 'dark'));
  };
  const run = (fn) => page.evaluate(fn);
  const texts = (sel) => page.$$eval(sel, (els) => els.map((e) => e.textContent.trim()));

  it('walks the joint dialog, turns the part by a typed value and finishes on Enter', async () => {
    await run(() => window.asm.startJoint('revolute'));
    await page.waitForSelector('#panel h3');
    assert.equal(await page.textContent('#panel h3'), 'Joint');
    assert.equal(await page.isDisabled('#panel button:has-text("OK")'), true);
    const icons = (sel) => page.$$eval(sel, (els) => els.map((e) => e.getAttribute('data-icon')));
    assert.deepEqual(await icons('#panel h3 svg'), ['joint']);
    assert.deepEqual(await icons('#panel .asm-dlg-types svg'), [
      'jRigid',
      'jRevolute',
      'jSlider',
      'jCylindrical',
      'jPinSlot',
      'jPlanar',
      'jBall',
    ]);
    await shoot('joint-step0');
    await run(() => {
      const pick = (occ) => ({ occ, o: [0, 0, 0], z: [0, 0, 1], x: [1, 0, 0], snap: { kind: 'circle', body: 0 } });
      window.asm.pickJointOrigin(pick('o2'));
      window.asm.pickJointOrigin(pick('o1'));
    });
    await page.waitForSelector('#panel button:has-text("Flip")');
    assert.equal(await page.textContent('#panel .pp-aside'), 'preview');
    assert.deepEqual(await texts('#panel .asm-dlg-pick b'), ['Arm:1', 'Base:1']);
    await page.fill('#panel input[aria-label="Value"]', '30');
    const turned = await run(() => window.asm.useAsm.getState().doc.occurrences[1].T);
    assert.ok(Math.abs(turned[0] - Math.cos(Math.PI / 6)) < 1e-9, `Arm:1 turned by 30°: ${turned}`);
    await shoot('joint-placed');
    await page.press('#panel input[aria-label="Value"]', 'Enter');
    const done = await run(() => {
      const s = window.asm.useAsm.getState();
      return { tool: s.tool, joints: s.doc.joints.map((j) => [j.name, j.values]) };
    });
    assert.deepEqual(done, { tool: null, joints: [['Revolute1', [30]]] });
  });

  it('drives the joint by its field and shows Move', async () => {
    await run(() => window.asm.startDrive());
    await page.waitForSelector('#panel select');
    assert.deepEqual(await texts('#panel option'), ['Revolute1 (Revolute)']);
    await page.fill('#panel input[aria-label="Value"]', '-45');
    const values = await run(() => window.asm.useAsm.getState().doc.joints[0].values);
    assert.deepEqual(values, [-45]);
    await shoot('drive');
    await run(() => window.asm.cancelTool());
    await run(() => window.asm.startMove(['o2']));
    await page.waitForSelector('#panel button:has-text("Apply translation")');
    assert.equal(await page.isDisabled('#panel button:has-text("Rotate X")'), true);
    await shoot('move');
    assert.equal(session.errors.length, 0, session.errors.join('\n'));
  });
});
