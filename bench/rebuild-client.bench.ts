// Benchmark of what the rebuild client computes on every edit of a 300-feature part: the request
// key and the kernel document, against JSON.stringify of the same feature list in the same run
// (the floor: neither can write the list faster than the engine's own writer). The part mixes
// sketches with their editable data, extrusions, fillets and hidden work axes.
// Run: npx vitest bench --run bench/rebuild-client.bench.ts
import { bench, describe } from 'vitest';
import { kernelDoc } from '../src/kernel/api';
import { baseRequestKey, requestKey } from '../src/kernel/rebuilderKey';
import { emptySketch, type Feature, type SketchFeature } from '../src/model/types';

function sketch(i: number): SketchFeature {
  const s = emptySketch();
  const geom: SketchFeature['geom'] = [];
  for (let k = 0; k < 12; k++) {
    s.points.push({ id: `p${i}_${k}`, x: Math.cos(k) * 20 + i, y: Math.sin(k) * 20 });
    if (k) {
      s.entities.push({ id: `l${i}_${k}`, kind: 'line', p1: `p${i}_${k - 1}`, p2: `p${i}_${k}` });
      s.constraints.push({ id: `c${i}_${k}`, kind: 'distance', refs: [`l${i}_${k}`], value: 10.5 + k, name: `d${k}` });
      geom.push({ id: `l${i}_${k}`, k: 'line', a: [k * 1.1, k * 0.7], b: [k * 1.3, k * 0.9], construction: false });
    }
  }
  const loop = geom.map((g) => ({ k: 'line' as const, a: g.a, b: g.b }));
  return {
    id: `s${i}`,
    name: `Sketch${i}`,
    type: 'sketch',
    hidden: i % 2 === 0,
    plane: { origin: [0, 0, i * 0.1], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: s,
    geom,
    regions: [{ loops: [loop], area: 123.4, poly: geom.map((g) => g.a!), holes: [], island: false }],
  };
}

const features: Feature[] = [];
for (let i = 0; features.length < 300; i++) {
  features.push(sketch(i));
  features.push({
    id: `e${i}`,
    name: `Extrusion${i}`,
    type: 'extrude',
    sketch: `s${i}`,
    regions: [0],
    distance: 10 + i / 7,
    distance2: 0,
    direction: 'one',
    through: false,
    reverse: false,
    operation: 'join',
  });
  features.push({
    id: `f${i}`,
    name: `Fillet${i}`,
    type: 'fillet',
    radius: 1.5,
    edges: [
      { body: 0, p: [i / 3, 1 / 7, 2], d: [0, 0, 1] },
      { body: 0, p: [i, 5.5, 2.25] },
    ],
  });
  features.push({
    id: `a${i}`,
    name: `WorkAxis${i}`,
    type: 'workAxis',
    hidden: true,
    origin: [i, 0, 0],
    dir: [0, 0, 1],
  });
}

describe(`the rebuild client's writers: ${features.length} features`, () => {
  bench('JSON.stringify of the list (floor)', () => {
    JSON.stringify(features);
  });
  bench('requestKey', () => {
    requestKey(features);
  });
  bench('baseRequestKey', () => {
    baseRequestKey(features);
  });
  bench('kernelDoc', () => {
    kernelDoc(features);
  });
});
