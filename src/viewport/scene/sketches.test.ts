import * as THREE from 'three';
import { describe, expect, it } from 'vitest';
import type { GeomOut, V2 } from '../../model/types';
import { LineMaterials } from './fatLines';
import { buildSketches, curvePickable, hoverRegions, planeMatrix, pushGeom, regionArea } from './sketches';

const segs = (g: GeomOut) => {
  const out: number[] = [];
  pushGeom(g, out);
  return out;
};
const near = (a: number[], b: number[]) => a.forEach((v, i) => expect(v).toBeCloseTo(b[i], 9));

describe('sketch placement and sampling', () => {
  it('places a plane with columns x, normal × x, normal and origin', () => {
    const m = planeMatrix({ origin: [1, 2, 3], xDir: [0, 0, -2], normal: [1, 0, 0] });
    const e = m.elements;
    near(e.slice(0, 3), [0, 0, -1]);
    near(e.slice(4, 7), [0, 1, 0]);
    near(e.slice(8, 11), [1, 0, 0]);
    near(e.slice(12, 15), [1, 2, 3]);
    near(new THREE.Vector3(5, 7, 0).applyMatrix4(m).toArray(), [1, 9, -2]);
  });

  it.each([
    [{ id: 'l', k: 'line', a: [0, 0], b: [3, 4] }, 1],
    [{ id: 'c', k: 'circle', c: [1, 1], r: 2 }, 72],
    [{ id: 'a', k: 'arc', c: [0, 0], a: [1, 0], b: [0, 1], r: 1 }, 36],
    [{ id: 'e', k: 'ellipse', c: [0, 0], r: 4, r2: 2, rot: 0 }, 72],
    [{ id: 'p', k: 'point', a: [0, 0] }, 0],
  ] as [GeomOut, number][])('%o gives %i segments', (g, n) => {
    const out = segs(g);
    expect(out.length).toBe(n * 6);
    for (let i = 2; i < out.length; i += 3) expect(out[i]).toBe(0);
  });

  it('runs an arc counter-clockwise from its start to its end, joined', () => {
    const out = segs({ id: 'a', k: 'arc', c: [0, 0], a: [0, 1], b: [1, 0], r: 1 });
    near(out.slice(0, 2), [0, 1]);
    near(out.slice(-3, -1), [1, 0]);
    // three quarters of a turn through (-1, 0) and (0, -1)
    const mid = out.slice(18 * 6, 18 * 6 + 2);
    near(mid, [-Math.SQRT1_2, -Math.SQRT1_2]);
    for (let s = 1; s < 36; s++) near(out.slice(s * 6, s * 6 + 3), out.slice(s * 6 - 3, s * 6));
  });

  it('closes a circle on its start', () => {
    const out = segs({ id: 'c', k: 'circle', c: [1, 1], r: 2 });
    near(out.slice(0, 2), [3, 1]);
    near(out.slice(-3, -1), [3, 1]);
  });

  it.each([
    ['lines', ['l']],
    ['curves', ['l', 'c', 's']],
    [null, []],
  ] as const)('curve pick %s makes %o pickable', (kind, ids) => {
    const geom = [
      { id: 'l', k: 'line' },
      { id: 'c', k: 'circle' },
      { id: 's', k: 'spline' },
      { id: 'p', k: 'point' },
      { id: 't', k: 'text' },
    ] as GeomOut[];
    expect(geom.filter((g) => curvePickable(g, kind)).map((g) => g.id)).toEqual(ids);
  });
});

describe('drawn sketches', () => {
  const square = (s: number, x = 0): V2[] => [
    [x, 0],
    [x + s, 0],
    [x + s, s],
    [x, s],
  ];
  const sketch = {
    id: 'sk',
    plane: { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] },
    geom: [
      { id: 'l1', k: 'line', a: [0, 0], b: [10, 0] },
      { id: 'c1', k: 'circle', c: [5, 5], r: 2 },
      { id: 'p1', k: 'point', a: [1, 1] },
    ],
    regions: [
      { loops: [], poly: square(10), holes: [square(2, 4)] },
      { loops: [], poly: square(3, 20) },
    ],
    showRegions: true,
    selectedRegions: [1],
    curvePick: 'curves',
    selectedCurves: ['c1'],
  } as const;

  it('hands the picker each region with its area and each pickable curve in world coordinates', () => {
    const drawn = buildSketches([sketch as never], new LineMaterials());
    expect(drawn.regions.map((r) => [r.sketch, r.index, r.area, r.selected])).toEqual([
      ['sk', 0, 96, false],
      ['sk', 1, 9, true],
    ]);
    expect(drawn.curves.map((c) => c.geom)).toEqual(['l1', 'c1']);
    expect(Array.from(drawn.curves[0].segments)).toEqual([0, 0, 5, 10, 0, 5]);
    expect(regionArea({ loops: [], poly: square(10), holes: [square(2)] })).toBe(96);
  });

  it('colours the hovered region: red when a click would remove it, else the hover colour unless only removal is possible', () => {
    const { regions } = buildSketches([sketch as never], new LineMaterials());
    const look = (i: number) => {
      const m = regions[i].mesh.material as THREE.MeshBasicMaterial;
      return [m.color.getHex(), m.opacity];
    };
    const own = [look(0), look(1)];
    hoverRegions(regions, 'sk', 1, false);
    expect(look(1)).toEqual([0xff453a, 0.45]);
    expect(look(0)).toEqual(own[0]);
    hoverRegions(regions, 'sk', 0, false);
    expect(look(0)).toEqual([0xa497ff, 0.32]);
    expect(look(1)).toEqual(own[1]);
    hoverRegions(regions, 'sk', 0, true);
    expect(look(0)).toEqual(own[0]);
  });
});
