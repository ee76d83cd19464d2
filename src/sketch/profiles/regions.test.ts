import { readFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import type { RegionOut, SketchData, SkEntity, V2 } from '../../model/types';
import { arc, canTurn, circle, line, movePoint, moveSketch, sk, type Motion } from '../fixtures';
import { splinePoles, splineSample } from '../../model/curves/spline';
import { installFont } from '../../model/curves/text';
import { computeRegions, regionAt, remapRegions, signedArea, splitAtCrossings, sketchGeom } from './index';

beforeAll(async () => {
  const b = readFileSync(new URL('../../../public/fonts/DejaVuSans.ttf', import.meta.url));
  await installFont(b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength) as ArrayBuffer);
});

type Pts = Record<string, V2>;

/** A closed polygon of lines through the named corners. */
function polygon(prefix: string, corners: V2[]): { pts: Pts; ents: SkEntity[] } {
  const pts: Pts = {};
  corners.forEach((c, i) => (pts[`${prefix}${i}`] = c));
  const ents = corners.map((_, i) => line(`${prefix}l${i}`, `${prefix}${i}`, `${prefix}${(i + 1) % corners.length}`));
  return { pts, ents };
}
const rect = (p: string, x0: number, y0: number, x1: number, y1: number) =>
  polygon(p, [
    [x0, y0],
    [x1, y0],
    [x1, y1],
    [x0, y1],
  ]);
/** A sketch from parts, in the order given (entity order decides region numbers). */
function parts(...ps: { pts: Pts; ents: SkEntity[] }[]): SketchData {
  return sk(
    Object.assign({}, ...ps.map((p) => p.pts)),
    ps.flatMap((p) => p.ents),
  );
}
const disc = (id: string, c: V2, r: number) => ({ pts: { [`${id}c`]: c }, ents: [circle(id, `${id}c`, r)] });
const PI = Math.PI;
/** Area of a regular 64-gon of radius r, how whole circles are sampled. */
const poly64 = (r: number) => 32 * r * r * Math.sin(PI / 32);

interface Expect {
  /** net area of each region, in region order */
  areas: number[];
  holes?: number[];
  islands?: boolean[];
  /** area tolerance (sampled curves) */
  tol?: number;
  /** faces made only of pieces of whole circles: their order follows where the circles were cut */
  anyOrder?: boolean;
}
interface Case extends Expect {
  name: string;
  sketch: SketchData;
}

const slot = sk({ a: [0, 0], b: [30, 0], c: [30, 10], d: [0, 10], e: [0, 5], f: [30, 5] }, [
  line('l1', 'a', 'b'),
  arc('r1', 'f', 'b', 'c'),
  line('l2', 'c', 'd'),
  arc('r2', 'e', 'd', 'a'),
]);

