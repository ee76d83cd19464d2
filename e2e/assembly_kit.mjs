// What the browser tests of assemblies share: an assembly file (components, each a part, placed as
// occurrences and tied by joints), a revolute joint between two origins, the workbench page over a
// scratch folder of files with the native dialogs answered from presets (the first assembly opened
// and composed when asked), screenshots in both themes, and a STEP file read back through
// OpenCASCADE's XCAF reader (build/bin/step_products).
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { frames, launchBrowser, programPath, startServer } from './harness.mjs';

export const SHOTS = resolve(import.meta.dirname, '..', 'build', 'shots');

/** An assembly file in millimetres. */
export function assemblyFile(name, { components, occurrences, joints = [] }) {
  return { format: 'plovex-assembly', version: 1, name, units: 'mm', components, occurrences, joints };
}

/** A joint origin on occurrence `occ` at `o`, its Z pointing down and its X along the assembly's X. */
export const downwardOrigin = (occ, o) => ({ occ, o, z: [0, 0, -1], x: [1, 0, 0] });

/** "Revolute1" turning origin `a` about origin `b`, at angle 0. */
export const revoluteJoint = (a, b) => ({
  id: 'j1',
  name: 'Revolute1',
  type: 'revolute',
  a,
  b,
  offset: [0, 0, 0],
  angle: 0,
  values: [0],
});

/**
 * The workbench in a fresh 1500 × 940 page over a scratch folder named from `scratch`. `files` maps
 * a key to [file name, contents]: contents are written (a string as it is, anything else as JSON),
 * a name alone is only a path, for a file the program writes; `prepare(paths)` may make more there
 * before the program starts, and its native dialogs answer from `dialogs(paths)` ({ open, save }).
 * With `bodies`, the Open button opens the first preset and the page waits until the service has
 * composed that many bodies. Page errors are collected in `errors`; `close` ends it all (and a
 * start that fails ends what it began).
 */
export async function openAssemblyPage({ scratch, files, dialogs, prepare = () => {}, bodies }) {
  mkdirSync(SHOTS, { recursive: true });
  const dir = mkdtempSync(join(tmpdir(), scratch));
  const paths = {};
  for (const [key, [name, contents]] of Object.entries(files)) {
    paths[key] = join(dir, name);
    if (contents !== undefined)
      writeFileSync(paths[key], typeof contents === 'string' ? contents : JSON.stringify(contents));
  }
  prepare(paths);
  let server = null;
  let browser = null;
  const close = async () => {
    await browser?.close();
    server?.stop();
    rmSync(dir, { recursive: true, force: true });
  };
  try {
    server = await startServer({ PLOVEX_TEST_DIALOGS: JSON.stringify(dialogs(paths)) });
    browser = await launchBrowser();
    const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
    if (bodies !== undefined) {
      await page.click('button[aria-label="Open"]');
      await page.waitForFunction((n) => window.__plovex.store.getState().result?.bodies.length === n, bodies);
    }
    return { dir, paths, server, browser, page, errors, close };
  } catch (e) {
    await close();
    throw e;
  }
}

/** The window in the dark and the light theme, as `<name>-dark.png` and `<name>-light.png`. */
export async function shootThemes(page, name) {
  await frames(page);
  for (const theme of ['dark', 'light']) {
    await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
    await page.screenshot({ path: join(SHOTS, `${name}-${theme}.png`) });
  }
  await page.evaluate(() => (document.documentElement.dataset.theme = 'dark'));
}

/** The Assemble tab's button labelled `label` exactly. */
export const ribbonButton = (page, label) => page.locator('.rb-body .rb-btn', { hasText: new RegExp(`^${label}$`) });

/** A STEP file's products and placed components, as OpenCASCADE's XCAF reader sees them. */
export function stepProducts(file) {
  const tool = join(dirname(programPath()), 'bin', 'step_products');
  return JSON.parse(execFileSync(tool, [file], { encoding: 'utf8' }));
}
