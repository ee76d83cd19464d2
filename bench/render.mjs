// Benchmark of the render studio, in Chromium with WebGL: a part of about 100,000 triangles (a
// torus knot) in a 640 × 400 view, one run. Prints the time to the first sample, the samples per
// second against the realtime frame time of the same studio scene ("one sample = N frames"), the
// studio's throughput against a bare path-tracer page on the same triangles and floor (target
// >= 0.9x), the longest main-thread task while tracing against that page's one-tile time (target
// <= 1.2x), and the scene hand-over against a bounding-volume build of the same triangles (target
// <= 1.5x). The bare page runs twice: unlit, as it always did (its rays end at the black sky and
// cast no shadow rays), and lit as the studio is (the same two area lights and gradient sky, built
// here from plain three.js objects), which tells what the studio adds over the tracer from what its
// lighting costs. The hand-over is an entry after a first one has come and gone, split into the
// page's own work and the wait for the graphics side's first frame. Under the software rasteriser
// only the ratios mean something.
/* global document */ // the page's, in the functions evaluated there
import { openModulePage } from '../e2e/modulePage.mjs';

const W = 640;
const H = 400;
/** whole samples timed for the throughput, after the first */
const SAMPLES = 3;
/** timed entries into the studio, and hierarchy builds */
const HAND_OVERS = 3;

