// Writes the display meshes the snap-point tests read (src/assembly/testdata/meshes.json): the
// service rebuilds a 40 × 20 × 5 plate with a Ø10 hole in its middle and a Ø20 × 20 piston, and
// the page's rebuild client decodes them as the workbench does. Run with `node e2e/assembly_meshes.mjs`
// after `make build` when the service's tessellation changes.
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { launchBrowser, startServer } from './harness.mjs';
import { plateExtrusion, plateSketch } from './plate_kit.mjs';

const XY = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };

/** Sketch1: one circle of radius r about the origin on XY. */
function circleSketch(r) {
  const circle = { k: 'circle', c: [0, 0], r };
  return {
    id: 's1',
    name: 'Sketch1',
    type: 'sketch',
    plane: XY,
    sketch: { points: [{ id: 'c', x: 0, y: 0 }], entities: [{ id: 'c1', kind: 'circle', c: 'c', r }], constraints: [] },
    geom: [{ id: 'c1', ...circle }],
    regions: [{ loops: [[circle]], area: Math.PI * r * r }],
  };
}

const PARTS = {
  plate: [plateSketch({ hole: 5 }), plateExtrusion('e1', 'Extrusion1', 5)],
  piston: [circleSketch(10), plateExtrusion('e1', 'Extrusion1', 20)],
};

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
  const out = {};
  for (const [name, features] of Object.entries(PARTS)) {
    out[name] = await page.evaluate(async (list) => {
      const r = await window.__plovex.rebuild(list);
      const bad = r.features.find((f) => !f.ok);
      if (bad) throw new Error(bad.error);
      const m = r.meshes[0];
      return {
        positions: [...m.positions],
        normals: [...m.normals],
        indices: [...m.indices],
        triFace: [...m.triFace],
        faces: m.faces,
        edges: m.edges.map((e) => [...e]),
      };
    }, features);
  }
  writeFileSync(resolve(import.meta.dirname, '../src/assembly/testdata/meshes.json'), `${JSON.stringify(out)}\n`);
} finally {
  await browser.close();
  server.stop();
}
