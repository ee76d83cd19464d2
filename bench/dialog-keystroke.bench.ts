// Benchmark of one keystroke in a command dialog up to the preview request: the draft changed
// through the store, the effective list made from it and the kernel document written, at 30 and
// 300 features, against the floor of writing the same list as JSON. The edited fillet stands at
// the end of the part, so the whole list goes to the kernel.
// Run: npx vitest bench --run bench/
import { bench, describe } from 'vitest';
import { kernelDoc } from '../src/kernel/api';
import { effectiveFeatures, useStore } from '../src/model/store';
import { benchPart } from './benchPart';

for (const count of [30, 300]) {
  const features = benchPart(count);
  describe(`dialog keystroke: ${count} features`, () => {
    let radius = 1;
    bench(
      'updateDraft, effectiveFeatures, kernelDoc',
      () => {
        radius = radius === 1 ? 2 : 1;
        useStore.getState().updateDraft({ radius });
        kernelDoc(effectiveFeatures(useStore.getState()));
      },
      {
        time: 2000,
        setup: () => {
          useStore.setState({ features, marker: null, command: null });
          const fillet = features.findLast((f) => f.type === 'fillet')!;
          useStore.getState().editFeature(fillet.id);
        },
      },
    );
    bench(
      'JSON.stringify of the list (floor)',
      () => {
        JSON.stringify(features);
      },
      { time: 2000 },
    );
  });
}