const session = await openModulePage({ width: W * 2 + 20, height: H + 20 });
const { page } = session;
page.setDefaultTimeout(30 * 60_000);
try {
  const r = await page.evaluate(
    async ({ W, H, SAMPLES, HAND_OVERS }) => {
      const THREE = await import('/e2e/pageThree.mjs');
      const { Studio } = await import('/src/render/Studio.ts');
      const { studioLayout } = await import('/src/render/studioLayout.ts');
      const { STYLES } = await import('/src/appearance/lighting.ts');
      const { WebGLPathTracer, GradientEquirectTexture, MeshBVH, SAH } = await import('/bench/renderPage.mjs');
      const settle = () => new Promise((done) => setTimeout(done, 0));
      const canvasRenderer = (x) => {
        const renderer = new THREE.WebGLRenderer({ antialias: true, alpha: true });
        renderer.setPixelRatio(1);
        renderer.setSize(W, H, false);
        renderer.domElement.style.cssText = `position:absolute;left:${x}px;top:0;width:${W}px;height:${H}px`;
        document.body.appendChild(renderer.domElement);
        return renderer;
      };
      /** Waits for the GPU: a one-pixel read of the canvas. */
      const sync = (renderer) => {
        const gl = renderer.getContext();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      };
      // the part: a torus knot of 500 × 100 × 2 = 100,000 triangles, about 100 mm across
      const geometry = new THREE.TorusKnotGeometry(30, 9, 500, 100);
      const triangles = geometry.index.count / 3;
      const body = new THREE.Mesh(geometry);
      const camera = new THREE.PerspectiveCamera(35, W / H, 1, 10000);
      camera.position.set(160, 130, 190);
      camera.lookAt(0, 0, 0);
      camera.updateMatrixWorld();
      const settings = { lighting: 'studio', ground: true, raytrace: true, maxSamples: 4000, scale: 1 };

      // the hand-over: bodies, settings and the tracer's scene, against a hierarchy build alone. The
      // first entry compiles the studio's programs and makes the sky's reflection maps; the timed
      // ones enter again after leaving, as the user does, with what the one before left behind.
      // Entries and builds take turns, HAND_OVERS of each, and their medians count, so that a
      // moment of load on the shared machine does not decide the ratio.
      const renderer = canvasRenderer(0);
      const enter = () => {
        const s = new Studio(renderer);
        s.setBodies([body], {});
        s.apply({ ...settings, raytrace: false });
        s.render(camera);
        return s;
      };
      let t = performance.now();
      let studio = enter();
      sync(renderer);
      const firstEntry = performance.now() - t;
      const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
      const pages = [];
      const entries = [];
      const builds = [];
      for (let i = 0; i < HAND_OVERS; i++) {
        studio.dispose();
        t = performance.now();
        studio = enter();
        pages.push(performance.now() - t);
        sync(renderer);
        entries.push(performance.now() - t);
        const merged = geometry.clone();
        t = performance.now();
        new MeshBVH(merged, { strategy: SAH, maxLeafTris: 1, indirect: true });
        builds.push(performance.now() - t);
      }
      const handOverPage = median(pages);
      const handOver = median(entries);
      const bvh = median(builds);

      // realtime frames of the same studio scene
      t = performance.now();
      for (let i = 0; i < 10; i++) {
        studio.render(camera);
        sync(renderer);
      }
      const frame = (performance.now() - t) / 10;

      /** Traces with `step` until `n` more whole samples: time to the first, samples per second, longest step. */
      const trace = async (step, samples, firstOnly) => {
        const start = performance.now();
        while (samples() < 1) {
          step();
          await settle();
        }
        const first = performance.now() - start;
        if (firstOnly) return { first };
        let longest = 0;
        let steps = 0;
        const from = samples();
        const t0 = performance.now();
        while (samples() < from + SAMPLES) {
          const s = performance.now();
          step();
          longest = Math.max(longest, performance.now() - s);
          steps++;
          await settle();
        }
        const elapsed = performance.now() - t0;
        return { first, perSecond: (samples() - from) / (elapsed / 1000), longest, mean: elapsed / steps };
      };
      studio.apply(settings);
      const traced = await trace(
        () => {
          studio.render(camera);
          sync(renderer);
        },
        () => studio.samples(),
      );

      /** A bare tracer on `renderer` over `scene`, set up as the studio's. */
      const bareTracer = (renderer, scene) => {
        const tracer = new WebGLPathTracer(renderer);
        tracer.tiles.set(2, 2);
        tracer.bounces = 6;
        tracer.minSamples = 1;
        tracer.renderDelay = 0;
        tracer.setScene(scene, camera);
        return tracer;
      };
      const traceBare = (renderer, tracer) =>
        trace(
          () => {
            tracer.renderSample();
            sync(renderer);
          },
          () => Math.floor(tracer.samples + 1e-6),
        );

      // the bare page lit as the studio: on the studio's canvas, whose tracer program it shares,
      // so its first sample waits for no compile and only its throughput and step count
      studio.dispose();
      const box = new THREE.Box3().setFromObject(body);
      const l = studioLayout({ min: box.min.toArray(), max: box.max.toArray() });
      const style = STYLES[settings.lighting];
      const lit = new THREE.Scene();
      const sky = new GradientEquirectTexture(64);
      sky.topColor.set(style.skyTop);
      sky.bottomColor.set(style.skyBottom);
      sky.exponent = style.exponent;
      sky.update();
      lit.environment = sky;
      lit.background = sky;
      lit.environmentIntensity = style.environment;
      const litFloor = new THREE.Mesh(
        new THREE.CircleGeometry(l.floor.radius, 96),
        new THREE.MeshStandardMaterial({ color: style.floor, roughness: 0.5 }),
      );
      litFloor.rotation.x = -Math.PI / 2;
      litFloor.position.set(...l.floor.at);
      lit.add(
        new THREE.Mesh(geometry, new THREE.MeshStandardMaterial({ color: 0x9aa3b5, metalness: 0.15, roughness: 0.55 })),
        litFloor,
      );
      for (const [spot, strength] of [
        [l.key, style.key],
        [l.fill, style.fill],
      ]) {
        const light = new THREE.RectAreaLight(0xffffff, strength, spot.side, spot.side);
        light.position.set(...spot.at);
        light.lookAt(...l.center);
        lit.add(light);
      }
      const litTracer = bareTracer(renderer, lit);
      const plainLit = await traceBare(renderer, litTracer);
      litTracer.dispose();
      sky.dispose();

      // the bare page: the tracer alone on the same triangles and a floor, set up alike
      const bareRenderer = canvasRenderer(W + 20);
      const bare = new THREE.Scene();
      const floor = new THREE.Mesh(
        new THREE.CircleGeometry(6 * 150, 96),
        new THREE.MeshStandardMaterial({ color: 0x6b6b72, roughness: 0.5 }),
      );
      floor.rotation.x = -Math.PI / 2;
      floor.position.y = -40;
      bare.add(new THREE.Mesh(geometry, new THREE.MeshStandardMaterial({ color: 0x9aa3b5 })), floor);
      const tracer = bareTracer(bareRenderer, bare);
      const plain = await traceBare(bareRenderer, tracer);
      tracer.dispose();
      // the hand-over's own share: its timing includes one realtime frame
      return { triangles, firstEntry, handOver: handOver - frame, handOverPage, bvh, frame, traced, plain, plainLit };
    },
    { W, H, SAMPLES, HAND_OVERS },
  );
  const f = (v) => v.toFixed(1);
  const samplePeriod = 1000 / r.traced.perSecond;
  console.log(`render studio: ${r.triangles} triangles in a ${W} x ${H} view`);
  console.log(`  time to the first sample: ${f(r.traced.first / 1000)} s (bare tracer: ${f(r.plain.first / 1000)} s)`);
  console.log(
    `  realtime frame ${f(r.frame)} ms; ${r.traced.perSecond.toFixed(3)} samples/s: one sample = ${f(samplePeriod / r.frame)} frames`,
  );
  console.log(
    `  throughput: studio ${r.traced.perSecond.toFixed(3)} against bare ${r.plain.perSecond.toFixed(3)} samples/s = ${(r.traced.perSecond / r.plain.perSecond).toFixed(2)}x (target >= 0.9x)`,
  );
  console.log(
    `  longest main-thread step while tracing ${f(r.traced.longest)} ms against the bare one-tile ${f(r.plain.longest)} ms = ${(r.traced.longest / r.plain.longest).toFixed(2)}x (target <= 1.2x)`,
  );
  console.log(
    `  lit as the studio, the bare page: ${r.plainLit.perSecond.toFixed(3)} samples/s, studio = ${(r.traced.perSecond / r.plainLit.perSecond).toFixed(2)}x; longest step ${f(r.plainLit.longest)} ms, studio = ${(r.traced.longest / r.plainLit.longest).toFixed(2)}x; mean step ${f(r.plainLit.mean)} ms, studio ${f(r.traced.mean)} ms = ${(r.traced.mean / r.plainLit.mean).toFixed(2)}x`,
  );
  console.log(`  first entry (compiles the studio's programs, makes the sky's reflection maps): ${f(r.firstEntry)} ms`);
  console.log(
    `  hand-over (median of ${HAND_OVERS}) ${f(r.handOver)} ms against a hierarchy build of ${f(r.bvh)} ms = ${(r.handOver / r.bvh).toFixed(2)}x (target <= 1.5x)`,
  );
  console.log(
    `    the page's own work ${f(r.handOverPage)} ms = ${(r.handOverPage / r.bvh).toFixed(2)}x; the rest waits for the graphics side`,
  );
  if (session.errors.length) console.log(`  page errors: ${session.errors.join('; ')}`);
} finally {
  await session.close();
}
