// Benchmark of the form view's preview edit: one vertex of the cage moved, then the preview
// brought up to date as a drag step does it (SurfacePreview: the patches, samples and seam normals
// around the moved vertex), for the two large cages of about 1,000 faces the view must follow
// within a 16 ms frame: a torus of 40 x 25 quads (no refinement, 1,000 patches at resolution 5) and
// a quadball of 13 quads per side (refined twice for its corners: 16,224 patches at resolution 2).
// Its twin makes the whole preview again (every pole, tessellate with smoothSeams); the parts of
// the whole recompute are timed apart as well.
// Run: npx vitest bench --run bench/form-preview.bench.ts
import { bench, describe } from 'vitest';
import type { V3 } from '../src/model/types';
import { primitive } from '../src/form/cage';
import { CageSurface, cagePatches, smoothSeams, SurfacePreview, tessellate, type CageData } from '../src/form/acc';

interface Case {
  name: string;
  cage: CageData;
  res: number;
}

const cases: Case[] = [
  {
    name: 'torus 40 x 25 (1,000 patches, resolution 5)',
    cage: primitive({ kind: 'torus', size: [60, 15, 0], faces: [40, 25, 1], caps: true }),
    res: 5,
  },
  {
    name: 'quadball 13 per side (16,224 patches, resolution 2)',
    cage: primitive({ kind: 'quadball', size: [40, 40, 0], faces: [13, 13, 13], caps: true }),
    res: 2,
  },
];

for (const c of cases) {
  const patchCount = cagePatches(c.cage).count;
  describe(`form preview edit: ${c.name}, ${c.cage.faces.length} faces, ${patchCount} patches (goal: 16 ms)`, () => {
    let step = 0;
    const dragged = (): CageData => {
      step++;
      const verts = c.cage.verts.slice();
      const p = verts[0];
      verts[0] = [p[0], p[1], p[2] + 0.01 * (step % 10)] as V3;
      return { verts, faces: c.cage.faces, creases: c.cage.creases };
    };
    const preview = new SurfacePreview(() => c.res);
    preview.update(c.cage);
    bench('drag step: SurfacePreview.update (goal: 16 ms)', () => {
      preview.update(dragged());
    });
    // the whole recompute keeps the topology's plan, as the view did before drags were followed
    const whole = new CageSurface();
    whole.update(c.cage);
    bench('twin, the whole preview again: poles, tessellate (with smoothSeams)', () => {
      whole.update(dragged(), false);
      tessellate(whole.patches(), c.res, true);
    });
    bench('poles alone, whole', () => {
      whole.update(dragged(), false);
    });
    const patches = cagePatches(c.cage);
    bench('tessellate without smoothSeams', () => {
      tessellate(patches, c.res, false);
    });
    const mesh = tessellate(patches, c.res, false);
    bench('smoothSeams alone', () => {
      smoothSeams(mesh.positions, mesh.normals.slice());
    });
  });
}
