// What the browser tests on the 40 × 20 plate share: its sketch (with an optional round hole) and
// extrusions, and a page at 1500 × 940 of the program serving it, the plate loaded the way a file
// arrives (without an undo history) and rebuilt by the real service.
import { mkdirSync } from 'node:fs';
import { launchBrowser, startServer } from './harness.mjs';

export const SHOTS = '/tmp/shots';

export const plane = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const corners = [
  [0, 0],
  [40, 0],
  [40, 20],
  [0, 20],
];
const edges = corners.map((a, i) => ({ k: 'line', a, b: corners[(i + 1) % 4] }));

/** Sketch1: the plate's outline on the XY plane; with `hole` a circle of that radius in its middle. */
export function plateSketch({ hole } = {}) {
  const circle = hole ? [{ k: 'circle', c: [20, 10], r: hole }] : [];
  return {
    id: 's1',
    name: 'Sketch1',
    type: 'sketch',
    plane,
    sketch: {
      points: [
        { id: 'o', x: 0, y: 0, fixed: true },
        ...corners.map(([x, y], i) => ({ id: `p${i}`, x, y })),
        ...(hole ? [{ id: 'h', x: 20, y: 10 }] : []),
      ],
      entities: [
        ...corners.map((_, i) => ({ id: `l${i}`, kind: 'line', p1: `p${i}`, p2: `p${(i + 1) % 4}` })),
        ...(hole ? [{ id: 'c1', kind: 'circle', c: 'h', r: hole }] : []),
      ],
      constraints: [],
    },
    geom: [...edges.map((e, i) => ({ id: `l${i}`, ...e })), ...circle.map((c) => ({ id: 'c1', ...c }))],
    regions: [{ loops: hole ? [edges, circle] : [edges], area: 800 - (hole ? Math.PI * hole * hole : 0) }],
  };
}

/** An extrusion of Sketch1's profile. */
export function plateExtrusion(id, name, distance, { reverse = false, operation = 'new' } = {}) {
  return {
    id,
    name,
    type: 'extrude',
    sketch: 's1',
    regions: [0],
    distance,
    distance2: distance,
    direction: 'one',
    through: false,
    reverse,
    operation,
  };
}

/**
 * Starts the program (with `env`, e.g. preset dialog answers) and Chromium, opens the workbench
 * and loads `features` as the document "Plate"; resolves once the service rebuilt all of them into
 * `bodies` bodies. Page errors collect in `failures`.
 */
export async function openPlate(features, { env = {}, bodies = 1 } = {}) {
  mkdirSync(SHOTS, { recursive: true });
  const server = await startServer(env);
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1500, height: 940 } });
  const page = await context.newPage();
  const failures = [];
  page.on('pageerror', (e) => failures.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.__plovex?.hasKernel() === true);
  await page.locator('.browser').waitFor();
  await page.evaluate(
    (list) =>
      window.__plovex.store
        .getState()
        .loadDocument({ format: 'plovex', version: 1, name: 'Plate', features: list }, null),
    features,
  );
  await page.waitForFunction(
    ([n, b]) => {
      const r = window.__plovex.store.getState().result;
      return r !== null && r.features.length === n && r.bodies.length === b;
    },
    [features.length, bodies],
  );
  const close = async () => {
    await browser.close();
    server.stop();
  };
  return { server, browser, page, failures, close };
}
