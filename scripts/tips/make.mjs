// Makes the tooltip pictures of the sketch tools: each example sketch is drawn by the 3D view's own
// scene in Chromium, seen from the front on the view's dark background, and written by the browser's
// JPEG encoder at 300 × 200 to public/tips/<key>-a.jpg (before) and <key>-b.jpg (after).
import { mkdir, writeFile } from 'node:fs/promises';
/* global document, window, createImageBitmap, fetch, Buffer, console */
import { resolve } from 'node:path';
import { openModulePage } from '../../e2e/modulePage.mjs';
import { EXAMPLES } from './examples.mjs';

const out = resolve(import.meta.dirname, '../../public/tips');
const W = 300;
const H = 200;

const session = await openModulePage({ width: W, height: H });
const { page } = session;
try {
  await page.evaluate(
    async ({ w, h }) => {
      const { Scene } = await import('/src/viewport/Scene.ts');
      const { loadFont } = await import('/src/sketch/text.ts');
      await loadFont();
      const host = document.createElement('div');
      host.style.cssText = `position:relative;width:${w}px;height:${h}px`;
      document.body.appendChild(host);
      const scene = new Scene(host);
      // the pictures show the part alone, without the view's corner overlays
      scene.viewCube.render = () => {};
      scene.triad.render = () => {};
      scene.setViewSettings({ style: 'shaded', perspective: false, grid: false });
      scene.resize();
      window.scene = scene;
    },
    { w: W, h: H },
  );

  /** One picture of sketch curves as a JPEG, the scene's frame over the view's dark background. */
  const sketchPicture = (geom) =>
    page.evaluate(
      async ({ geom, w, h }) => {
        const s = window.scene;
        s.setSketches([
          {
            id: 'example',
            plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
            geom,
            regions: [],
            showRegions: false,
            selectedRegions: [],
          },
        ]);
        s.setView('front', false);
        s.fitStart();
        s.zoomBy(1.7);
        const frame = await createImageBitmap(await (await fetch(s.capture())).blob());
        const c = document.createElement('canvas');
        c.width = w;
        c.height = h;
        const g = c.getContext('2d');
        const bg = g.createRadialGradient(w / 2, h * 0.35, 0, w / 2, h * 0.35, Math.hypot(w, h) / 2);
        bg.addColorStop(0, '#1c1c21');
        bg.addColorStop(0.6, '#121215');
        bg.addColorStop(1, '#0d0d0f');
        g.fillStyle = bg;
        g.fillRect(0, 0, w, h);
        g.drawImage(frame, 0, 0, w, h);
        const blob = await new Promise((done) => c.toBlob(done, 'image/jpeg', 0.9));
        return Array.from(new Uint8Array(await blob.arrayBuffer()));
      },
      { geom, w: W, h: H },
    );

  await mkdir(out, { recursive: true });
  let count = 0;
  for (const [key, { a, b }] of Object.entries(EXAMPLES)) {
    for (const [suffix, geom] of [
      ['a', a],
      ['b', b],
    ]) {
      if (!geom) continue;
      await writeFile(resolve(out, `${key}-${suffix}.jpg`), Buffer.from(await sketchPicture(geom)));
      count++;
    }
  }
  if (session.errors.length) throw new Error(session.errors.join('\n'));
  console.log(`${count} pictures in ${out}`);
} finally {
  await session.close();
}
