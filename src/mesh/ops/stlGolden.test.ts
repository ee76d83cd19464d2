// The binary STL the workbench writes, as a golden file that the service's STL reader reads back
// (native test StlGolden): a 20 × 30 × 40 box primitive moved to (1, 2, 3), 16 triangles.
// PLOVEX_UPDATE_GOLDEN=1 writes the file anew.
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { expect, it } from 'vitest';
import { primitive } from '../create';
import { toStl } from '.';

const GOLDEN = fileURLToPath(new URL('../../../native/tests/data/mesh/box_20x30x40.stl', import.meta.url));

it('writes the binary STL of a box byte for byte as the golden file', () => {
  const box = primitive({
    kind: 'box',
    size: [20, 30, 40],
    pos: [1, 2, 3],
    rot: [0, 0, 0],
    segments: 4,
    color: '#c8ccd4',
  });
  const bytes = toStl(box);
  expect(bytes.length).toBe(84 + 16 * 50);
  if (process.env.PLOVEX_UPDATE_GOLDEN) writeFileSync(GOLDEN, bytes);
  expect(Buffer.from(bytes).equals(readFileSync(GOLDEN))).toBe(true);
});
