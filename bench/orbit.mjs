// Benchmark of orbiting in the 3D view, in Chromium with WebGL: the frame time of the scene while the
// camera turns, against a bare three.js scene drawing the same triangles and edge lines with the same
// camera, in the same page and renderer: once with a plain lit material, once with the body's own
// material under the scene's environment map (which dominates the cost under a software rasteriser).
// The parts are plates with 100 and 300 round holes, extruded in the page. Prints the figures;
// target: the scene's frame <= 1.2x the bare one. Under the software rasteriser only ratios mean
// something.
/* global window, document */ // the page's, in the functions evaluated there
import { openModulePage } from '../e2e/modulePage.mjs';

const FRAMES = 20;

const session = await openModulePage({ width: 1200, height: 800 });
const { page } = session;
try {
  await page.evaluate(async () => {
    const { Scene } = await import('/src/viewport/Scene.ts');
    const host = document.createElement('div');
    host.style.cssText = 'position:absolute;left:0;top:0;width:1200px;height:800px';
    document.body.appendChild(host);
    window.scene = new Scene(host);
  });
  for (const holes of [100, 300]) {
    const r = await page.evaluate(
      async ({ holes, frames }) => {
        const THREE = await import('/e2e/pageThree.mjs');
        const scene = window.scene;
        // a plate of `holes` holes on a square pitch of 12 mm, 10 mm thick, each hole 64 segments round
        const side = Math.ceil(Math.sqrt(holes));
        const w = side * 12;
        const shape = new THREE.Shape([
          new THREE.Vector2(0, 0),
          new THREE.Vector2(w, 0),
          new THREE.Vector2(w, w),
          new THREE.Vector2(0, w),
        ]);
        const edges = [];
        const ring = (cx, cy, z) => {
          const pts = [];
          for (let i = 0; i <= 64; i++) {
            const a = (i / 64) * Math.PI * 2;
            pts.push(cx + 4 * Math.cos(a), cy + 4 * Math.sin(a), z);
          }
          return new Float32Array(pts);
        };
        for (let k = 0; k < holes; k++) {
          const cx = 6 + 12 * (k % side);
          const cy = 6 + 12 * Math.floor(k / side);
          shape.holes.push(new THREE.Path().absarc(cx, cy, 4, 0, Math.PI * 2, true));
          edges.push(ring(cx, cy, 0), ring(cx, cy, 10));
        }
        const solid = new THREE.ExtrudeGeometry(shape, { depth: 10, bevelEnabled: false, curveSegments: 64 });
        const positions = solid.getAttribute('position').array;
        const normals = solid.getAttribute('normal').array;
        const indices = new Uint32Array(positions.length / 3).map((_, i) => i);
        const reply = {
          positions,
          normals,
          indices,
          triFace: new Uint32Array(indices.length / 3),
          faces: [],
          edges,
        };
        scene.setViewSettings({ style: 'shadedEdges', perspective: false, grid: true });
        scene.setBodies([reply]);
        scene.setView('iso', false);
        scene.fitAll();

        // the bare scene: the same arrays, one lit material, the edges as one line object
        const bare = new THREE.Scene();
        const g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(positions, 3));
        g.setAttribute('normal', new THREE.BufferAttribute(normals, 3));
        g.setIndex(new THREE.BufferAttribute(indices, 1));
        const seg = [];
        for (const e of edges) for (let i = 0; i + 5 < e.length; i += 3) seg.push(...e.subarray(i, i + 6));
        const lg = new THREE.BufferGeometry();
        lg.setAttribute('position', new THREE.Float32BufferAttribute(seg, 3));
        const light = new THREE.DirectionalLight(0xffffff, 1.4);
        bare.add(
          new THREE.Mesh(g, new THREE.MeshStandardMaterial({ color: 0x9aa3b5, roughness: 0.55, metalness: 0.15 })),
          new THREE.LineSegments(lg, new THREE.LineBasicMaterial({ color: 0x16161a })),
          new THREE.HemisphereLight(0xffffff, 0x30303a, 1.1),
          light,
        );
        const renderer = scene.renderer;
        const gl = renderer.getContext();
        const pixel = new Uint8Array(4);
        // reading a pixel back waits until the frame is drawn
        const timed = (draw) => {
          const t = performance.now();
          draw();
          gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
          return performance.now() - t;
        };
        const drawBare = () => {
          renderer.clear();
          light.position.copy(scene.camera.position);
          renderer.render(bare, scene.camera);
        };
        const plainMaterial = bare.children[0].material;
        const bodyMaterial = scene.pickBodies()[0].mesh.material;
        const plain = () => {
          bare.children[0].material = plainMaterial;
          bare.environment = null;
          drawBare();
        };
        // the body's own material under the scene's environment map
        const sameLook = () => {
          bare.children[0].material = bodyMaterial;
          bare.environment = scene.scene.environment;
          drawBare();
        };
        // warm all three up once (shader compiles, uploads), then take turns frame by frame so that
        // the machine's load falls on all alike
        for (const draw of [() => scene.draw(), plain, sameLook]) timed(draw);
        const samples = { scene: [], bare: [], same: [] };
        for (let i = 0; i < frames; i++) {
          scene.orbitBy(6, 0);
          samples.scene.push(timed(() => scene.draw()));
          samples.bare.push(timed(plain));
          samples.same.push(timed(sameLook));
        }
        const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
        const [sceneMs, bareMs, sameLookMs] = [samples.scene, samples.bare, samples.same].map(median);
        plainMaterial.dispose();
        g.dispose();
        lg.dispose();
        return { triangles: indices.length / 3, segments: seg.length / 6, sceneMs, bareMs, sameLookMs };
      },
      { holes, frames: FRAMES },
    );
    console.log(
      `orbit, plate with ${holes} holes (${r.triangles} triangles, ${r.segments} edge segments), median of ${FRAMES} frames: ` +
        `scene ${r.sceneMs.toFixed(1)} ms a frame; bare three.js ${r.bareMs.toFixed(1)} ms ` +
        `(${(r.sceneMs / r.bareMs).toFixed(2)}x), the same in the body's material and environment ` +
        `${r.sameLookMs.toFixed(1)} ms (${(r.sceneMs / r.sameLookMs).toFixed(2)}x); target <= 1.2x`,
    );
  }
} finally {
  await session.close();
}
