// The property column in the browser front end against the real service: a rebuilt block's
// mass, volume, area and size in a millimetre and an inch document, a long size wrapping only
// between its extents, the material select changing the mass, and the column photographed in the
// dark and light theme.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { frames, launchBrowser, loadWorkbenchModule, messageAfter, startServer } from './harness.mjs';

/** Waits until the page is marked with `theme` and has drawn a frame in it. */
async function themeShown(page, theme) {
  await page.waitForFunction((t) => document.documentElement.dataset.theme === t, theme);
  await frames(page);
}

const SHOTS = '/tmp/shots';

describe('property panel', () => {
  let server;
  let browser;
  let page;
  let solve;
  let sketchGeom;
  let computeRegions;
  const failures = [];

  /** A finished sketch of an x × y rectangle with its first corner at `at` and its extrusion by z, in mm. */
  const block = (x, y, z, id = 'blk', at = [0, 0]) => {
    const corners = [
      ['p1', at[0], at[1]],
      ['p2', at[0] + x, at[1]],
      ['p3', at[0] + x, at[1] + y],
      ['p4', at[0], at[1] + y],
    ];
    const drawn = {
      points: corners.map(([id, px, py]) => ({ id, x: px, y: py })),
      entities: corners.map(([id], i) => ({ id: `l${i}`, kind: 'line', p1: id, p2: corners[(i + 1) % 4][0] })),
      constraints: [],
    };
    const sketch = solve(drawn).sketch;
    return [
      {
        id: `${id}-s`,
        name: `Sketch ${id}`,
        type: 'sketch',
        plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
        sketch,
        geom: sketchGeom(sketch),
        regions: computeRegions(sketch),
      },
      {
        id: `${id}-e`,
        name: `Extrusion ${id}`,
        type: 'extrude',
        sketch: `${id}-s`,
        regions: [0],
        distance: z,
        distance2: 0,
        direction: 'one',
        through: false,
        reverse: false,
        operation: 'new',
      },
    ];
  };
  const stats = () =>
    page.$$eval('.right .stat', (cells) =>
      Object.fromEntries(
        cells.map((c) => [c.querySelector('.stat-label').textContent, c.querySelector('.stat-value').textContent]),
      ),
    );
  const build = async (features, units, bodies = 1) => {
    await page.evaluate(
      ([f, u]) => {
        window.__plovex.store.setState({ units: u, material: 'Steel S235' });
        window.__plovex.store.getState().commit(f);
      },
      [features, units],
    );
    await page.waitForFunction(
      ([first, n, count]) => {
        const s = window.__plovex.store.getState();
        const r = s.result;
        return !s.rebuilding && r?.bodies.length === count && r.features.length === n && r.features[0].id === first;
      },
      [features[0].id, features.length, bodies],
    );
  };

  before(async () => {
    ({ solve } = await loadWorkbenchModule('/src/sketch/solver/index.ts'));
    ({ sketchGeom, computeRegions } = await loadWorkbenchModule('/src/sketch/profiles/index.ts'));
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
  });

  after(async () => {
    await browser?.close();
    server?.stop();
    assert.deepEqual(failures, []);
  });

  it('reads a 20 × 10 × 10 mm steel block, and its mass in Aluminium 6061', async () => {
    await build(block(20, 10, 10), 'mm');
    await page.locator('.right .pp-aside', { hasText: '1 body' }).waitFor();
    assert.deepEqual(await stats(), { Mass: '15.7 g', Volume: '2.00', Area: '10.0', Size: '20×10×10' });
    await page.locator('#material-select').selectOption('Aluminium 6061');
    assert.equal((await stats()).Mass, '5.4 g');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await themeShown(page, theme);
      await page.screenshot({ path: `${SHOTS}/panel-props-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  it('reads a long size on one line, whole, as a short one', async () => {
    const cases = [
      // the block, the size shown
      [[20, 10, 10], '20×10×10'],
      [[82.35, 54.9, 30], '82.35×54.9×30'],
      [[254.5, 127.25, 63.75], '254.5×127.25×63.75'],
    ];
    for (const [[x, y, z], shown] of cases) {
      await build(block(x, y, z, `b${x}`), 'mm');
      await page.waitForFunction(
        (text) => [...document.querySelectorAll('.right .stat-value')].some((v) => v.textContent === text),
        shown,
      );
      const size = page.locator('.right .stat', { has: page.locator('.stat-label:text-is("Size")') });
      const seen = await size.locator('.stat-value').evaluate((value) => {
        const range = document.createRange();
        range.selectNodeContents(value);
        const text = range.getBoundingClientRect();
        const cell = value.parentElement.getBoundingClientRect();
        return {
          lines: new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size,
          inside: text.left >= cell.left && text.right <= cell.right,
          fontSize: parseFloat(getComputedStyle(value).fontSize),
        };
      });
      assert.equal(seen.lines, 1, `${shown} on one line`);
      assert.equal(seen.inside, true, `${shown} whole inside its cell`);
      assert.ok(seen.fontSize >= 9, `${shown} at ${seen.fontSize} px`);
      await page
        .locator('.right .pp-stats')
        .first()
        .screenshot({ path: `${SHOTS}/panel-size-${x}.png` });
    }
  });

  it('reads a measurement of two faces and drives a dimensioned sketch to its end', async () => {
    const [sk, ex] = block(20, 10, 10);
    const dim = { id: 'w', kind: 'distance', refs: ['p1', 'p2'], value: 20, name: 'width' };
    await build([{ ...sk, sketch: { ...sk.sketch, constraints: [dim] } }, ex], 'mm');
    await page.evaluate(() =>
      window.__plovex.store.setState({
        measure: {
          pts: [
            { p: [0, 5, 5], label: 'Face 1', normal: [-1, 0, 0] },
            { p: [20, 2, 3], label: 'Face 2', normal: [1, 0, 0] },
          ],
        },
      }),
    );
    assert.equal((await stats())['Face distance'], '20.000');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await themeShown(page, theme);
      await page.screenshot({ path: `${SHOTS}/panel-measure-${theme}.png` });
    }
    await page.evaluate(() => window.__plovex.store.setState({ measure: null, panel: 'drive' }));
    await page.locator('.right select').nth(1).selectOption('point:p2');
    assert.deepEqual(await page.evaluate(() => window.__plovex.store.getState().motion), {
      sketch: 'blk-s',
      links: [{ body: 0, ref: 'p2', kind: 'point' }],
    });
    await page.fill('.right input >> nth=2', '10');
    await page.fill('.right input >> nth=3', '1');
    await page.click('.right [title="Forward"]');
    await page.waitForFunction(() => document.querySelector('.right [role="progressbar"]')?.ariaValueNow === '100');
    for (const theme of ['dark', 'light']) {
      await page.evaluate((t) => window.__plovex.store.getState().setOptions({ theme: t }), theme);
      await themeShown(page, theme);
      await page.screenshot({ path: `${SHOTS}/panel-drive-${theme}.png` });
    }
    await page.click('.right [title="Back to start"]');
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().message), null);
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'props' }));
    await page.evaluate(() => window.__plovex.store.getState().setOptions({ theme: 'dark' }));
  });

  /** A finished mechanism sketch on `plane` from its points, lines and constraints, angles in degrees. */
  const mechanism = (id, plane, points, lines, constraints) => {
    const sketch = solve({
      points: points.map(([pid, x, y, fixed]) => ({ id: pid, x, y, ...(fixed ? { fixed } : {}) })),
      entities: lines.map(([lid, p1, p2]) => ({ id: lid, kind: 'line', p1, p2 })),
      constraints,
    }).sketch;
    return { id, name: 'Crank', type: 'sketch', plane, sketch, geom: sketchGeom(sketch), regions: [] };
  };
  /** A column-major 4 × 4 matrix applied to a point. */
  const apply = (m, [x, y, z]) => [0, 1, 2].map((r) => m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r]);
  const near = (got, want, what) =>
    got.forEach((v, i) => assert.ok(Math.abs(v - want[i]) < 1e-3, `${what}: ${got} against ${want}`));
  const identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
  const driveFields = async (end, steps) => {
    await page.fill('.right input >> nth=1', end);
    await page.fill('.right input >> nth=2', steps);
    await page.fill('.right input >> nth=3', '1');
  };
  const progress = () =>
    page.evaluate(() => Number(document.querySelector('.right [role="progressbar"]').ariaValueNow));
  /**
   * Waits for a drive to reach its end: the bar reads a rounded 100 % a step before the last one (239
   * of 240), so two frames more let that step land.
   */
  const driveEnded = async () => {
    await page.waitForFunction(() => document.querySelector('.right [role="progressbar"]')?.ariaValueNow === '100');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  };

  it('turns a body with a crank and slides one with its slider, and puts both back at rest', async () => {
    // a crank of 20 at 30° and a rod of 50 to a slider on the line through the pivot, drawn upright
    // on the XZ plane 5 above the origin: sketch (u, v) lies at (u, 0, 5 + v)
    const plane = { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, -1, 0] };
    const crank = mechanism(
      'crk',
      plane,
      [
        ['o', 0, 0, true],
        ['a', 17.32, 10],
        ['b', 66.31, 0],
      ],
      [
        ['l1', 'o', 'a'],
        ['l2', 'a', 'b'],
      ],
      [
        { id: 'crank', kind: 'angle', refs: ['l1'], value: 30, name: 'crank' },
        { id: 'arm', kind: 'distance', refs: ['o', 'a'], value: 20 },
        { id: 'rod', kind: 'distance', refs: ['a', 'b'], value: 50 },
        { id: 'run', kind: 'horizontal', refs: ['o', 'b'] },
      ],
    );
    await build([crank, ...block(20, 4, 4, 'arm'), ...block(10, 10, 10, 'sl', [60, -5])], 'mm', 2);
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'drive' }));
    assert.equal(await page.locator('.right select >> nth=0').inputValue(), 'crk/crank');
    await page.locator('.right select >> nth=1').selectOption('line:l1');
    await page.locator('.right select >> nth=2').selectOption('point:b');
    assert.deepEqual(await page.evaluate(() => window.__plovex.store.getState().motion), {
      sketch: 'crk',
      links: [
        { body: 0, ref: 'l1', kind: 'line' },
        { body: 1, ref: 'b', kind: 'point' },
      ],
    });
    assert.deepEqual(await page.evaluate(() => window.__plovex.bodyTransforms()), [identity, identity]);

    const world = (u, v) => [u, 0, 5 + v];
    const pivot = world(0, 0);
    const sliderAt = (deg) => {
      const t = (deg * Math.PI) / 180;
      return 20 * Math.cos(t) + Math.sqrt(50 ** 2 - (20 * Math.sin(t)) ** 2);
    };
    /** The crank angle a crank body's matrix shows, after checking that it turns about the pivot's axis. */
    const crankAngle = (m) => {
      near(apply(m, pivot), pivot, 'the pivot stays');
      near(apply(m, [0, -7, 5]), [0, -7, 5], 'the axis through the pivot stays');
      const [x, , z] = apply(m, world(20 * Math.cos(Math.PI / 6), 20 * Math.sin(Math.PI / 6)));
      return (Math.atan2(z - 5, x) * 180) / Math.PI;
    };
    const slides = (m, deg) => {
      for (const p of [pivot, [60, -5, 0], [3, 4, 5]]) {
        near(apply(m, p), [p[0] + sliderAt(deg) - sliderAt(30), p[1], p[2]], `the slider at ${deg}°`);
      }
    };

    await driveFields('120', '240');
    await page.click('.right [title="Forward"]');
    // on the way: both bodies carry the same pose of the sketch
    const midway = await (
      await page.waitForFunction(() => {
        const [crankM] = window.__plovex.bodyTransforms();
        return crankM && crankM[0] < 0.8 && crankM[0] > 0.1 ? window.__plovex.bodyTransforms() : null;
      })
    ).jsonValue();
    const angle = crankAngle(midway[0]);
    assert.ok(angle > 60 && angle < 115, `midway at ${angle}°`);
    slides(midway[1], angle);
    await driveEnded();
    const [atEnd, slid] = await page.evaluate(() => window.__plovex.bodyTransforms());
    near([crankAngle(atEnd)], [120], 'the crank at the end');
    slides(slid, 120);

    await page.click('.right [title="Back to start"]');
    assert.deepEqual(await page.evaluate(() => window.__plovex.bodyTransforms()), [identity, identity]);
    assert.equal(await progress(), 0);
    assert.equal(await page.evaluate(() => window.__plovex.store.getState().message), null);

    // a crank of 20 with a coupler of 30 to a rocker of 15 pivoted 40 away cannot pass about 90.9°
    const fourBar = mechanism(
      'bar',
      { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
      [
        ['o', 0, 0, true],
        ['g', 40, 0, true],
        ['a', 10, 17.32],
        ['c', 40, 15],
      ],
      [
        ['l1', 'o', 'a'],
        ['l2', 'a', 'c'],
        ['l3', 'g', 'c'],
      ],
      [
        { id: 'crank', kind: 'angle', refs: ['l1'], value: 60, name: 'crank' },
        { id: 'arm', kind: 'distance', refs: ['o', 'a'], value: 20 },
        { id: 'coupler', kind: 'distance', refs: ['a', 'c'], value: 30 },
        { id: 'rocker', kind: 'distance', refs: ['g', 'c'], value: 15 },
      ],
    );
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'props' }));
    await build([fourBar, ...block(20, 4, 4, 'arm'), ...block(10, 10, 10, 'sl', [60, -5])], 'mm', 2);
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'drive', message: null }));
    await page.locator('.right select >> nth=1').selectOption('line:l1');
    await driveFields('120', '60');
    const stop = 'Drive stopped: the mechanism cannot move further';
    const said = await messageAfter(page, stop, () => page.click('.right [title="Forward"]'));
    assert.equal(said.level, 'error');
    const stopped = await progress();
    const [jammed, still] = await page.evaluate(() => window.__plovex.bodyTransforms());
    // the crank stays at the last pose reached, short of 91°, where the bar shows the drive stopped;
    // the other body never moved
    const reached = (Math.atan2(jammed[1], jammed[0]) * 180) / Math.PI + 60;
    assert.ok(reached > 60 && reached < 91, `stopped at ${reached}°`);
    assert.ok(Math.abs(60 + (stopped / 100) * 60 - reached) < 0.6, `stopped at ${reached}° and ${stopped}%`);
    near(apply(jammed, [0, 0, 0]), [0, 0, 0], 'the four-bar pivot stays');
    assert.deepEqual(still, identity);
    await page.evaluate(() => window.__plovex.store.setState({ panel: 'props', message: null }));
    assert.deepEqual(await page.evaluate(() => window.__plovex.bodyTransforms()), [identity, identity]);
  });

  it('reads a 1 × 0.5 × 0.5 in block in an inch document', async () => {
    await build(block(25.4, 12.7, 12.7), 'in');
    await page.waitForFunction(() => document.querySelector('.right .stat-value')?.textContent.endsWith('lb'));
    const got = await stats();
    assert.deepEqual([got.Mass, got.Volume, got.Size], ['0.071 lb', '0.250', '1×0.5×0.5']);
  });
});
