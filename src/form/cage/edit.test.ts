import { describe, expect, it } from 'vitest';
import type { V3 } from '../../model/types';
import {
  allEdges,
  bridge,
  creaseSet,
  deleteSel,
  edgeLoop,
  edgeMap,
  edgeRing,
  ek,
  emptySelection,
  extrudeEdges,
  extrudeFaces,
  faceLoop,
  faceNormal,
  fillHole,
  flatten,
  insertEdgeLoop,
  isClosed,
  primitive,
  PRIM_DEFAULTS,
  setCrease,
  subdivideFaces,
  weld,
  type Cage,
} from './index';

const plane = (nx: number, ny: number) => primitive({ ...PRIM_DEFAULTS.plane, faces: [nx, ny, 1] });
const cylinder = () => primitive({ ...PRIM_DEFAULTS.cylinder, caps: false });
const cube = () => primitive({ ...PRIM_DEFAULTS.box, faces: [1, 1, 1] });
/** The plane's vertex at column i, row j. */
const pv = (nx: number, i: number, j: number) => j * (nx + 1) + i;

/** Every edge on at most two faces, and every inner edge walked once each way (consistent winding). */
function wellWound(c: Cage): boolean {
  const directed = new Set<string>();
  for (const f of c.faces)
    for (let i = 0; i < f.length; i++) {
      const d = `${f[i]}>${f[(i + 1) % f.length]}`;
      if (directed.has(d)) return false;
      directed.add(d);
    }
  return [...edgeMap(c).values()].every((on) => on.length <= 2);
}

describe('edgeLoop', () => {
  it.each([
    ['an inner edge of a 4 × 4 grid runs straight to both borders', plane(4, 4), ek(pv(4, 2, 1), pv(4, 2, 2)), 4],
    ['an open edge gives the whole rim', plane(4, 4), ek(pv(4, 0, 0), pv(4, 1, 0)), 16],
    ['a ring of the cylinder closes on itself', cylinder(), ek(8, 9), 8],
  ])('%s', (_, cage, key, n) => {
    const loop = edgeLoop(cage, key);
    expect(loop.length).toBe(n);
    expect(new Set(loop).size).toBe(n);
    expect(loop[0]).toBe(key);
  });

  it('stops at an irregular vertex (the corners of a box)', () => {
    const box = primitive(PRIM_DEFAULTS.box);
    const map = edgeMap(box);
    // an edge from a face centre to the middle of a cube edge ends at valence-3 corners and beyond
    const key = [...map.keys()].find((k) => {
      const [a, b] = k.split(',').map(Number);
      return [a, b].some((v) => box.verts[v].filter((x) => x === 0).length === 2);
    })!;
    const loop = edgeLoop(box, key);
    expect(loop.length).toBe(8);
  });
});

describe('edgeRing and faceLoop', () => {
  it('crosses every quad of the cylinder side and closes', () => {
    const ring = edgeRing(cylinder(), ek(0, 8));
    expect(ring.closed).toBe(true);
    expect(ring.pairs.length).toBe(8);
    expect(ring.faces.length).toBe(8);
    // every x on one side: the bottom ring
    expect(ring.pairs.every(([x]) => x < 8)).toBe(true);
  });

  it('runs across a grid to both borders, open', () => {
    const ring = edgeRing(plane(4, 2), ek(pv(4, 2, 0), pv(4, 2, 1)));
    expect(ring.closed).toBe(false);
    expect(ring.pairs.length).toBe(5);
    expect(ring.faces.length).toBe(4);
  });

  it('faceLoop: a quad runs across its edge, a triangle stays alone', () => {
    expect(faceLoop(cylinder(), 0).length).toBe(2);
    expect(faceLoop(cylinder(), 0, ek(0, 8)).length).toBe(8);
    const tri: Cage = {
      verts: [
        [0, 0, 0],
        [1, 0, 0],
        [0, 1, 0],
      ] as V3[],
      faces: [[0, 1, 2]],
      creases: [],
    };
    expect(faceLoop(tri, 0)).toEqual([0]);
  });
});

describe('insertEdgeLoop', () => {
  it('cuts every quad of a closed ring and closes the new loop', () => {
    const c = cylinder();
    const { cage, sel } = insertEdgeLoop(c, ek(0, 8));
    expect(cage.faces.length).toBe(c.faces.length + 8);
    expect(cage.verts.length).toBe(c.verts.length + 8);
    expect(sel.edges.length).toBe(8);
    expect(edgeLoop(cage, sel.edges[0]).length).toBe(8);
    expect(wellWound(cage)).toBe(true);
    const z = cage.verts.slice(c.verts.length).map((p) => p[2]);
    expect(new Set(z).size).toBe(1);
  });

  it('puts the new points into the edges of faces beside the ring and splits creases on the ring', () => {
    const c = { ...plane(2, 1), creases: [[0, 3]] as [number, number][] };
    // a triangle on the far edge of the first quad: the ring stops there and the triangle gains the point
    const withTri: Cage = { ...c, verts: [...c.verts, [-15, 40, 0]], faces: [...c.faces, [3, 4, 6]] };
    const { cage } = insertEdgeLoop(withTri, ek(0, 1));
    expect(cage.faces.map((f) => f.length)).toEqual([4, 4, 4, 4]);
    expect(wellWound(cage)).toBe(true);
    expect(creaseSet(cage).size).toBe(1);
    const { cage: split } = insertEdgeLoop(c, ek(0, 3));
    expect(split.creases.length).toBe(2);
    expect(split.faces.some((f) => f.length === 5)).toBe(false);
  });
});

