// The 3D view's scene in Chromium with WebGL, loaded from its sources in a bare page: the view cube's
// corners, edges and faces turn the view, inch documents step their grid in round inches, and pixel
// probes of hidden bodies, a body without normals, the appearances and the four analysis views.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openModulePage } from './modulePage.mjs';

/** A 100 mm cube round the origin as a rebuild reply's body, its normals zeroed when asked. */
function boxBody(zeroNormals) {
  const positions = [];
  const normals = [];
  const indices = [];
  const faces = [
    [0, 1],
    [0, -1],
    [1, 1],
    [1, -1],
    [2, 1],
    [2, -1],
  ];
  for (const [axis, sign] of faces) {
    const u = (axis + 1) % 3;
    const v = (axis + 2) % 3;
    const base = positions.length / 3;
    for (const [a, b] of [
      [-1, -1],
      [1, -1],
      [1, 1],
      [-1, 1],
    ]) {
      const p = [0, 0, 0];
      p[axis] = 50 * sign;
      p[u] = 50 * a;
      p[v] = 50 * b;
      positions.push(...p);
      const n = [0, 0, 0];
      if (!zeroNormals) n[axis] = sign;
      normals.push(...n);
    }
    indices.push(...(sign > 0 ? [0, 1, 2, 0, 2, 3] : [0, 2, 1, 0, 3, 2]).map((i) => base + i));
  }
  const edges = [];
  for (const a of [-50, 50])
    for (const b of [-50, 50]) {
      edges.push([-50, a, b, 50, a, b], [a, -50, b, a, 50, b], [a, b, -50, a, b, 50]);
    }
  return { positions, normals, indices, edges };
}

