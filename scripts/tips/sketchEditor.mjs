// Drives the workbench's sketch editor in the browser front end for the drawing tools' pictures: a
// sketch opened on XY from the ribbon and seen square on, the tool chosen, the view clicked at the
// screen points of sketch coordinates and the keys sent, as a user draws. Snapping to the grid and
// alignment is off so the clicks land where asked; snapping to existing points stays on.
/* global window, requestAnimationFrame, setTimeout */ // the page's, in the functions evaluated there

const EMPTY = { points: [{ id: 'o', x: 0, y: 0, fixed: true }], entities: [], constraints: [] };

/** Opens a sketch on XY in the workbench page and gives `run`, which draws one example there. */
export async function openSketchEditor(page) {
  const frames = () =>
    page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 30)))),
    );
  const coords = async () => {
    const text = await page.locator('.vp-coords').innerText();
    const [, x, y] = /X\s*(-?[\d.]+)\s*Y\s*(-?[\d.]+)/.exec(text.replace(/\n/g, ' '));
    return [Number(x), Number(y)];
  };
  await page.locator('.viewport-canvas').waitFor();
  await page.evaluate(() =>
    window.__plovex.store.setState({
      selection: [{ kind: 'plane', label: 'XY', plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] } }],
    }),
  );
  await page.getByRole('button', { name: 'Start 2D Sketch' }).first().click();
  await page.waitForFunction(() => window.__plovex.store.getState().mode === 'sketch');
  // the camera flies square onto the plane; two cursor positions then give the frame
  await page.waitForTimeout(900);
  await page.evaluate(() => {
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
  if (!(Math.abs((b[1] - a[1]) * k - 200) < 2)) throw new Error(`the sketch is not seen square on: ${a} → ${b}`);
  const px = ([u, v]) => [ax + k * (u - a[0]), ay - k * (v - a[1])];

  const click = async (p) => {
    const [x, y] = px(p);
    await page.mouse.move(x, y, { steps: 2 });
    await frames();
    await page.mouse.down();
    await page.mouse.up();
    await frames();
  };
  const press = async (key) => {
    await page.keyboard.press(key);
    await frames();
  };

  /** Draws one example into the open sketch (emptied, or given its sketch before), and answers the sketch after. */
  const run = async ({ draw, setup, clicks = [], keys = [], form }, before) => {
    await page.evaluate(
      ([sk, tool]) => {
        const st = window.__plovex.store.getState();
        st.setSketchTool('select');
        st.storeSketch(sk, 0, true);
        st.setSketchTool(tool);
      },
      [before ?? setup ?? EMPTY, draw],
    );
    await frames();
    for (const p of clicks) await click(p);
    if (form) {
      // the tool's boxes open with their offered texts, the first one focused
      for (const [i, text] of form.entries()) {
        if (i) await press('Tab');
        await press('Control+A');
        await page.keyboard.type(text);
      }
      await press('Enter');
    }
    for (const key of keys) await press(key);
    const after = await page.evaluate(() => {
      const st = window.__plovex.store.getState();
      return { sketch: st.sketch, message: st.message?.level === 'error' ? st.message.text : null };
    });
    await press('Escape');
    await press('Escape');
    if (after.message) throw new Error(`${draw}: ${after.message}`);
    return after.sketch;
  };

  return { run, px, k };
}