const cases: Case[] = [
  {
    name: 'a triangle gives one region',
    sketch: parts(
      polygon('t', [
        [0, 0],
        [10, 0],
        [3, 7],
      ]),
    ),
    areas: [35],
  },
  { name: 'a rectangle gives one region', sketch: parts(rect('r', 0, 0, 80, 40)), areas: [3200] },
  {
    name: 'a rectangle with both diagonals gives four triangles',
    sketch: sk({ a: [0, 0], b: [80, 0], c: [80, 40], d: [0, 40] }, [
      line('l1', 'a', 'b'),
      line('l2', 'b', 'c'),
      line('l3', 'c', 'd'),
      line('l4', 'd', 'a'),
      line('d1', 'a', 'c'),
      line('d2', 'b', 'd'),
    ]),
    areas: [800, 800, 800, 800],
    holes: [0, 0, 0, 0],
  },
  { name: 'a circle alone', sketch: parts(disc('k', [5, 5], 10)), areas: [poly64(10)], holes: [0], islands: [false] },
  {
    name: 'a plate with a hole and its disc as an island',
    sketch: parts(rect('r', 0, 0, 80, 40), disc('k', [40, 20], 10)),
    areas: [3200 - poly64(10), poly64(10)],
    holes: [1, 0],
    islands: [false, true],
  },
  {
    name: 'a disc drawn first keeps number 0 when a plate is drawn around it',
    sketch: parts(disc('k', [40, 20], 10), rect('r', 0, 0, 80, 40)),
    areas: [poly64(10), 3200 - poly64(10)],
    holes: [0, 1],
    islands: [true, false],
  },
  {
    name: 'a square drawn inside a plate is a hole and an island',
    sketch: parts(rect('r', 0, 0, 80, 40), rect('s', 30, 10, 50, 30)),
    areas: [2800, 400],
    holes: [1, 0],
    islands: [false, true],
  },
  {
    name: 'a ring in a plate takes the small disc as its own hole',
    sketch: parts(rect('r', -11, -11, 11, 11), disc('k1', [0, 0], 10), disc('k2', [0, 0], 4)),
    areas: [484 - poly64(10), poly64(10) - poly64(4), poly64(4)],
    holes: [1, 1, 0],
    islands: [false, true, true],
  },
  {
    name: 'two overlapping circles give two lunes and the lens',
    sketch: parts(disc('k1', [0, 0], 10), disc('k2', [12, 0], 10)),
    areas: (() => {
      const lens = 2 * 100 * Math.acos(6 / 10) - 6 * Math.sqrt(100 - 36) * 2;
      return [PI * 100 - lens, PI * 100 - lens, lens].sort((x, y) => x - y);
    })(),
    tol: 1.5,
    anyOrder: true,
  },
  {
    name: 'two circles touching in one point stay whole',
    sketch: parts(disc('k1', [0, 0], 10), disc('k2', [15, 0], 5)),
    areas: [poly64(10), poly64(5)],
    islands: [false, false],
  },
  {
    name: 'a line across a circle makes two halves',
    sketch: parts({ pts: { p: [-20, 0], q: [20, 0] }, ents: [line('l', 'p', 'q')] }, disc('k', [0, 0], 10)),
    areas: [50 * PI, 50 * PI],
    tol: 0.5,
  },
  {
    name: 'a line tangent to a circle splits nothing',
    sketch: parts({ pts: { p: [-20, 10], q: [20, 10] }, ents: [line('l', 'p', 'q')] }, disc('k', [0, 0], 10)),
    areas: [poly64(10)],
  },
  { name: 'a slot of two lines and two tangent arcs', sketch: slot, areas: [300 + 25 * PI], tol: 0.3 },
  {
    name: 'a line dangling into a rectangle changes nothing',
    sketch: parts(rect('r', 0, 0, 80, 40), { pts: { p: [40, 20] }, ents: [line('l', 'r1', 'p')] }),
    areas: [3200],
  },
  {
    name: 'construction geometry neither forms nor cuts a region',
    sketch: sk({ a: [0, 0], b: [80, 0], c: [80, 40], d: [0, 40], k: [40, 20] }, [
      line('l1', 'a', 'b'),
      line('l2', 'b', 'c'),
      line('l3', 'c', 'd'),
      line('l4', 'd', 'a'),
      line('d1', 'a', 'c', { construction: true }),
      circle('ci', 'k', 5, { construction: true }),
    ]),
    areas: [3200],
    holes: [0],
  },
  {
    name: 'a closed spline is a region by itself',
    sketch: sk({ a: [0, 0], b: [20, 0], c: [20, 15], d: [0, 15] }, [
      { id: 'sp', kind: 'spline', pts: ['a', 'b', 'c', 'd', 'a'] },
    ]),
    // the same spline sampled finely
    areas: [
      signedArea(
        splineSample(
          splinePoles([
            [0, 0],
            [20, 0],
            [20, 15],
            [0, 15],
            [0, 0],
          ]),
          400,
        ),
      ),
    ],
    tol: 2,
  },
  {
    name: 'a spline whose ends are 1e-3 apart is open',
    sketch: sk({ a: [0, 0], b: [20, 0], c: [20, 15], d: [0, 15], e: [0.001, 0] }, [
      { id: 'sp', kind: 'spline', pts: ['a', 'b', 'c', 'd', 'e'] },
    ]),
    areas: [],
  },
  {
    name: 'the letter o is an outline with a hole and its counter as an island',
    sketch: sk({ t: [0, 0] }, [{ id: 'tx', kind: 'text', p: 't', text: 'o', size: 10 }]),
    // the font lists the counter first
    areas: [NaN, NaN],
    holes: [0, 1],
    islands: [true, false],
  },
];

const motions: Motion[] = [
  { dx: 0, dy: 0, deg: 0 },
  { dx: 317.5, dy: -42.25, deg: 0 },
  { dx: -20, dy: 9, deg: 90 },
  { dx: 3, dy: -4, deg: 27 },
];
const hasText = (s: SketchData) => s.entities.some((e) => e.kind === 'text');
const centroid = (p: V2[]): V2 => [
  p.reduce((s, q) => s + q[0], 0) / p.length,
  p.reduce((s, q) => s + q[1], 0) / p.length,
];