describe('the 3D scene', () => {
  let session;
  let page;

  /** Draws the bodies given by name into the scene, framed from the home view. */
  const show = (bodies) =>
    page.evaluate((list) => {
      const meshes = list.map((b) => ({
        positions: new Float32Array(b.positions),
        normals: new Float32Array(b.normals),
        indices: new Uint32Array(b.indices),
        triFace: new Uint32Array(b.indices.length / 3),
        faces: [],
        edges: b.edges.map((e) => new Float32Array(e)),
      }));
      const s = window.scene;
      s.setViewSettings({ style: 'shaded', perspective: false, grid: false });
      s.setBodies(meshes);
      s.setHiddenBodies([]);
      s.setAnalysis(null);
      s.setAppearances({});
      s.setView('iso', false);
      s.fitAll();
    }, bodies);
  /** RGBA of the scene's own frame (without the page behind it) at world points. */
  const probe = (points) =>
    page.evaluate(async (pts) => {
      const s = window.scene;
      const url = s.capture();
      const bmp = await createImageBitmap(await (await fetch(url)).blob());
      const c = new OffscreenCanvas(bmp.width, bmp.height);
      const g = c.getContext('2d');
      g.drawImage(bmp, 0, 0);
      const k = bmp.width / 1500;
      return pts.map((p) => {
        const at = s.toScreen(p);
        return Array.from(g.getImageData(Math.round(at.x * k), Math.round(at.y * k), 1, 1).data);
      });
    }, points);

  before(async () => {
    session = await openModulePage({ width: 1500, height: 940 });
    page = session.page;
    await page.evaluate(async () => {
      const { Scene } = await import('/src/viewport/Scene.ts');
      const host = document.createElement('div');
      host.id = 'host';
      host.style.cssText = 'position:relative;width:1500px;height:940px';
      document.body.appendChild(host);
      window.scene = new Scene(host);
    });
  });

  after(async () => {
    await session?.close();
  });

  /** Client point of a point of the view cube (half-size 1) as the cube's camera sees it now. */
  const cubePoint = (p) =>
    page.evaluate((q) => {
      const s = window.scene;
      const cam = s.camera;
      const t = s.controls.target;
      const z = [cam.position.x - t.x, cam.position.y - t.y, cam.position.z - t.z];
      const len = Math.hypot(...z);
      const zn = z.map((c) => c / len);
      const up = [cam.up.x, cam.up.y, cam.up.z];
      const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
      const x = cross(up, zn);
      const xl = Math.hypot(...x);
      const xn = x.map((c) => c / xl);
      const y = cross(zn, xn);
      const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
      const rect = document.getElementById('host').getBoundingClientRect();
      return {
        x: rect.left + 1500 - 10 - 104 + ((dot(q, xn) / 1.75 + 1) / 2) * 104,
        y: rect.top + 10 + ((1 - dot(q, y) / 1.75) / 2) * 104,
      };
    }, p);

  it('turns to the view cube corner, face and edge under the cursor', async () => {
    await show([boxBody(false)]);
    const cases = [
      [
        [1, 1, 1],
        [1, 1, 1],
      ],
      [
        [0.2, 1, -0.3],
        [0, 1, 0],
      ],
      [
        [0.9, 1, 0],
        [1, 1, 0],
      ],
      [
        [1, 0.3, 0.8],
        [1, 0, 1],
      ],
    ];
    for (const [point, dir] of cases) {
      await page.evaluate(() => window.scene.setView('iso', false));
      const at = await cubePoint(point);
      const got = await page.evaluate(({ x, y }) => window.scene.cubePick(x, y), at);
      assert.deepEqual(got, dir, `cube point ${point}`);
    }
    // off the cube but in its square, and outside the square
    const rect = await page.evaluate(() => document.getElementById('host').getBoundingClientRect().toJSON());
    assert.equal(await page.evaluate(([x, y]) => window.scene.cubePick(x, y), [rect.left + 1388, rect.top + 12]), null);
    assert.equal(await page.evaluate(([x, y]) => window.scene.cubePick(x, y), [rect.left + 700, rect.top + 400]), null);
  });

  it('the corner gives the custom view (1, 1, 1) and the top face the top view with up (0, 0, -1)', async () => {
    const turn = (p) =>
      page.evaluate(async (at) => {
        const s = window.scene;
        s.setView('iso', false);
        const dir = s.cubePick(at.x, at.y);
        s.setView('custom', false, dir);
        const c = s.camera.position.clone().sub(s.controls.target).normalize();
        return {
          dir: c.toArray().map((v) => Math.round(v * 1e4) / 1e4),
          up: s.camera.up.toArray(),
          axis: s.viewAxis(),
        };
      }, p);
    await page.evaluate(() => window.scene.setView('iso', false));
    const corner = await turn(await cubePoint([0.95, 0.95, 0.95]));
    const k = Math.round(1e4 / Math.sqrt(3)) / 1e4;
    assert.deepEqual(
      [corner.dir, corner.up],
      [
        [k, k, k],
        [0, 1, 0],
      ],
    );
    await page.evaluate(() => window.scene.setView('iso', false));
    const top = await turn(await cubePoint([0, 1, 0]));
    assert.deepEqual(top.dir.map(Math.abs), [0, 1, 0]);
    assert.deepEqual(
      top.up.map((v) => v + 0),
      [0, 0, -1],
    );
  });

  it('zooming in on an inch document steps the grid 1, 0.5, 0.2 and 0.1 inch', async () => {
    const steps = await page.evaluate(() => {
      const s = window.scene;
      s.setUnit(25.4);
      s.zoomBy(0.05);
      const seen = [];
      for (let i = 0; i < 40; i++) {
        const step = Math.round(s.gridStep() * 1000) / 1000;
        if (seen[seen.length - 1] !== step) seen.push(step);
        s.zoomBy(1.25);
      }
      s.setUnit(1);
      s.fitAll();
      return seen;
    });
    const from = steps.indexOf(25.4);
    assert.ok(from >= 0, `steps ${steps}`);
    assert.deepEqual(steps.slice(from, from + 4), [25.4, 12.7, 5.08, 2.54]);
  });

  it('a hidden body leaves the frame empty, and a body without normals shades like one with them', async () => {
    const faces = [
      [0, 50, 0],
      [50, 0, 0],
      [0, 0, 50],
    ];
    await show([boxBody(false)]);
    const lit = await probe(faces);
    for (const p of lit) assert.equal(p[3], 255);
    // the three faces in sight read apart under the key light
    assert.ok(new Set(lit.map((p) => p[0] + p[1] + p[2])).size === 3, JSON.stringify(lit));
    await show([boxBody(true)]);
    const recomputed = await probe(faces);
    recomputed.forEach((p, i) => {
      const d = Math.abs(p[0] - lit[i][0]) + Math.abs(p[1] - lit[i][1]) + Math.abs(p[2] - lit[i][2]);
      assert.ok(d < 12, `face ${i}: ${p} against ${lit[i]}`);
    });
    await page.evaluate(() => window.scene.setHiddenBodies([0]));
    for (const p of await probe(faces)) assert.equal(p[3], 0);
  });

  it('lights a welded scan cube face by face: a step at its edges, each face one tone', async () => {
    await show([]);
    await page.evaluate(() => {
      // 8 corners shared by 12 triangles, wound outwards: normals averaged over the corners would
      // blend the faces into one another
      const c = (i) => [(i & 1) * 100 - 50, ((i >> 1) & 1) * 100 - 50, ((i >> 2) & 1) * 100 - 50];
      const quads = [
        [0, 2, 3, 1],
        [4, 5, 7, 6],
        [0, 1, 5, 4],
        [2, 6, 7, 3],
        [0, 4, 6, 2],
        [1, 3, 7, 5],
      ];
      const positions = new Float32Array([0, 1, 2, 3, 4, 5, 6, 7].flatMap(c));
      const indices = new Uint32Array(quads.flatMap(([a, b, d, e]) => [a, b, d, a, d, e]));
      window.scene.setMeshes([{ id: 'cube', positions, indices }]);
    });
    const [xNear, xMiddle, yNear, yMiddle] = await probe([
      [50, 46, 0],
      [50, 0, 0],
      [46, 50, 0],
      [0, 50, 0],
    ]);
    const apart = (a, b) => Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
    for (const p of [xNear, xMiddle, yNear, yMiddle]) assert.equal(p[3], 255);
    assert.ok(apart(xNear, yNear) > 12, `the edge between x and y reads as an edge: ${xNear} ${yNear}`);
    assert.ok(apart(xNear, xMiddle) < 6, `face x is one tone: ${xNear} ${xMiddle}`);
    assert.ok(apart(yNear, yMiddle) < 6, `face y is one tone: ${yNear} ${yMiddle}`);
    await page.evaluate(() => window.scene.setMeshes([]));
  });

  it('moves a body by its drive matrix and back to rest', async () => {
    await show([boxBody(false)]);
    const front = [[0, 0, 50]];
    const moved = [[110, 0, 50]];
    // 16 numbers column by column: a shift of 110 along x
    await page.evaluate(() => window.scene.setBodyTransforms([[1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 110, 0, 0, 1]]));
    assert.equal((await probe(front))[0][3], 0);
    assert.equal((await probe(moved))[0][3], 255);
    await page.evaluate(() => window.scene.setBodyTransforms(null));
    assert.equal((await probe(front))[0][3], 255);
  });

  it('draws appearances in their colours', async () => {
    await show([boxBody(false)]);
    const [grey] = await probe([[0, 0, 50]]);
    assert.ok(Math.abs(grey[0] - grey[2]) < 40, `default ${grey}`);
    await page.evaluate(() => window.scene.setAppearances({ 0: 'plasticRed' }));
    const [red] = await probe([[0, 0, 50]]);
    assert.ok(red[0] > red[1] + 60 && red[0] > red[2] + 60, `red ${red}`);
    await page.evaluate(() => window.scene.setAppearances({ 0: 'aluBlue' }));
    const [blue] = await probe([[0, 0, 50]]);
    assert.ok(blue[2] > blue[0] + 30, `blue ${blue}`);
  });

  it('draws the four analysis views', async () => {
    await show([boxBody(false)]);
    const setAnalysis = (mode, param) => page.evaluate(([m, p]) => window.scene.setAnalysis(m, p), [mode, param]);
    const near = (p, rgb, tol = 30) =>
      Math.abs(p[0] - rgb[0]) + Math.abs(p[1] - rgb[1]) + Math.abs(p[2] - rgb[2]) < tol;

    // draft: the top looks up the pull direction (green), the sides stand vertical (red)
    await setAnalysis('draft', 1);
    const [top, side] = await probe([
      [10, 50, -10],
      [50, 10, 10],
    ]);
    assert.ok(near(top, [51, 199, 89]), `top ${top}`);
    assert.ok(near(side, [255, 69, 59]), `side ${side}`);

    // zebra: only the light and the dark stripe grey
    await setAnalysis('zebra', 0);
    for (const p of await probe([
      [10, 50, -10],
      [50, 10, 10],
      [0, -20, 50],
    ])) {
      assert.ok(near(p, [245, 245, 245]) || near(p, [10, 10, 10]), `zebra ${p}`);
    }

    // curvature: flat faces are blue
    await setAnalysis('curvature', 0);
    for (const p of await probe([
      [10, 50, -10],
      [50, 10, 10],
    ])) {
      assert.ok(p[2] > p[0] + 80 && p[2] > p[1] + 20, `curvature ${p}`);
    }

    // section: the half beyond the box's centre in x is cut away, unless the offset moves the cut past it
    await setAnalysis('section', 0);
    const [cut, kept] = await probe([
      [50, 0, 0],
      [-25, 0, 50],
    ]);
    assert.equal(cut[3], 0, `cut ${cut}`);
    assert.equal(kept[3], 255);
    await setAnalysis('section', 60);
    assert.equal((await probe([[50, 0, 0]]))[0][3], 255);
    await setAnalysis(null, 0);
    assert.deepEqual(session.errors, []);
  });

  it('draws an extra fixed view of the bodies alone, framed on them', async () => {
    await show([boxBody(false)]);
    const seen = await page.evaluate(() => {
      const s = window.scene;
      s.setViewSettings({ style: 'shaded', perspective: false, grid: true });
      s.setPlanesVisible(true);
      const Renderer = s.renderer.constructor;
      const aux = new Renderer({ alpha: true, preserveDrawingBuffer: true });
      aux.setPixelRatio(1);
      aux.setSize(300, 200, false);
      aux.setClearColor(0x000000, 0);
      s.renderAux(aux, [0, 1, 0], [0, 0, -1]);
      const gl = aux.getContext();
      const at = (x, y) => {
        const px = new Uint8Array(4);
        gl.readPixels(x, 200 - 1 - y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
        return Array.from(px);
      };
      // framed with a quarter to spare, the 100 mm cube seen from the top is 160 pixels square
      const out = { centre: at(150, 100), inside: at(150 + 75, 100 + 75), beside: at(150 + 90, 100), corner: at(5, 5) };
      aux.dispose();
      s.setPlanesVisible(false);
      return out;
    });
    assert.equal(seen.centre[3], 255);
    assert.equal(seen.inside[3], 255);
    // neither the ground grid nor the origin planes
    assert.equal(seen.beside[3], 0, `beside ${seen.beside}`);
    assert.equal(seen.corner[3], 0, `corner ${seen.corner}`);
  });

  it("redraws the grid and the sketches in the user's colours, and back in the theme's", async () => {
    /** Pixels of the frame away from the corner overlays that are about magenta. */
    const magenta = () =>
      page.evaluate(async () => {
        const bmp = await createImageBitmap(await (await fetch(window.scene.capture())).blob());
        const c = new OffscreenCanvas(bmp.width, bmp.height);
        const g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        const { data } = g.getImageData(bmp.width * 0.1, bmp.height * 0.15, bmp.width * 0.8, bmp.height * 0.7);
        let n = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] - data[i + 1] > 90 && data[i + 2] - data[i + 1] > 90) n++;
        return n;
      });
    await page.evaluate(() => {
      const s = window.scene;
      s.setBodies([]);
      s.setViewSettings({ style: 'shaded', perspective: false, grid: true });
      s.setView('iso', false);
      s.fitAll();
    });
    assert.equal(await magenta(), 0);
    await page.evaluate(() => window.scene.setColors({ grid: '#ff00ff' }));
    const grid = await magenta();
    assert.ok(grid > 1000, `grid ${grid}`);
    await page.evaluate(() => {
      const s = window.scene;
      s.setColors(null);
      s.setViewSettings({ style: 'shaded', perspective: false, grid: false });
      const circle = { id: 'c', k: 'circle', c: [0, 0], r: 30 };
      const plane = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 1, 0] };
      s.setSketches([{ id: 'sk', plane, geom: [circle], regions: [], showRegions: false, selectedRegions: [] }]);
    });
    assert.equal(await magenta(), 0);
    await page.evaluate(() => window.scene.setColors({ sketch: '#ff00ff' }));
    const sketch = await magenta();
    assert.ok(sketch > 200, `sketch ${sketch}`);
    await page.evaluate(() => {
      window.scene.setColors(null);
      window.scene.setSketches([]);
    });
    assert.equal(await magenta(), 0);
  });
});
