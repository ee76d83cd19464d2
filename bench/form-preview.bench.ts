// Benchmark of one preview edit of the form environment, as a vertex drag redraws it: the cage's
// patches, their tessellation and the smoothing of the normals along patch seams (inside
// `tessellate`). Two cages of about 1,000 faces: a torus of 40 × 25 faces (unrefined, resolution
// 5) and a quadball of 13 faces per side (refined twice into 16,224 patches, resolution 2). One
// frame of the view lasts 16 ms; the patch counts are printed before the timings.
// Run: npx vitest bench --run bench/form-preview.bench.ts
import { bench, describe } from 'vitest';
import { cagePatches, tessellate } from '../src/form/acc';
import { primitive, PRIM_DEFAULTS, type Cage } from '../src/form/cage';
import { previewResolution } from '../src/form/view/surface';

const torus = primitive({ ...PRIM_DEFAULTS.torus, faces: [40, 25, 1] });
const quadball = primitive({ ...PRIM_DEFAULTS.quadball, faces: [13, 13, 13] });

/** One edit: a vertex nudged, then the preview mesh rebuilt from the new cage. */
function edit(cage: Cage, step: number): number {
  const verts = [...cage.verts];
  const p = verts[step % verts.length];
  verts[step % verts.length] = [p[0] + 0.01, p[1], p[2]];
  const patches = cagePatches({ ...cage, verts });
  const mesh = tessellate(patches, previewResolution(patches.levels, patches.poles.length, cage.faces.length));
  return mesh.indices.length;
}

for (const [name, cage] of [
  ['torus 40 × 25', torus],
  ['quadball 13 per side', quadball],
] as const) {
  const p = cagePatches(cage);
  console.log(
    `${name}: ${cage.faces.length} faces, ${p.poles.length} patches, resolution ${previewResolution(p.levels, p.poles.length, cage.faces.length)}`,
  );
}

describe('form preview edit (one frame is 16 ms)', () => {
  let step = 0;
  bench('torus 40 × 25, resolution 5', () => {
    edit(torus, step++);
  });
  bench('quadball 13 per side, 16,224 patches, resolution 2', () => {
    edit(quadball, step++);
  });
});
