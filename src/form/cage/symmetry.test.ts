import { describe, expect, it } from 'vitest';
import { ORIGIN_PLANES, type V3 } from '../../model/types';
import {
  faceCenter,
  frameOf,
  moveVerts,
  primitive,
  PRIM_DEFAULTS,
  symmetryGroup,
  symmetryMap,
  symSelection,
  emptySelection,
} from './index';

const box = () => primitive(PRIM_DEFAULTS.box);
const XY = frameOf(ORIGIN_PLANES.XY);
const mirrorX = { mirror: [true, false, false] as [boolean, boolean, boolean] };
const find = (c: { verts: V3[] }, p: V3) => c.verts.findIndex((q) => q.every((x, i) => Math.abs(x - p[i]) < 1e-9));

describe('symmetryGroup', () => {
  it.each([
    [{ mirror: [false, false, false] }, 1],
    [{ mirror: [true, false, false] }, 2],
    [{ mirror: [true, true, true] }, 8],
    [{ mirror: [true, false, false], circular: 3 }, 6],
    [{ mirror: [false, false, false], circular: 1000 }, 64],
  ] as const)('%j has %i elements', (sym, n) => {
    expect(
      symmetryGroup({ mirror: [...sym.mirror], circular: 'circular' in sym ? sym.circular : undefined }).length,
    ).toBe(n);
  });
});

describe('symmetryMap', () => {
  it('is nothing without a frame or without symmetry', () => {
    expect(symmetryMap(box(), null, mirrorX)).toBeNull();
    expect(symmetryMap(box(), XY, { mirror: [false, false, false] })).toBeNull();
  });

  it('with Mirror X adds the mirror face to a picked face', () => {
    const c = box();
    const map = symmetryMap(c, XY, mirrorX)!;
    const f = c.faces.findIndex((_, i) => faceCenter(c, i)[0] > 19);
    const sel = symSelection(c, { ...emptySelection(), faces: [f] }, map);
    expect(sel.faces.length).toBe(2);
    const other = faceCenter(c, sel.faces[1]);
    const own = faceCenter(c, f);
    expect(other[0]).toBeCloseTo(-own[0], 9);
    expect(other[1]).toBeCloseTo(own[1], 9);
  });

  it('keeps a vertex on the mirror plane there and moves an off-plane vertex`s image mirrored', () => {
    const c = box();
    const map = symmetryMap(c, XY, mirrorX)!;
    const onPlane = find(c, [0, 20, 20]);
    const moved = moveVerts(c, new Map([[onPlane, [3, 22, 20] as V3]]), map);
    expect(moved.verts[onPlane]).toEqual([0, 22, 20]);
    const corner = find(c, [20, 20, 20]);
    const image = find(c, [-20, 20, 20]);
    const out = moveVerts(c, new Map([[corner, [25, 21, 20] as V3]]), map);
    expect(out.verts[image]).toEqual([-25, 21, 20]);
  });

  it('turns the move of a cylinder vertex into its circular copies', () => {
    const c = primitive({ ...PRIM_DEFAULTS.cylinder, caps: false });
    const map = symmetryMap(c, XY, { mirror: [false, false, false], circular: 4 })!;
    // vertex 0 at angle 0 of the bottom ring, its copies at 90°, 180°, 270°: ring indices 2, 4, 6
    expect(map.images[0].map((im) => im.v).sort()).toEqual([2, 4, 6]);
    const out = moveVerts(c, new Map([[0, [25, 0, -25] as V3]]), map);
    expect(out.verts[2][0]).toBeCloseTo(0, 9);
    expect(out.verts[2][1]).toBeCloseTo(25, 9);
    expect(out.verts[1]).toEqual(c.verts[1]);
  });
});
