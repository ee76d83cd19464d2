// A page with a 2D sketch open on XY, seen square on, for the sketch editor's browser tests:
// sketch coordinates map to client pixels by `px`, and the helpers click, drag and type there.
import assert from 'node:assert/strict';
import { afterViewFlight, openWorkbench } from './harness.mjs';

/** Starts the service and Chromium and opens a sketch on XY; gives the helpers. */
export async function openSketchPage({ width = 1500, height = 940 } = {}) {
  const wb = await openWorkbench({ viewport: { width, height } });
  const { page } = wb;
  await page.locator('.viewport-canvas').waitFor();

  const store = (fn, arg) => page.evaluate(fn, arg);
  const frames = () =>
    page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 30)))),
    );
  const coords = async () => {
    const text = await page.locator('.vp-coords').innerText();
    const [, x, y] = /X\s*(-?[\d.]+)\s*Y\s*(-?[\d.]+)/.exec(text.replace(/\n/g, ' '));
    return [Number(x), Number(y)];
  };

  await store(() =>
    window.__plovex.store.setState({
      selection: [{ kind: 'plane', label: 'XY', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } }],
    }),
  );
  await page.getByRole('button', { name: 'Start 2D Sketch' }).first().click();
  await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
  // the camera flies square onto the plane; two cursor positions then give the frame
  await afterViewFlight(page);
  await store(() => {
    const st = window.__plovex.store.getState();
    st.setOptions({ snap: { ...st.options.snap, grid: false, align: false, ortho: false } });
  });
  const box = await page.locator('.viewport-host').boundingBox();
  const [ax, ay] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.mouse.move(ax, ay);
  await frames();
  const a = await coords();
  await page.mouse.move(ax + 200, ay - 200);
  await frames();
  const b = await coords();
  const k = 200 / (b[0] - a[0]);
  assert.ok(Math.abs((b[1] - a[1]) * k - 200) < 2, `square view: ${a} → ${b}`);
  const frame = { k, ox: ax - k * a[0], oy: ay + k * a[1] };

  const px = ([u, v]) => [frame.ox + frame.k * u, frame.oy - frame.k * v];
  const moveTo = async (p) => {
    const [x, y] = px(p);
    await page.mouse.move(x, y, { steps: 2 });
    await frames();
  };
  const clickAt = async (p, { modifiers = [] } = {}) => {
    await moveTo(p);
    for (const m of modifiers) await page.keyboard.down(m);
    await page.mouse.down();
    await page.mouse.up();
    for (const m of modifiers) await page.keyboard.up(m);
    await frames();
  };
  const dragFrom = async (from, to) => {
    await moveTo(from);
    await page.mouse.down();
    const [x, y] = px(to);
    await page.mouse.move(x, y, { steps: 8 });
    await frames();
    await page.mouse.up();
    await frames();
  };
  const type = async (...keys) => {
    for (const k of keys) await page.keyboard.press(k);
    await frames();
  };

  /**
   * Chooses a tool on the ribbon's Sketch tab by its label: a shown button, or the variant in the
   * drop-down of the split button that holds it.
   */
  const pickTool = async (label) => {
    const ribbon = page.locator('.ribbon');
    const shown = ribbon.getByRole('button', { name: label, exact: true }).first();
    if (await shown.isVisible()) {
      await shown.click();
    } else {
      const arrows = ribbon.locator('.rb-arrow');
      let found = false;
      for (let i = 0, n = await arrows.count(); i < n && !found; i++) {
        await arrows.nth(i).click();
        const item = page.getByRole('menuitem', { name: label, exact: true });
        found = (await item.count()) > 0;
        // a drop-down without the tool closes on its arrow again
        await (found ? item.first() : arrows.nth(i)).click();
      }
      assert.ok(found, `no ribbon button or variant "${label}"`);
    }
    await frames();
  };

  return {
    ...wb,
    pickTool,
    frame,
    px,
    store,
    frames,
    coords,
    moveTo,
    clickAt,
    dragFrom,
    type,
    sketch: () => store(() => window.__plovex.store.getState().sketch),
    message: () => store(() => window.__plovex.store.getState().message?.text ?? null),
    prompt: () => store(() => window.__plovex.store.getState().sketchPrompt),
    tool: (t) => store((name) => window.__plovex.store.getState().setSketchTool(name), t),
  };
}
