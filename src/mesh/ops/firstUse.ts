/**
 * A welding renumbered in order of first use, for when a collapsed triangle added points: those it
 * alone used are left out, and the parts are joined again over the new numbers.
 */
import { cornerTally, partForest } from './partForest';

/**
 * Renumbers `indices` in place over `count` points; `firstCorner(p)` is the first vertex of old
 * point p, which becomes the new point's source.
 */
export function inFirstUse(indices: Uint32Array, count: number, firstCorner: (p: number) => number, parts: boolean) {
  const number = new Int32Array(count).fill(-1);
  let used = 0;
  for (let i = 0; i < indices.length; i++) {
    const p = indices[i];
    if (number[p] < 0) number[p] = used++;
    indices[i] = number[p];
  }
  const source = new Int32Array(used);
  for (let p = 0; p < count; p++) if (number[p] >= 0) source[number[p]] = firstCorner(p);
  const part = parts ? partForest(used, indices) : null;
  return { indices, vertices: used, source, stride: 1, part, tally: part ? cornerTally(used, indices) : null };
}