describe('subdivideFaces', () => {
  it('splits a face of a cube in four and gives its neighbours the midpoints', () => {
    const { cage, sel } = subdivideFaces(cube(), [0]);
    expect(sel.faces.length).toBe(4);
    expect(cage.faces.length).toBe(9);
    expect(cage.verts.length).toBe(8 + 4 + 1);
    expect(cage.faces.filter((f) => f.length === 5).length).toBe(4);
    expect(isClosed(cage)).toBe(true);
    expect(wellWound(cage)).toBe(true);
  });
});

describe('fillHole and bridge', () => {
  it('closes the hole a deleted face left, wound as the rest', () => {
    const open = deleteSel(cube(), { ...emptySelection(), faces: [5] });
    const rim = allEdges(open).find((k) => edgeMap(open).get(k)!.length === 1)!;
    const filled = fillHole(open, { ...emptySelection(), edges: [rim] })!;
    expect(filled.sel.faces).toEqual([5]);
    expect(isClosed(filled.cage)).toBe(true);
    expect(wellWound(filled.cage)).toBe(true);
    expect(fillHole(cube(), { ...emptySelection(), verts: [0] })).toBeNull();
  });

  it('bridges two runs of three open edges with three quads; runs of 3 and 4 give nothing', () => {
    const a = plane(3, 1);
    const b = plane(4, 1);
    const both: Cage = {
      verts: [...a.verts, ...a.verts.map((p): V3 => [p[0], p[1] + 100, p[2]])],
      faces: [...a.faces, ...a.faces.map((f) => f.map((v) => v + a.verts.length))],
      creases: [],
    };
    const n = a.verts.length;
    const run = (off: number, j: number) => [0, 1, 2].map((i) => ek(off + pv(3, i, j), off + pv(3, i + 1, j)));
    const out = bridge(both, [...run(0, 1), ...run(n, 0)])!;
    expect(out.faces.length).toBe(both.faces.length + 3);
    expect(wellWound(out)).toBe(true);
    const uneven: Cage = {
      verts: [...a.verts, ...b.verts.map((p): V3 => [p[0], p[1] + 100, p[2]])],
      faces: [...a.faces, ...b.faces.map((f) => f.map((v) => v + n))],
      creases: [],
    };
    const run4 = [0, 1, 2, 3].map((i) => ek(n + pv(4, i, 0), n + pv(4, i + 1, 0)));
    expect(bridge(uneven, [...run(0, 1), ...run4])).toBeNull();
  });
});

describe('extrude', () => {
  it('lifts a face of a cube as a region with four side walls', () => {
    const c = cube();
    const out = extrudeFaces(c, [5]);
    expect(out.cage.verts.length).toBe(12);
    expect(out.cage.faces.length).toBe(10);
    expect(out.moving.sort((a, b) => a - b)).toEqual([8, 9, 10, 11]);
    expect(isClosed(out.cage)).toBe(true);
    expect(wellWound(out.cage)).toBe(true);
  });

  it('keeps the inner vertices of a region shared and moves the creases inside it', () => {
    const c = { ...plane(2, 1), creases: [[1, 4]] as [number, number][] };
    const out = extrudeFaces(c, [0, 1]);
    expect(out.copy.has(1)).toBe(true);
    expect(out.cage.faces.length).toBe(2 + 6);
    expect(out.cage.creases).toEqual([[out.copy.get(1), out.copy.get(4)]]);
  });

  it('pulls open edges into new faces and ignores inner ones', () => {
    const c = plane(2, 1);
    expect(extrudeEdges(c, [ek(1, 4)])).toBeNull();
    const out = extrudeEdges(c, [ek(0, 1), ek(1, 2)])!;
    expect(out.cage.faces.length).toBe(4);
    expect(out.moving.length).toBe(3);
    expect(out.sel.edges.length).toBe(2);
    expect(wellWound(out.cage)).toBe(true);
  });
});

describe('weld, crease, flatten', () => {
  it('welding the ends of an edge removes it and the faces that fell flat', () => {
    const c = plane(2, 1);
    const out = weld(c, [1, 4])!;
    expect(out.verts.length).toBe(5);
    expect(out.faces.map((f) => f.length)).toEqual([3, 3]);
    expect(out.verts[1]).toEqual([0, 0, 0]);
    expect(weld(c, [1])).toBeNull();
  });

  it('creases and uncreases edges by key', () => {
    const c = cube();
    const keys = allEdges(c).slice(0, 3);
    const on = setCrease(c, keys, true);
    expect(creaseSet(on)).toEqual(new Set(keys));
    expect(setCrease(on, [keys[0]], false).creases.length).toBe(2);
  });

  it('presses a bent quad flat through its centroid', () => {
    const c: Cage = {
      verts: [
        [0, 0, 0],
        [10, 0, 1],
        [10, 10, 0],
        [0, 10, 1],
      ],
      faces: [[0, 1, 2, 3]],
      creases: [],
    };
    const out = flatten(c, [0, 1, 2, 3], null);
    const n = faceNormal(out, 0);
    const d = out.verts.map((p) => p[0] * n[0] + p[1] * n[1] + p[2] * n[2]);
    for (const x of d) expect(x).toBeCloseTo(d[0], 9);
    expect(d[0]).toBeCloseTo(0.5 * n[2], 9);
    expect(flatten(c, [0, 1], null)).toBe(c);
  });
});