describe.each(motions)('regions moved by ($dx, $dy) turned $deg°', (m) => {
  for (const c of cases) {
    it.skipIf(!canTurn(c.sketch, m.deg) || (hasText(c.sketch) && m.deg !== 0))(c.name, () => {
      const regions = computeRegions(moveSketch(c.sketch, m));
      expect(regions).toHaveLength(c.areas.length);
      const areas = regions.map((r) => r.area!);
      const ordered = c.anyOrder ? [...areas].sort((x, y) => x - y) : areas;
      ordered.forEach((a, i) => {
        if (!Number.isNaN(c.areas[i])) expect(Math.abs(a - c.areas[i])).toBeLessThan(c.tol ?? 1e-6);
      });
      if (c.holes) expect(regions.map((r) => r.holes!.length)).toEqual(c.holes);
      if (c.islands) expect(regions.map((r) => r.island)).toEqual(c.islands);
      for (const r of regions) {
        expect(signedArea(r.poly!)).toBeGreaterThan(0);
        expect(r.loops).toHaveLength(1 + r.holes!.length);
        expectClosed(r);
      }
      // the same regions as the unmoved sketch, in the same order
      const base = computeRegions(c.sketch);
      base.forEach((b, i) => {
        const [x, y] = movePoint(m, centroid(b.poly!));
        const near = (r: RegionOut) =>
          Math.hypot(x - centroid(r.poly!)[0], y - centroid(r.poly!)[1]) < 1e-6 + (c.tol ?? 0) / 10;
        if (c.anyOrder) expect(regions.some(near)).toBe(true);
        else expect(near(regions[i])).toBe(true);
      });
    });
  }
});

/** Every loop runs end to end and closes, exactly: what the service chains at 1e-6. */
function expectClosed(r: RegionOut): void {
  for (const loop of r.loops) {
    if (loop.length === 1 && loop[0].k !== 'line' && loop[0].k !== 'arc') {
      const s = loop[0];
      if (s.k === 'spline') expect(s.pts![0]).toEqual(s.pts![s.pts!.length - 1]);
      continue;
    }
    const ends = loop.map((s): [V2, V2] => (s.k === 'spline' ? [s.pts![0], s.pts![s.pts!.length - 1]] : [s.a!, s.b!]));
    ends.forEach(([, b], i) => expect(ends[(i + 1) % ends.length][0]).toEqual(b));
  }
}

describe('crossings', () => {
  it('two collinear overlapping lines are not cut against each other', () => {
    const g = sketchGeom(
      sk({ a: [0, 0], b: [10, 0], c: [5, 0], d: [15, 0] }, [line('l1', 'a', 'b'), line('l2', 'c', 'd')]),
    );
    expect(splitAtCrossings(g)).toEqual(g);
  });

  it('a line across a circle cuts both, keeping ids', () => {
    const g = sketchGeom(
      parts({ pts: { p: [-20, 0], q: [20, 0] }, ents: [line('l', 'p', 'q')] }, disc('k', [0, 0], 10)),
    );
    const out = splitAtCrossings(g);
    expect(out.map((e) => `${e.id}:${e.k}`)).toEqual(['l:line', 'l:line', 'l:line', 'k:arc', 'k:arc']);
    expect(out[1].a![0]).toBeCloseTo(-10, 12);
    expect(out[1].b![0]).toBeCloseTo(10, 12);
  });
});

describe('region numbers after an edit', () => {
  const plate = parts(rect('r', 0, 0, 80, 40));
  const before = computeRegions(plate);

  it('a plate split by a line maps to both halves', () => {
    const split = computeRegions(
      parts(rect('r', 0, 0, 80, 40), { pts: { p: [30, 0], q: [30, 40] }, ents: [line('l', 'p', 'q')] }),
    );
    expect(split).toHaveLength(2);
    expect(remapRegions(before, split)).toEqual([[0, 1]]);
  });

  it('a plate that gains a circle inside keeps only the plate', () => {
    const after = computeRegions(parts(rect('r', 0, 0, 80, 40), disc('k', [40, 20], 10)));
    expect(remapRegions(before, after)).toEqual([[0]]);
  });

  it('a disc stays on the disc when the plate around it changes', () => {
    const old = computeRegions(parts(rect('r', 0, 0, 80, 40), disc('k', [40, 20], 10)));
    const wider = computeRegions(parts(rect('r', 0, 0, 120, 40), disc('k', [40, 20], 10)));
    expect(remapRegions(old, wider)).toEqual([[0], [1]]);
  });

  it('a region without its polygon maps to nothing', () => {
    expect(remapRegions([{ loops: [] }], before)).toEqual([[]]);
  });

  it('picking inside the hole of a plate finds the disc', () => {
    const regions = computeRegions(parts(rect('r', 0, 0, 80, 40), disc('k', [40, 20], 10)));
    expect(regionAt(regions, [40, 22])).toBe(1);
    expect(regionAt(regions, [5, 5])).toBe(0);
    expect(regionAt(regions, [100, 5])).toBe(-1);
  });
});
