import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import { ekPair, primitive, PRIM_DEFAULTS } from '../cage';
import type { SelFilter } from '../store';
import { pickAt, type PickView } from './pick';

// A one-face-per-side box seen straight along Z, 2 px per mm, the origin at (400, 300); `lean`
// shifts a point right on the screen by that many px per mm of z, so that its top and bottom part.
const cage = primitive({ ...PRIM_DEFAULTS.box, faces: [1, 1, 1] });
const zs = cage.verts.map((v) => v[2]);
const [bottom, top] = [Math.min(...zs), Math.max(...zs)];
const xs = cage.verts.map((v) => v[0]);
const ys = cage.verts.map((v) => v[1]);
const [x1, y0, y1] = [Math.max(...xs), Math.min(...ys), Math.max(...ys)];

function view(look: V3, lean = 0): PickView {
  return {
    toClient: (p) => ({ x: 400 + 2 * p[0] + lean * p[2], y: 300 - 2 * p[1] }),
    rayAt: (x, y) =>
      new THREE.Ray(new THREE.Vector3((x - 400) / 2, (300 - y) / 2, -1000 * look[2]), new THREE.Vector3(...look)),
    viewDir: () => look,
    body: () => null,
  };
}

const DOWN: V3 = [0, 0, -1];
const UP: V3 = [0, 0, 1];

/** The z of every cage vertex the pick names. */
function zsOf(pick: ReturnType<typeof pickAt>): number[] {
  if (pick?.kind === 'v') return [cage.verts[pick.v][2]];
  if (pick?.kind === 'e') return ekPair(pick.k).map((v) => cage.verts[v][2]);
  throw new Error(`no vertex or edge picked: ${JSON.stringify(pick)}`);
}

describe('picking the cage where items lie on one line to the eye', () => {
  // the middle of the edge at x = x1 (an edge running along y), and its corner at (x1, y1)
  const edgeMid = { x: 400 + 2 * x1, y: 300 - (y0 + y1) };
  const corner = { x: 400 + 2 * x1, y: 300 - 2 * y1 };
  it.each<[string, V3, SelFilter, { x: number; y: number }, 'top' | 'bottom']>([
    ['an edge seen from the top', DOWN, 'edge', edgeMid, 'top'],
    ['an edge seen from below', UP, 'edge', edgeMid, 'bottom'],
    ['an edge with every filter', DOWN, 'all', edgeMid, 'top'],
    ['a vertex seen from the top', DOWN, 'vertex', corner, 'top'],
    ['a vertex seen from below', UP, 'vertex', corner, 'bottom'],
  ])('%s is the one nearest the eye', (_name, look, filter, at, want) => {
    const z = want === 'top' ? top : bottom;
    expect(new Set(zsOf(pickAt(view(look), { cage, filter }, at.x, at.y)))).toEqual(new Set([z]));
  });

  it('still takes the edge nearest on screen when the two lie apart', () => {
    // leaning parts the top and bottom edges by 4 px: the pointer on the bottom edge's line picks
    // it although the top edge, nearer the eye, lies within the pick distance too
    const lean = 4 / (top - bottom);
    const at = { x: edgeMid.x + lean * bottom, y: edgeMid.y };
    expect(zsOf(pickAt(view(DOWN, lean), { cage, filter: 'edge' }, at.x, at.y))).toEqual([bottom, bottom]);
  });
});
