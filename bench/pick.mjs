// Benchmark of picking in the 3D view, in Chromium with WebGL: a hover pick on a body of about a
// million triangles through the bounding volume trees against three.js's own Raycaster on the same
// mesh in the same run, and what `setBodies` of that body costs in memory next to the reply's bytes.
// Prints the figures; targets: >= 20x faster and <= 2 ms per pick, <= 1.5x the reply's bytes, no copies.
/* global window, document */ // the page's, in the functions evaluated there
import { openModulePage } from '../e2e/modulePage.mjs';

const TRIANGLES = 1_000_000;

const session = await openModulePage({ width: 1200, height: 800 });
const { page } = session;
try {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  const heap = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const u = await cdp.send('Runtime.getHeapUsage');
    return u.usedSize + (u.backingStorageSize ?? 0);
  };

  await page.evaluate(async (triangles) => {
    const { Scene } = await import('/src/viewport/Scene.ts');
    const { sheetMesh } = await import('/e2e/pickFixtures.mjs');
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:1200px;height:800px';
    document.body.appendChild(host);
    window.scene = new Scene(host);
    window.reply = sheetMesh(triangles, 100, 64);
  }, TRIANGLES);
  const before = await heap();
  const shape = await page.evaluate(() => {
    const scene = window.scene;
    const reply = window.reply;
    scene.setBodies([reply]);
    scene.setView('iso', false);
    scene.fitAll();
    const body = scene.pickBodies()[0];
    const replyArrays = [reply.positions, reply.normals, reply.indices, reply.triFace, ...reply.edges];
    const replyBytes = replyArrays.reduce((s, a) => s + a.byteLength, 0);
    const geo = body.mesh.geometry;
    const wraps = {
      position: geo.getAttribute('position').array === reply.positions,
      normal: geo.getAttribute('normal').array === reply.normals,
      index: geo.index.array === reply.indices,
    };
    // arrays the body holds that are not the reply's own
    const own = new Set();
    for (const g of [geo, body.edges.geometry, body.hidden.geometry]) {
      for (const a of Object.values(g.attributes)) own.add(a.array);
      if (g.index) own.add(g.index.array);
    }
    own.add(body.segEdge);
    for (const a of replyArrays) own.delete(a);
    const extraBytes = [...own].reduce((s, a) => s + a.byteLength, 0);
    return { replyBytes, wraps, extraBytes, triangles: reply.indices.length / 3 };
  });
  const afterSet = await heap();

  const timing = await page.evaluate(async () => {
    const scene = window.scene;
    const THREE = await import('/e2e/pageThree.mjs');
    const body = scene.pickBodies()[0];
    const rect = document.querySelector('canvas').getBoundingClientRect();
    const points = [];
    for (let i = 0; i < 64; i++) {
      const a = (i / 64) * Math.PI * 2;
      points.push([
        rect.width / 2 + Math.cos(a) * rect.width * 0.3 * (i / 64),
        rect.height / 2 + Math.sin(a) * 200 * (i / 64),
      ]);
    }
    let t = performance.now();
    scene.pick(points[0][0], points[0][1], { faces: true, edges: true });
    const firstPick = performance.now() - t;
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    // rounds of 64 picks, timed together (the page's clock is coarse)
    const bvh = [];
    let hits = 0;
    for (let round = 0; round < 20; round++) {
      t = performance.now();
      for (const [x, y] of points) if (scene.pick(x, y, { faces: true, edges: true })) hits++;
      bvh.push((performance.now() - t) / points.length);
    }
    const raycaster = new THREE.Raycaster();
    const ndc = new THREE.Vector2();
    const plain = [];
    let agree = 0;
    for (const [x, y] of points.slice(0, 16)) {
      t = performance.now();
      ndc.set((x / rect.width) * 2 - 1, -(y / rect.height) * 2 + 1);
      raycaster.setFromCamera(ndc, scene.camera);
      raycaster.ray.origin.addScaledVector(raycaster.ray.direction, scene.camera.near);
      const hit = raycaster.intersectObject(body.mesh, false)[0];
      plain.push(performance.now() - t);
      const mine = scene.pick(x, y, { faces: true });
      if (
        (hit
          ? hit.point
              .toArray()
              .map((c) => +c.toFixed(3))
              .join()
          : '') === (mine ? mine.point.map((c) => +c.toFixed(3)).join() : '')
      )
        agree++;
    }
    return {
      firstPick,
      bvh: median(bvh),
      bvhMax: Math.max(...bvh),
      plain: median(plain),
      hits: hits / 20,
      agree,
      compared: 16,
    };
  });
  const afterTrees = await heap();

  const mb = (b) => (b / 1048576).toFixed(1) + ' MB';
  console.log(`body: ${shape.triangles} triangles, reply ${mb(shape.replyBytes)}`);
  console.log(
    `setBodies: geometry wraps the reply's arrays: position ${shape.wraps.position}, normal ${shape.wraps.normal}, index ${shape.wraps.index}`,
  );
  console.log(
    `setBodies: arrays of its own ${mb(shape.extraBytes)} (edge segments); heap growth ${mb(afterSet - before)} = ` +
      `${((shape.replyBytes + afterSet - before) / shape.replyBytes).toFixed(2)}x the reply's bytes (target <= 1.5x)`,
  );
  console.log(
    `with the pick trees built: heap growth ${mb(afterTrees - before)} = ` +
      `${((shape.replyBytes + afterTrees - before) / shape.replyBytes).toFixed(2)}x the reply's bytes`,
  );
  console.log(`first pick (builds the trees): ${timing.firstPick.toFixed(0)} ms`);
  console.log(
    `hover pick (faces and edges, trees): ${timing.bvh.toFixed(3)} ms (median of 20 rounds of 64 cursor points, ` +
      `slowest round ${timing.bvhMax.toFixed(3)} ms; ${timing.hits} of 64 hit the body; target <= 2 ms)`,
  );
  console.log(
    `three.js Raycaster on the same mesh: median ${timing.plain.toFixed(1)} ms; ` +
      `trees ${(timing.plain / timing.bvh).toFixed(0)}x faster (target >= 20x); same point ${timing.agree}/${timing.compared}`,
  );
} finally {
  await session.close();
}
