// The 3D view in Chromium with WebGL against the real service: the warm-up's plate, committed to
// the design store, is drawn where it projects over the theme's background, the display styles
// chosen with Ctrl+4…9 each draw it differently, and a hidden body leaves only the background.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { afterViewFlight, launchBrowser, loadWorkbenchModule, startServer } from './harness.mjs';

const SHOTS = '/tmp/shots';

describe('the 3D view', () => {
  let server;
  let browser;
  let page;
  /** a blank page without the workbench's security policy, for decoding screenshots */
  let decoder;
  let plate;
  const failures = [];

  const state = (fn, arg) => page.evaluate(fn, arg);
  const view = () => page.locator('.viewport-host');
  /** Lets the view draw the frames its last change asked for. */
  const frames = () =>
    page.evaluate(
      () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)))),
    );
  /** The drawing alone: the view's widgets (banner and frame, navigation bar, hint line) set aside. */
  const shot = async () => {
    await frames();
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('.viewport > :not(.viewport-host)')) el.style.visibility = 'hidden';
    });
    const png = (await view().screenshot()).toString('base64');
    await page.evaluate(() => {
      for (const el of document.querySelectorAll('.viewport > :not(.viewport-host)')) el.style.visibility = '';
    });
    return png;
  };
  /** The view as the background alone shows it, with the canvas out of the way. */
  const backgroundShot = async () => {
    await page.evaluate(() => (document.querySelector('.viewport-canvas').style.visibility = 'hidden'));
    const png = await shot();
    await page.evaluate(() => (document.querySelector('.viewport-canvas').style.visibility = ''));
    return png;
  };
  /** Screenshots already decoded in the decoder page, by their base64 text. */
  const decoded = new Map();
  const decode = async (png) => {
    if (!decoded.has(png)) {
      const id = decoded.size;
      await decoder.evaluate(
        async ([b64, key]) => {
          const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
          const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
          const c = new OffscreenCanvas(bmp.width, bmp.height);
          const g = c.getContext('2d');
          g.drawImage(bmp, 0, 0);
          window.images ??= [];
          window.images[key] = g.getImageData(0, 0, bmp.width, bmp.height);
        },
        [png, id],
      );
      decoded.set(png, id);
    }
    return decoded.get(png);
  };
  /** RGB of each point (fractions of the width and height) of a screenshot. */
  const probe = async (png, points) =>
    decoder.evaluate(
      ([key, pts]) => {
        const { width, height, data } = window.images[key];
        return pts.map(([fx, fy]) => {
          const i = (Math.floor(fy * (height - 1)) * width + Math.floor(fx * (width - 1))) * 4;
          return [data[i], data[i + 1], data[i + 2]];
        });
      },
      [await decode(png), points],
    );
  /** The number of pixels that differ between two screenshots of the same size, outside the view cube and triad. */
  const changedPixels = async (a, b) =>
    decoder.evaluate(
      ([x, y]) => {
        const { width, height } = window.images[x];
        const [p, q] = [window.images[x].data, window.images[y].data];
        // the fixed overlays: the view cube 10 px from the top right, the triad 8 px from the bottom left
        const overlay = (px, py) =>
          (px >= width - 114 && px < width - 10 && py >= 10 && py < 114) ||
          (px >= 8 && px < 98 && py >= height - 98 && py < height - 8);
        let n = 0;
        for (let i = 0; i < p.length; i += 4) {
          if (overlay((i / 4) % width, Math.floor(i / 4 / width))) continue;
          if (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2]) > 24) n++;
        }
        return n;
      },
      [await decode(a), await decode(b)],
    );
  const distance = (p, q) => Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]);

  before(async () => {
    const warm = await loadWorkbenchModule('/src/boot/warmUp.ts');
    const sketch = warm.warmSketch();
    plate = [sketch, { ...warm.warmExtrude(warm.plateRegion(sketch)), name: 'Extrusion1' }];
    mkdirSync(SHOTS, { recursive: true });
    server = await startServer();
    browser = await launchBrowser();
    page = await browser.newPage({ viewport: { width: 1500, height: 940 } });
    page.on('pageerror', (e) => failures.push(e.message));
    decoder = await browser.newPage();
    await page.goto(server.url);
    await page.waitForFunction(() => window.__plovex?.store && window.__plovex.hasKernel() === true);
    await page.locator('.viewport-canvas').waitFor();
    await page.evaluate((features) => window.__plovex.store.getState().commit(features), plate);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 1;
    });
  });

  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it('draws the plate where it projects over the theme background, and names the graphics', async () => {
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const live = await shot();
    const bare = await backgroundShot();
    const points = [
      [0.5, 0.5],
      [0.03, 0.05],
      [0.97, 0.95],
    ];
    const [liveCentre, liveCorner, liveFar] = await probe(live, points);
    const [bareCentre, bareCorner, bareFar] = await probe(bare, points);
    // the fit puts the plate's box centre at the view's centre
    assert.ok(distance(liveCentre, bareCentre) > 40, `centre ${liveCentre} over ${bareCentre}`);
    assert.ok(distance(liveCorner, bareCorner) <= 6, `corner ${liveCorner} against ${bareCorner}`);
    assert.ok(distance(liveFar, bareFar) <= 6, `corner ${liveFar} against ${bareFar}`);
    // the dark theme's view background is near black
    assert.ok(
      bareCorner.every((v) => v < 40),
      `dark corner ${bareCorner}`,
    );
    const info = await state(() => window.__plovex.store.getState().rendererInfo);
    assert.match(info, /^(WebGL2|OpenGL|Direct3D|Metal|Vulkan)( · .+)?$/);
    await state(() => window.__plovex.store.getState().setView({ grid: true }));
  });

  it('draws each display style Ctrl+4…9 chooses differently', async () => {
    const pictures = [];
    for (const [digit, style] of [
      ['4', 'shaded'],
      ['5', 'shadedHidden'],
      ['6', 'shadedEdges'],
      ['7', 'wireframe'],
      ['8', 'wireHidden'],
      ['9', 'wireVisible'],
    ]) {
      await page.locator('body').press(`Control+${digit}`);
      assert.equal(await state(() => window.__plovex.store.getState().view.style), style);
      pictures.push([style, await shot()]);
      if (style === 'wireHidden') await page.screenshot({ path: `${SHOTS}/viewport-wireHidden.png` });
    }
    for (let i = 0; i < pictures.length; i++) {
      for (let j = i + 1; j < pictures.length; j++) {
        const n = await changedPixels(pictures[i][1], pictures[j][1]);
        assert.ok(n > 30, `${pictures[i][0]} and ${pictures[j][0]} differ in ${n} pixels`);
      }
    }
    await page.locator('body').press('Control+6');
  });

  it('draws nothing of a hidden body, and the body again when shown', async () => {
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const bare = await backgroundShot();
    await state(() => window.__plovex.store.setState({ hiddenBodies: [0] }));
    const hidden = await shot();
    assert.ok((await changedPixels(hidden, bare)) < 20, 'the hidden plate left pixels behind');
    await state(() => window.__plovex.store.setState({ hiddenBodies: [] }));
    const shown = await shot();
    assert.ok((await changedPixels(shown, bare)) > 2000, 'the plate is drawn again');
    await state(() => window.__plovex.store.getState().setView({ grid: true }));
  });

  it('keeps the size of the part on screen when the camera turns perspective and back', async () => {
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const bare = await backgroundShot();
    const area = async () => changedPixels(await shot(), bare);
    const ortho = await area();
    await state(() => window.__plovex.store.getState().setView({ perspective: true }));
    const persp = await area();
    await state(() => window.__plovex.store.getState().setView({ perspective: false }));
    const back = await area();
    assert.ok(ortho > 2000, `ortho covers ${ortho} pixels`);
    assert.ok(Math.abs(persp / ortho - 1) < 0.2, `perspective covers ${persp} pixels, orthographic ${ortho}`);
    assert.ok(Math.abs(back / ortho - 1) < 0.02, `back to orthographic covers ${back} pixels, first ${ortho}`);
    await state(() => window.__plovex.store.getState().setView({ grid: true }));
  });

  it('shades a body whose normals are all zero from its own triangles', async () => {
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const bare = await backgroundShot();
    // the plate's meshes wait in the page (typed arrays do not survive the trip out and back)
    await state(() => (window.plateMeshes = window.__plovex.store.getState().meshes));
    // a box of 40 mm with one vertex set per face, every normal zero
    await state(() => {
      const corners = [];
      const indices = [];
      const quad = (a, b, c, d) => {
        const base = corners.length / 3;
        corners.push(...a, ...b, ...c, ...d);
        indices.push(base, base + 1, base + 2, base, base + 2, base + 3);
      };
      const h = 20;
      quad([-h, -h, h], [h, -h, h], [h, h, h], [-h, h, h]);
      quad([h, -h, -h], [-h, -h, -h], [-h, h, -h], [h, h, -h]);
      quad([h, -h, h], [h, -h, -h], [h, h, -h], [h, h, h]);
      quad([-h, -h, -h], [-h, -h, h], [-h, h, h], [-h, h, -h]);
      quad([-h, h, h], [h, h, h], [h, h, -h], [-h, h, -h]);
      quad([-h, -h, -h], [h, -h, -h], [h, -h, h], [-h, -h, h]);
      const positions = new Float32Array(corners);
      window.__plovex.store.setState({
        meshes: [
          {
            positions,
            normals: new Float32Array(positions.length),
            indices: new Uint32Array(indices),
            triFace: new Uint32Array(12),
            faces: [],
            edges: [],
          },
        ],
      });
    });
    const png = await shot();
    // the iso view sees the front (+Z), the right (+X) and the top (+Y) face about these points
    const [front, right, top] = await probe(png, [
      [0.45, 0.62],
      [0.58, 0.55],
      [0.5, 0.38],
    ]);
    assert.ok((await changedPixels(png, bare)) > 2000, 'the box is drawn');
    for (const [a, b] of [
      [front, right],
      [right, top],
      [front, top],
    ]) {
      assert.ok(distance(a, b) > 6, `faces lit alike: ${a} and ${b}`);
    }
    assert.ok(
      [front, right, top].every((c) => c.some((v) => v > 60)),
      `faces unlit: ${front} ${right} ${top}`,
    );
    await state(() => window.__plovex.store.setState({ meshes: window.plateMeshes }));
    await state(() => window.__plovex.store.getState().setView({ grid: true }));
  });

  it('follows the light theme, and a Look At without a face says so', async () => {
    await frames();
    await page.screenshot({ path: `${SHOTS}/viewport-dark.png` });
    await state(() => window.__plovex.store.getState().setOptions({ theme: 'light' }));
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const [corner] = await probe(await backgroundShot(), [[0.03, 0.05]]);
    assert.ok(
      corner.every((v) => v > 200),
      `light corner ${corner}`,
    );
    await state(() => window.__plovex.store.getState().setView({ grid: true }));
    await frames();
    await page.screenshot({ path: `${SHOTS}/viewport-light.png` });
    await state(() => window.__plovex.store.getState().requestView('lookAt'));
    await page.waitForFunction(() => window.__plovex.store.getState().message?.level === 'error');
    assert.equal(
      await state(() => window.__plovex.store.getState().message.text),
      'Select a planar face first, then Look At',
    );
    assert.deepEqual(failures, []);
  });

  it('does not jump to a first result that arrives during a command, and frames the first one after it', async () => {
    await state(() => window.__plovex.store.getState().setView({ grid: false }));
    const bare = await backgroundShot();
    const area = async () => changedPixels(await shot(), bare);
    const framed = await area();
    // an emptied part goes home, to the 100 mm cube round the origin
    await state(() => window.__plovex.store.getState().commit([]));
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 0;
    });
    const fillet = { id: 'fl', name: 'Fillet1', type: 'fillet', radius: 1, edges: [{ body: 0, p: [0, 0, 5] }] };
    await state(
      (draft) => window.__plovex.store.setState({ command: { kind: 'fillet', draft, pick: 'edge', start: draft } }),
      fillet,
    );
    await state((features) => window.__plovex.store.getState().commit(features), plate);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 1;
    });
    const during = await area();
    await state(() => (window.duringMeshes = window.__plovex.store.getState().meshes));
    assert.ok(during > 0 && during < framed / 4, `during the command ${during} pixels, framed ${framed}`);
    // the command ends, and the first result after it is framed
    await state(() => window.__plovex.store.setState({ command: null }));
    await state((features) => window.__plovex.store.getState().commit(features), [...plate]);
    await page.waitForFunction((before) => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 1 && s.meshes !== window[before];
    }, 'duringMeshes');
    const after = await area();
    assert.ok(Math.abs(after / framed - 1) < 0.05, `after the command ${after} pixels, framed ${framed}`);
    assert.deepEqual(failures, []);
  });

  it('frames the first body made by a command, though its OK rebuilds nothing the preview did not', async () => {
    const bare = await backgroundShot();
    const area = async () => changedPixels(await shot(), bare);
    await page.click('.vp-navbar button[aria-label="Zoom All"]');
    await afterViewFlight(page);
    const framed = await area();
    // an emptied part goes home; its sketch alone leaves the view there
    await state(() => window.__plovex.store.getState().commit([]));
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 0;
    });
    await state((sketch) => window.__plovex.store.getState().commit([sketch]), plate[0]);
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 0 && s.features.length === 1;
    });
    const { sketch, regions, distance } = plate[1];
    await state((preset) => window.__plovex.store.getState().startCommand('extrude', preset), {
      sketch,
      regions,
      distance,
    });
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return !s.rebuilding && s.meshes.length === 1 && s.command !== null;
    });
    await afterViewFlight(page);
    const during = await area();
    assert.ok(during > 0 && during < framed / 4, `during the command ${during} pixels, framed ${framed}`);
    await state(() => (window.previewMeshes = window.__plovex.store.getState().meshes));
    await state(() => window.__plovex.store.getState().okCommand());
    await page.waitForFunction(() => {
      const s = window.__plovex.store.getState();
      return s.command === null && s.features.length === 2 && !s.rebuilding;
    });
    // OK answered from the preview: the meshes are the preview's own
    assert.equal(await state(() => window.__plovex.store.getState().meshes === window.previewMeshes), true);
    await afterViewFlight(page);
    const after = await area();
    assert.ok(Math.abs(after / framed - 1) < 0.05, `after OK ${after} pixels, framed ${framed}`);
    assert.deepEqual(failures, []);
  });
});
