// The stored form of finished sketches, shared with the service: each file under
// native/tests/data/sketch/ holds a sketch feature as the kernel document carries it (plane,
// `geom`, `regions`) and the exact area of every region, which the faces the service builds must
// match. The files are compared here; run with PLOVEX_UPDATE_GOLDEN=1 to write them after an intended
// change.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { beforeAll, describe, expect, it } from 'vitest';
import type { PlaneDef, SketchData, SketchFeature, V2 } from '../../model/types';
import { arc, circle, line, sk } from '../fixtures';
import { splinePoles, splineSample } from '../../model/curves/spline';
import { installFont } from '../../model/curves/text';
import { computeRegions, signedArea, sketchGeom } from './index';

const DIR = new URL('../../../native/tests/data/sketch/', import.meta.url);
const XY: PlaneDef = { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] };
const TILTED: PlaneDef = { origin: [10, -20, 30], xDir: [0, 0.6, 0.8], normal: [1, 0, 0] };
const PI = Math.PI;

beforeAll(async () => {
  const b = readFileSync(new URL('../../../public/fonts/DejaVuSans.ttf', import.meta.url));
  await installFont(b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength) as ArrayBuffer);
});

const plate = (x0: number, y0: number, x1: number, y1: number) => ({
  pts: { r0: [x0, y0], r1: [x1, y0], r2: [x1, y1], r3: [x0, y1] } as Record<string, V2>,
  ents: [line('l0', 'r0', 'r1'), line('l1', 'r1', 'r2'), line('l2', 'r2', 'r3'), line('l3', 'r3', 'r0')],
});
const SPLINE_PTS: V2[] = [
  [0, 0],
  [20, 0],
  [20, 15],
  [0, 15],
  [0, 0],
];
const SPLINE_TANGENTS: (V2 | null)[] = [[1.2, -0.5], null, null, null, null];

interface Golden {
  name: string;
  plane: PlaneDef;
  sketch: SketchData;
  /** exact area of each region, in region order; null where only the sampled outline is exact */
  exact: (number | null)[];
  /** how far the sampled region area may lie from the exact one */
  tol: number;
}

const goldens: Golden[] = [
  {
    name: 'triangle',
    plane: XY,
    sketch: sk({ a: [0, 0], b: [10, 0], c: [3, 7] }, [
      line('l0', 'a', 'b'),
      line('l1', 'b', 'c'),
      line('l2', 'c', 'a'),
    ]),
    exact: [35],
    tol: 1e-9,
  },
  {
    name: 'rectangle-diagonals',
    plane: XY,
    sketch: (() => {
      const p = plate(0, 0, 80, 40);
      return sk(p.pts, [...p.ents, line('d0', 'r0', 'r2'), line('d1', 'r1', 'r3')]);
    })(),
    exact: [800, 800, 800, 800],
    tol: 1e-9,
  },
  {
    name: 'plate-hole-island',
    plane: XY,
    sketch: (() => {
      const p = plate(0, 0, 80, 40);
      return sk({ ...p.pts, k: [40, 20] }, [...p.ents, circle('c0', 'k', 10)]);
    })(),
    exact: [3200 - 100 * PI, 100 * PI],
    tol: 0.6,
  },
  {
    name: 'plate-hole-island-tilted',
    plane: TILTED,
    sketch: (() => {
      const p = plate(-30, -10, 50, 30);
      return sk({ ...p.pts, k: [10, 10] }, [...p.ents, circle('c0', 'k', 10)]);
    })(),
    exact: [3200 - 100 * PI, 100 * PI],
    tol: 0.6,
  },
  {
    name: 'ring-in-plate',
    plane: XY,
    sketch: (() => {
      const p = plate(-11, -11, 11, 11);
      return sk({ ...p.pts, k: [0, 0] }, [...p.ents, circle('c0', 'k', 10), circle('c1', 'k', 4)]);
    })(),
    exact: [484 - 100 * PI, 84 * PI, 16 * PI],
    tol: 0.6,
  },
  {
    name: 'line-across-circle',
    plane: XY,
    sketch: sk({ p: [-20, 0], q: [20, 0], k: [0, 0] }, [line('l0', 'p', 'q'), circle('c0', 'k', 10)]),
    exact: [50 * PI, 50 * PI],
    tol: 0.5,
  },
  {
    name: 'slot',
    plane: XY,
    sketch: sk({ a: [0, 0], b: [30, 0], c: [30, 10], d: [0, 10], e: [0, 5], f: [30, 5] }, [
      line('l0', 'a', 'b'),
      arc('a0', 'f', 'b', 'c'),
      line('l1', 'c', 'd'),
      arc('a1', 'e', 'd', 'a'),
    ]),
    exact: [300 + 25 * PI],
    tol: 0.3,
  },
  {
    name: 'ellipse',
    plane: XY,
    sketch: sk({ k: [5, -3] }, [{ id: 'e0', kind: 'ellipse', c: 'k', r1: 12, r2: 5, rot: 0.4 }]),
    exact: [60 * PI],
    tol: 0.3,
  },
  {
    name: 'closed-spline-with-handle',
    plane: XY,
    sketch: sk({ a: [0, 0], b: [20, 0], c: [20, 15], d: [0, 15] }, [
      { id: 's0', kind: 'spline', pts: ['a', 'b', 'c', 'd', 'a'], tangents: SPLINE_TANGENTS },
    ]),
    // the stored poles are the exact curve; sampled very finely they give its area
    exact: [signedArea(splineSample(splinePoles(SPLINE_PTS, SPLINE_TANGENTS), 4000))],
    tol: 3,
  },
  {
    name: 'text-o',
    plane: XY,
    sketch: sk({ t: [0, 0] }, [{ id: 't0', kind: 'text', p: 't', text: 'o', size: 10 }]),
    // the outline is made of straight segments, so its area is exact as sampled
    exact: [null, null],
    tol: 1e-9,
  },
];

/** JSON with numbers rounded to 1e-9 (files must not change with the last bits), points on one line. */
function stable(value: unknown): string {
  const text = JSON.stringify(
    value,
    (_, v) => {
      if (typeof v !== 'number') return v;
      const r = Math.round(v * 1e9) / 1e9;
      return Object.is(r, -0) ? 0 : r;
    },
    1,
  );
  return `${text.replace(/\[\s+([-\d.e+]+),\s+([-\d.e+]+)(?:,\s+([-\d.e+]+))?\s+\]/g, (_, x, y, z) => `[${x}, ${y}${z ? `, ${z}` : ''}]`)}\n`;
}

describe('golden sketch files', () => {
  for (const g of goldens) {
    it(g.name, () => {
      const regions = computeRegions(g.sketch);
      expect(regions).toHaveLength(g.exact.length);
      const areas = regions.map((r, i) => g.exact[i] ?? r.area!);
      regions.forEach((r, i) => expect(Math.abs(r.area! - areas[i])).toBeLessThan(g.tol));
      const feature: Omit<SketchFeature, 'sketch'> = {
        id: 's1',
        name: 'Sketch1',
        type: 'sketch',
        plane: g.plane,
        geom: sketchGeom(g.sketch),
        regions,
      };
      const text = stable({ name: g.name, feature, areas });
      const file = new URL(`${g.name}.json`, DIR);
      if (process.env.PLOVEX_UPDATE_GOLDEN) {
        mkdirSync(DIR, { recursive: true });
        writeFileSync(file, text);
      }
      expect(existsSync(file), `${file.pathname} is missing: run with PLOVEX_UPDATE_GOLDEN=1`).toBe(true);
      expect(readFileSync(file, 'utf8')).toBe(text);
    });
  }
});
