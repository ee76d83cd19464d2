// Picking in the 3D view in Chromium with WebGL: the order of the pick rules on hand-built bodies,
// planes, profiles, work axes and 3D sketches; corner snaps hidden by the part; a highlight of an
// index the body no longer has; and grabbing the move gizmo and the value arrow.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openModulePage } from './modulePage.mjs';

const XY = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const square = (x0, y0, x1, y1) => [
  [x0, y0],
  [x1, y0],
  [x1, y1],
  [x0, y1],
];

describe('picking in the 3D view', () => {
  let session;
  let page;

  /** Runs `fn(scene, arg)` in the page, on the one scene of the page. */
  const inScene = (fn, arg) =>
    page.evaluate(
      ([src, a]) => new Function('scene', 'a', `return (${src})(scene, a);`)(window.scene, a),
      [fn.toString(), arg],
    );

  /** A fresh front view (looking down -z) of a 40 mm cube round the origin, with nothing else. */
  const frontCube = (extraEdges = []) =>
    inScene((scene, extra) => {
      scene.setViewSettings({ style: 'shadedEdges', perspective: false, grid: false });
      scene.setBodies([window.fixtures.boxMesh([-20, -20, -20], [20, 20, 20], extra)]);
      scene.setWorkPlanes([]);
      scene.setSketches([]);
      scene.setRefGeometry([]);
      scene.setPlanesVisible(false);
      scene.setPickBase(null);
      scene.setView('front', false);
      scene.fitBox(
        new window.THREE.Box3(new window.THREE.Vector3(-50, -50, -50), new window.THREE.Vector3(50, 50, 50)),
      );
      return 6 * scene.worldPerPixel();
    }, extraEdges);

  /** Picks at the screen position of a world point, shifted by pixels. */
  const pickAt = (point, want, dx = 0, dy = 0) =>
    inScene(
      (scene, [p, w, ox, oy]) => {
        const s = scene.toScreen(p);
        return scene.pick(s.x + ox, s.y + oy, w);
      },
      [point, want, dx, dy],
    );

  /** RGBA of the drawn frame at world points shifted by pixels: [x, y, z, dx, dy] each. */
  const pixels = (points) =>
    inScene(async (scene, pts) => {
      const img = new Image();
      img.src = scene.capture();
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const r = img.width / 800;
      return pts.map(([x, y, z, dx, dy]) => {
        const s = scene.toScreen([x, y, z]);
        return [...g.getImageData(Math.round((s.x + dx) * r), Math.round((s.y + dy) * r), 1, 1).data];
      });
    }, points);

  before(async () => {
    session = await openModulePage({ width: 800, height: 600 });
    page = session.page;
    await page.evaluate(async () => {
      const { Scene } = await import('/src/viewport/Scene.ts');
      window.THREE = await import('/e2e/pageThree.mjs');
      window.fixtures = await import('/e2e/pickFixtures.mjs');
      const host = document.createElement('div');
      host.style.cssText = 'position:absolute;left:0;top:0;width:800px;height:600px';
      document.body.appendChild(host);
      window.scene = new Scene(host);
    });
  });

  after(async () => {
    await session?.close();
  });

  it('picks an edge up to 2 tol behind the face it is seen along, and the face beyond that', async () => {
    const tol = await frontCube();
    for (const [behind, want] of [
      [1.5, { kind: 'edge', index: 12, point: [0, 5, 20 - 1.5 * tol] }],
      [2.5, { kind: 'face', index: 4, normal: [0, 0, 1], label: 'plane' }],
    ]) {
      const z = 20 - behind * tol;
      await frontCube([[-10, 5, z, 0, 5, z, 10, 5, z]]);
      const hit = await pickAt([0, 5, 20], { faces: true, edges: true });
      assert.equal(hit?.kind, want.kind, `edge ${behind} tol behind`);
      assert.equal(hit.index, want.index);
      if (want.point)
        hit.point.forEach((c, i) => assert.ok(Math.abs(c - want.point[i]) < 1e-4, `ref point ${hit.point}`));
      if (want.normal) assert.deepEqual([hit.normal, hit.label], [want.normal, want.label]);
    }
    // without faces in the way (wireframe), the same far edge is picked
    await inScene((scene) => scene.setViewSettings({ style: 'wireframe', perspective: false, grid: false }));
    assert.equal((await pickAt([0, 5, 20], { faces: true, edges: true }))?.kind, 'edge');
  });

  it('takes a work plane in front of a face, never one behind it or an origin plane', async () => {
    const tol = await frontCube();
    const cases = [
      // [work plane z, want, expected kind, expected label]
      [30, { faces: true, planes: true }, 'plane', 'w1'],
      [20 + 0.5 * tol, { faces: true, planes: true }, 'face', undefined],
      [10, { faces: true, planes: true }, 'face', undefined],
      [10, { planes: true }, 'plane', 'w1'],
      [30, { faces: true, planes: true, skipWork: 'w1' }, 'face', undefined],
    ];
    for (const [z, want, kind, label] of cases) {
      await inScene(
        (scene, z) =>
          scene.setWorkPlanes([{ id: 'w1', plane: { origin: [0, 0, z], xDir: [1, 0, 0], normal: [0, 0, 1] } }]),
        z,
      );
      const hit = await pickAt([0, 5, 20], want);
      assert.equal(hit?.kind, kind, `work plane at z ${z}, ${JSON.stringify(want)}`);
      if (label) assert.deepEqual([hit.label, hit.work, hit.plane.origin[2]], [label, label, z]);
    }
    // origin planes: XY lies behind the front face; it answers only when faces are not wanted
    await inScene((scene) => {
      scene.setWorkPlanes([]);
      scene.setPlanesVisible(true);
    });
    assert.equal((await pickAt([10, 5, 20], { faces: true, planes: true }))?.kind, 'face');
    const plane = await pickAt([10, 5, 20], { planes: true });
    assert.deepEqual([plane?.kind, plane?.label, plane?.work], ['plane', 'XY', undefined]);
  });

  it('takes the preferred sketch’s profile, then the smallest under the cursor', async () => {
    await frontCube();
    const region = (pts) => ({ loops: [], poly: pts });
    await inScene(
      (scene, [xy, a, big, small]) =>
        scene.setSketches([
          { id: 'sA', plane: xy, geom: [], regions: [a], showRegions: true, selectedRegions: [] },
          { id: 'sB', plane: xy, geom: [], regions: [big, small], showRegions: true, selectedRegions: [] },
        ]),
      [XY, region(square(-30, -30, 30, 30)), region(square(-40, -40, 40, 40)), region(square(-5, -5, 15, 15))],
    );
    for (const [preferSketch, sketch, index] of [
      [undefined, 'sB', 1],
      ['sA', 'sA', 0],
      ['sB', 'sB', 1],
    ]) {
      const hit = await pickAt([0, 5, 0], { regions: true, faces: true, preferSketch });
      assert.deepEqual([hit?.kind, hit?.sketch, hit?.index], ['region', sketch, index], `prefer ${preferSketch}`);
    }
    // outside the small one, inside the big one
    const hit = await pickAt([-35, 0, 0], { regions: true });
    assert.deepEqual([hit?.sketch, hit?.index], ['sB', 0]);
  });

  it('takes a pickable sketch curve within 10 pixels before the faces', async () => {
    await frontCube();
    await inScene(
      (scene, xy) =>
        scene.setSketches([
          {
            id: 'sL',
            plane: xy,
            geom: [
              { id: 'l1', k: 'line', a: [-30, 8], b: [30, 8] },
              { id: 'l2', k: 'line', a: [-30, -8], b: [30, -8] },
            ],
            regions: [],
            showRegions: false,
            selectedRegions: [],
            curvePick: 'lines',
          },
        ]),
      XY,
    );
    const want = { axes: true, faces: true };
    const near = await pickAt([0, 8, 0], want, 0, 8);
    assert.deepEqual([near?.kind, near?.sketch, near?.geom], ['sketchLine', 'sL', 'l1']);
    assert.ok(Math.abs(near.point[1] - 8) < 1e-6 && near.point[2] === 0, `${near.point}`);
    assert.equal((await pickAt([0, -8, 0], want, 0, -8))?.geom, 'l2');
    assert.equal((await pickAt([0, 8, 0], want, 0, 12))?.kind, 'face');
    assert.equal((await pickAt([0, 8, 0], { faces: true }))?.kind, 'face');
  });

  it('3D sketch points and segments, then work axes, win over the bodies', async () => {
    await frontCube();
    await inScene((scene) =>
      scene.setRefGeometry([
        {
          kind: 'poly',
          id: 'p1',
          points: [
            [-10, 0, 30],
            [10, 0, 30],
            [10, 15, 30],
          ],
        },
        { kind: 'axis', id: 'a1', origin: [0, 10, 0], dir: [1, 0, 0] },
      ]),
    );
    const all = { sketch3d: true, workAxes: true, faces: true, edges: true };
    const vertex = await pickAt([10, 0, 30], all, 9, 0);
    assert.deepEqual([vertex?.kind, vertex?.sketch, vertex?.label, vertex?.index], ['sketch3d', 'p1', 'vertex:1', 1]);
    const last = await pickAt([10, 15, 30], all, 0, 2);
    assert.deepEqual([last?.label, last?.index], ['vertex:2', 1]);
    const seg = await pickAt([0, 0, 30], all, 0, 6);
    assert.deepEqual([seg?.kind, seg?.index, seg?.label], ['sketch3d', 0, undefined]);
    assert.ok(Math.abs(seg.point[0]) < 0.5 && seg.point[2] === 30, `segment point ${seg.point}`);
    const axis = await pickAt([-15, 10, 0], all, 0, 5);
    assert.deepEqual([axis?.kind, axis?.sketch], ['workAxis', 'a1']);
    assert.ok(Math.abs(axis.point[0] + 15) < 1e-6 && axis.point[1] === 10, `axis point ${axis.point}`);
    assert.equal((await pickAt([-15, 10, 0], { ...all, skipWork: 'a1' }, 0, 5))?.kind, 'face');
    assert.equal((await pickAt([-15, 10, 0], all, 0, 9))?.kind, 'face');
  });

  it('snaps to corners in plain sight only; seen through the part they are left alone', async () => {
    await frontCube();
    const snap = (corner) =>
      inScene((scene, p) => {
        scene.setView('iso', false);
        const s = scene.toScreen(p);
        return scene.snapVertex(s.x + 4, s.y - 3);
      }, corner);
    assert.deepEqual(await snap([20, 20, 20]), [20, 20, 20]);
    assert.deepEqual(await snap([20, -20, 20]), [20, -20, 20]);
    assert.equal(await snap([-20, -20, -20]), null);
    await inScene((scene) => scene.setViewSettings({ style: 'wireframe', perspective: false, grid: false }));
    assert.deepEqual(await snap([-20, -20, -20]), [-20, -20, -20]);
  });

  it('meets its own work plane unless a face is nearer, and picks scan meshes with or without an index', async () => {
    await frontCube();
    const onPlane = (z, at) =>
      inScene(
        (scene, [z, p]) => {
          scene.setWorkPlanes([{ id: 'w2', plane: { origin: [0, 0, z], xDir: [1, 0, 0], normal: [0, 0, 1] } }]);
          const s = scene.toScreen(p);
          return scene.pickWorkPlane(s.x, s.y, 'w2');
        },
        [z, at],
      );
    const front = await onPlane(30, [5, 5, 30]);
    assert.ok(front && Math.abs(front[0] - 5) < 1e-3 && Math.abs(front[1] - 5) < 1e-3 && front[2] === 30, `${front}`);
    assert.equal(await onPlane(10, [5, 5, 10]), null);
    // beside the cube the plane behind its front is met
    assert.ok(await onPlane(10, [35, 5, 10]));
    const hits = await inScene((scene) => {
      const tri = (z) => new Float32Array([-60, -60, z, -30, -60, z, -60, -30, z]);
      scene.setMeshes([
        { id: 'loose', positions: tri(-5) },
        { id: 'indexed', positions: tri(40), indices: new Uint32Array([0, 1, 2]) },
        { id: 'hidden', positions: tri(60), visible: false },
      ]);
      const s = scene.toScreen([-55, -55, 0]);
      const hit = scene.pickMesh(s.x, s.y);
      scene.setMeshes([{ id: 'loose', positions: tri(-5) }]);
      const alone = scene.pickMesh(s.x, s.y);
      scene.setMeshes([]);
      return [hit, alone, scene.pickMesh(s.x, s.y)];
    });
    assert.deepEqual(
      hits.map((h) => h && [h.id, h.triangle, Math.round(h.point[2])]),
      [['indexed', 0, 40], ['loose', 0, -5], null],
    );
  });

  it('picks the pick base instead of the drawn bodies while one is set', async () => {
    await frontCube();
    await inScene((scene) => scene.setPickBase([window.fixtures.boxMesh([-20, -20, -20], [20, 20, 40])]));
    const hit = await pickAt([0, 0, 20], { faces: true });
    assert.ok(Math.abs(hit.point[2] - 40) < 1e-4, `hit ${hit.point}`);
    await inScene((scene) => scene.setPickBase(null));
    assert.ok(Math.abs((await pickAt([0, 0, 20], { faces: true })).point[2] - 20) < 1e-4);
  });

  it('a highlight of an index the body no longer has draws nothing; a real face shows in the selection colour', async () => {
    await frontCube();
    const probe = async () => (await pixels([[0, 0, 20, 0, 0]]))[0];
    const before = await probe();
    const stale = await inScene((scene) => {
      scene.highlight(
        [
          { kind: 'edge', body: 0, index: 99 },
          { kind: 'face', body: 0, index: 42 },
          { kind: 'face', body: 3, index: 0 },
        ],
        { kind: 'edge', body: 0, index: -1 },
      );
      return scene.hlG.children.length;
    });
    assert.equal(stale, 0);
    assert.deepEqual(await probe(), before);
    const drawn = await inScene((scene) => {
      scene.highlight([{ kind: 'face', body: 0, index: 4 }], { kind: 'edge', body: 0, index: 4 });
      return scene.hlG.children.length;
    });
    assert.equal(drawn, 2);
    // 0x6e5bf4 at 0.55 over the body
    const blend = [0x6e, 0x5b, 0xf4].map((c, i) => 0.55 * c + 0.45 * before[i]);
    const seen = await probe();
    assert.ok(
      blend.every((c, i) => Math.abs(c - seen[i]) < 14),
      `selected face ${seen} over ${before}, want ${blend}`,
    );
    await inScene((scene) => scene.highlight([], null));
  });

  it('a gizmo axis pointing at the viewer cannot be grabbed while its plane square can', async () => {
    await frontCube();
    const grab = (pts) =>
      inScene((scene, list) => {
        scene.setGizmo([0, 0, 0]);
        const px = 95;
        const o = scene.toScreen([0, 0, 0]);
        return list.map(([dx, dy]) => scene.pickGizmo(o.x + dx * px, o.y - dy * px));
      }, pts);
    // in gizmo units on the screen: x right, y up, z at the viewer
    assert.deepEqual(
      await grab([
        [0.7, 0.05],
        [1.1, 0],
        [0.05, 0.6],
        [0.3, 0.3],
        [0, 0],
        // 6.7 px from the centre, where the z axis is seen end-on
        [-0.05, -0.05],
      ]),
      ['x', null, 'y', 'xy', null, null],
    );
    const moved = await inScene((scene) => {
      const o = scene.toScreen([0, 0, 0]);
      const wpp = scene.worldPerPixel();
      return scene.gizmoMove('x', [1, 2, 3], { x: o.x, y: o.y }, { x: o.x + 12.4 / wpp, y: o.y + 40 }, 5);
    });
    assert.deepEqual(moved, [11, 2, 3]);
    // drawn at 95 pixels per unit, kept so at every frame while the view zooms
    await inScene((scene) => scene.setGizmo([0, 0, 0]));
    for (const zoom of [1, 2.5]) {
      await inScene((scene, f) => scene.zoomBy(f), zoom);
      const [cone, past] = await pixels([
        [0, 0, 0, 0.9 * 95, 0],
        [0, 0, 0, 1.08 * 95, 0],
      ]);
      assert.ok(cone[0] > 200 && cone[1] < 130 && cone[2] < 130, `x cone at zoom ${zoom}: ${cone}`);
      assert.ok(!(past[0] > 200 && past[1] < 130), `past the tip at zoom ${zoom}: ${past}`);
    }
    await inScene((scene) => scene.setGizmo(null));
  });

  it('the value arrow pointing at the viewer is grabbed by its foot within 16 pixels', async () => {
    await frontCube();
    const grab = (dir, offsets) =>
      inScene(
        (scene, [d, list]) => {
          scene.setValueArrow({ position: [5, 5, 20], dir: d });
          const o = scene.toScreen([5, 5, 20]);
          return list.map(([dx, dy]) => scene.pickValueArrow(o.x + dx, o.y + dy));
        },
        [dir, offsets],
      );
    assert.deepEqual(
      await grab(
        [0, 0, 1],
        [
          [15, 0],
          [0, -15.5],
          [17, 0],
        ],
      ),
      [true, true, false],
    );
    // lying across the view: along its shaft up to 0.95 of 130 pixels, within 14 pixels
    assert.deepEqual(
      await grab(
        [1, 0, 0],
        [
          [100, 13],
          [100, 15],
          [140, 0],
        ],
      ),
      [true, false, false],
    );
    // drawn at 130 pixels per unit: its cone round 0.8 of that
    const [cone] = await pixels([[5, 5, 20, 0.8 * 130, 0]]);
    assert.ok(Math.abs(cone[0] - 0x4f) < 30 && Math.abs(cone[2] - 0xff) < 30, `arrow cone ${cone}`);
    await inScene((scene) => scene.setValueArrow(null));
  });

  it('takes client points relative to where the view sits on the page', async () => {
    await frontCube();
    const hits = await inScene((scene) => {
      const host = document.querySelector('canvas').parentElement;
      host.style.left = '100px';
      host.style.top = '50px';
      scene.resize();
      const s = scene.toScreen([10, 10, 20]);
      scene.setGizmo([10, 10, 20]);
      const o = scene.toScreen([10, 10, 20]);
      const out = [scene.pick(s.x + 100, s.y + 50, { faces: true }), scene.pickGizmo(o.x + 100 + 60, o.y + 50)];
      scene.setGizmo(null);
      host.style.left = '0px';
      host.style.top = '0px';
      scene.resize();
      return out;
    });
    assert.equal(hits[0]?.kind, 'face');
    assert.ok(Math.abs(hits[0].point[0] - 10) < 0.01 && Math.abs(hits[0].point[1] - 10) < 0.01, `${hits[0].point}`);
    assert.equal(hits[1], 'x');
  });

  it('in perspective the ray starts at the camera and the gizmo keeps its size at its own depth', async () => {
    await frontCube();
    const out = await inScene((scene) => {
      scene.setViewSettings({ style: 'shadedEdges', perspective: true, grid: false });
      const s = scene.toScreen([5, -5, 20]);
      const face = scene.pick(s.x, s.y, { faces: true });
      scene.setGizmo([0, 10, 20]);
      const o = scene.toScreen([0, 10, 20]);
      const grabs = [0.7, 1.1].map((f) => scene.pickGizmo(o.x + f * 95, o.y));
      scene.setGizmo(null);
      scene.setViewSettings({ style: 'shadedEdges', perspective: false, grid: false });
      return { face, grabs };
    });
    assert.deepEqual([out.face?.kind, out.face?.index], ['face', 4]);
    assert.ok(Math.abs(out.face.point[0] - 5) < 0.01 && Math.abs(out.face.point[1] + 5) < 0.01, `${out.face.point}`);
    assert.deepEqual(out.grabs, ['x', null]);
  });

  it('raised no page errors', () => {
    assert.deepEqual(session.errors, []);
  });
});
