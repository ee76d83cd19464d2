// Benchmark of what the rebuild client computes on every edit of a 300-feature part: the request
// key and the kernel document, against JSON.stringify of the same feature list in the same run
// (the floor: neither can write the list faster than the engine's own writer). The part mixes
// sketches with their editable data, extrusions, fillets and hidden work axes.
// Run: npx vitest bench --run bench/rebuild-client.bench.ts
import { bench, describe } from 'vitest';
import { kernelDoc } from '../src/kernel/api';
import { baseRequestKey, requestKey } from '../src/kernel/rebuilderKey';
import type { Feature } from '../src/model/types';
import { benchPart } from './benchPart';

const features: Feature[] = benchPart(300, { workAxes: true, hiddenSketches: true });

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
