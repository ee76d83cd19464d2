// What the browser tests on the 40 × 20 plate share: its sketch (with an optional round hole) and
// extrusions, and the workbench page with the plate loaded the way a file arrives (without an undo
// history) and rebuilt by the real service.
import { mkdirSync } from 'node:fs';
import { rectangleSketch } from './fixtures.mjs';
import { openWorkbench } from './harness.mjs';

export const SHOTS = '/tmp/shots';

/** Sketch1: the plate's outline on XY; with `hole` a circle of that radius in its middle. */
export function plateSketch({ hole } = {}) {
  const outline = rectangleSketch({ fixedOrigin: true });
  if (!hole) return outline;
  const circle = { k: 'circle', c: [20, 10], r: hole };
  return {
    ...outline,
    sketch: {
      ...outline.sketch,
      points: [...outline.sketch.points, { id: 'h', x: 20, y: 10 }],
      entities: [...outline.sketch.entities, { id: 'c1', kind: 'circle', c: 'h', r: hole }],
    },
    geom: [...outline.geom, { id: 'c1', ...circle }],
    regions: [{ loops: [outline.regions[0].loops[0], [circle]], area: 800 - Math.PI * hole * hole }],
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
 * The workbench page (the program started with `env`, e.g. preset dialog answers, in a window of
 * `viewport`'s size) with `features` loaded as the document "Plate", once the service rebuilt all
 * of them into `bodies` bodies.
 */
export async function openPlate(features, { env = {}, bodies = 1, viewport } = {}) {
  mkdirSync(SHOTS, { recursive: true });
  const workbench = await openWorkbench({ env, viewport });
  const { page } = workbench;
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
  return workbench;
}
