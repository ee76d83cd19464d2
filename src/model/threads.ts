// Thread tables for threaded features and tapped holes: the ISO metric profile (coarse and the
// common fine pitches) and the Unified inch threads (UNC, UNF, UNEF and the 8-, 12- and 16-UN
// constant-pitch series), with tap drills, designations and lookups. Everything is millimetres;
// inch sizes keep their inch names. Both standards share the 60-degree profile, so a modelled
// thread needs only its pitch. Also the cosmetic thread helices and hole centres the 3D view draws.
import { add, cross, dot, scale, sub } from './vec';
import type { Feature, HoleFeature, LenUnit, SketchFeature, TapData, ThreadStandard, V3 } from './types';

export type { ThreadStandard, TapData } from './types';

export const STANDARD_LABEL: Readonly<Record<ThreadStandard, string>> = {
  iso: 'ISO Metric profile',
  ansi: 'ANSI Unified Screw Threads',
};

export interface ThreadSpec {
  standard: ThreadStandard;
  size: string;
  series: string;
  pitch: number;
  tpi?: number;
  major: number;
  tapDrill: number;
  tapDrillName?: string;
}

/** ISO sizes: [major mm, coarse pitch, coarse tap drill, fine pitches]. */
const ISO: readonly [number, number, number, number[]][] = [
  [1.6, 0.35, 1.25, [0.2]],
  [2, 0.4, 1.6, [0.25]],
  [2.5, 0.45, 2.05, [0.35]],
  [3, 0.5, 2.5, [0.35]],
  [3.5, 0.6, 2.9, [0.35]],
  [4, 0.7, 3.3, [0.5]],
  [5, 0.8, 4.2, [0.5]],
  [6, 1, 5, [0.75]],
  [8, 1.25, 6.8, [1, 0.75]],
  [10, 1.5, 8.5, [1.25, 1]],
  [12, 1.75, 10.2, [1.5, 1.25]],
  [14, 2, 12, [1.5]],
  [16, 2, 14, [1.5]],
  [18, 2.5, 15.5, [2, 1.5]],
  [20, 2.5, 17.5, [2, 1.5]],
  [22, 2.5, 19.5, [2, 1.5]],
  [24, 3, 21, [2]],
  [27, 3, 24, [2]],
  [30, 3.5, 26.5, [2]],
  [33, 3.5, 29.5, [2]],
  [36, 4, 32, [3]],
  [42, 4.5, 37.5, [3]],
  [48, 5, 43, [3]],
];

/** Unified sizes: [size, major in, UNC, UNF, UNEF (threads per inch or null), further UN pitches]. */
const ANSI: readonly [string, number, number | null, number | null, number | null, number[]][] = [
  ['#0', 0.06, null, 80, null, []],
  ['#1', 0.073, 64, 72, null, []],
  ['#2', 0.086, 56, 64, null, []],
  ['#3', 0.099, 48, 56, null, []],
  ['#4', 0.112, 40, 48, null, []],
  ['#5', 0.125, 40, 44, null, []],
  ['#6', 0.138, 32, 40, null, []],
  ['#8', 0.164, 32, 36, null, []],
  ['#10', 0.19, 24, 32, null, []],
  ['#12', 0.216, 24, 28, 32, []],
  ['1/4', 0.25, 20, 28, 32, []],
  ['5/16', 0.3125, 18, 24, 32, []],
  ['3/8', 0.375, 16, 24, 32, []],
  ['7/16', 0.4375, 14, 20, 28, []],
  ['1/2', 0.5, 13, 20, 28, []],
  ['9/16', 0.5625, 12, 18, 24, []],
  ['5/8', 0.625, 11, 18, 24, []],
  ['3/4', 0.75, 10, 16, 20, []],
  ['7/8', 0.875, 9, 14, 20, []],
  ['1', 1, 8, 12, 20, []],
  ['1-1/8', 1.125, 7, 12, 18, [8]],
  ['1-1/4', 1.25, 7, 12, 18, [8]],
  ['1-3/8', 1.375, 6, 12, 18, [8]],
  ['1-1/2', 1.5, 6, 12, 18, [8]],
  ['1-3/4', 1.75, 5, null, null, [8, 12, 16]],
  ['2', 2, 4.5, null, null, [8, 12, 16]],
];

/** Tap drills for 75 % thread: key "size-tpi" → [drill name, diameter in inches]. */
const TAP_DRILLS: Readonly<Record<string, readonly [string, number]>> = {
  '#0-80': ['3/64', 0.0469],
  '#1-64': ['#53', 0.0595],
  '#1-72': ['#53', 0.0595],
  '#2-56': ['#50', 0.07],
  '#2-64': ['#50', 0.07],
  '#3-48': ['#47', 0.0785],
  '#3-56': ['#45', 0.082],
  '#4-40': ['#43', 0.089],
  '#4-48': ['#42', 0.0935],
  '#5-40': ['#38', 0.1015],
  '#5-44': ['#37', 0.104],
  '#6-32': ['#36', 0.1065],
  '#6-40': ['#33', 0.113],
  '#8-32': ['#29', 0.136],
  '#8-36': ['#29', 0.136],
  '#10-24': ['#25', 0.1495],
  '#10-32': ['#21', 0.159],
  '#12-24': ['#16', 0.177],
  '#12-28': ['#14', 0.182],
  '#12-32': ['#13', 0.185],
  '1/4-20': ['#7', 0.201],
  '1/4-28': ['#3', 0.213],
  '1/4-32': ['7/32', 0.2188],
  '5/16-18': ['F', 0.257],
  '5/16-24': ['I', 0.272],
  '5/16-32': ['9/32', 0.2812],
  '3/8-16': ['5/16', 0.3125],
  '3/8-24': ['Q', 0.332],
  '3/8-32': ['11/32', 0.3438],
  '7/16-14': ['U', 0.368],
  '7/16-20': ['25/64', 0.3906],
  '7/16-28': ['Y', 0.404],
  '1/2-13': ['27/64', 0.4219],
  '1/2-20': ['29/64', 0.4531],
  '1/2-28': ['15/32', 0.4688],
  '9/16-12': ['31/64', 0.4844],
  '9/16-18': ['33/64', 0.5156],
  '9/16-24': ['33/64', 0.5156],
  '5/8-11': ['17/32', 0.5312],
  '5/8-18': ['37/64', 0.5781],
  '5/8-24': ['37/64', 0.5781],
  '3/4-10': ['21/32', 0.6562],
  '3/4-16': ['11/16', 0.6875],
  '3/4-20': ['45/64', 0.7031],
  '7/8-9': ['49/64', 0.7656],
  '7/8-14': ['13/16', 0.8125],
  '7/8-20': ['53/64', 0.8281],
  '1-8': ['7/8', 0.875],
  '1-12': ['59/64', 0.9219],
  '1-20': ['61/64', 0.9531],
  '1-1/8-7': ['63/64', 0.9844],
  '1-1/8-12': ['1-3/64', 1.0469],
  '1-1/8-18': ['1-5/64', 1.0781],
  '1-1/4-7': ['1-7/64', 1.1094],
  '1-1/4-12': ['1-11/64', 1.1719],
  '1-1/4-18': ['1-3/16', 1.1875],
  '1-3/8-6': ['1-7/32', 1.2188],
  '1-3/8-12': ['1-19/64', 1.2969],
  '1-3/8-18': ['1-5/16', 1.3125],
  '1-1/2-6': ['1-11/32', 1.3438],
  '1-1/2-12': ['1-27/64', 1.4219],
  '1-1/2-18': ['1-7/16', 1.4375],
  '1-3/4-5': ['1-9/16', 1.5625],
  '2-4.5': ['1-25/32', 1.7812],
};

/** Counterbore and countersink presets of inch cap screws (inches): [size, clearance, cb diameter, cb depth, cs diameter at 82°]. */
export const INCH_SCREW_PRESETS: readonly (readonly [string, number, number, number, number])[] = [
  ['#4', 0.12, 0.219, 0.112, 0.255],
  ['#6', 0.149, 0.281, 0.138, 0.307],
  ['#8', 0.174, 0.313, 0.164, 0.359],
  ['#10', 0.201, 0.375, 0.19, 0.411],
  ['1/4', 0.266, 0.438, 0.25, 0.531],
  ['5/16', 0.328, 0.531, 0.312, 0.656],
  ['3/8', 0.397, 0.625, 0.375, 0.781],
  ['1/2', 0.531, 0.813, 0.5, 1.031],
];

/** Rounds to `k` decimals, exact halves toward positive infinity. */
const roundUp = (v: number, k: number) => Math.round(v * 10 ** k) / 10 ** k;

/** The 75 % tap drill to the nearest 1/64 inch, for major diameter D inches and T threads per inch. */
export function computedTapDrill(D: number, T: number): { name: string; inches: number } {
  const d = Math.round((D - 0.974 / T) * 64) / 64;
  const w = Math.trunc(d);
  let n = Math.round((d - w) * 64);
  let den = 64;
  while (n !== 0 && n % 2 === 0) {
    n /= 2;
    den /= 2;
  }
  const frac = n ? `${n}/${den}` : '';
  const name = w && frac ? `${w}-${frac}` : w ? String(w) : frac;
  return { name, inches: d };
}

function buildTable(): ThreadSpec[] {
  const out: ThreadSpec[] = [];
  for (const [major, coarse, drill, fines] of ISO) {
    const size = `M${major}`;
    out.push({ standard: 'iso', size, series: 'Coarse', pitch: coarse, major, tapDrill: drill });
    for (const p of fines) {
      out.push({ standard: 'iso', size, series: 'Fine', pitch: p, major, tapDrill: roundUp(major - p, 2) });
    }
  }
  for (const [size, inches, unc, unf, unef, un] of ANSI) {
    const series: [string, number][] = [];
    if (unc !== null) series.push(['UNC', unc]);
    if (unf !== null) series.push(['UNF', unf]);
    if (unef !== null) series.push(['UNEF', unef]);
    for (const t of un) series.push([`${t}UN`, t]);
    for (const [name, tpi] of series) {
      const chart = TAP_DRILLS[`${size}-${tpi}`];
      const drill = chart ? { name: chart[0], inches: chart[1] } : computedTapDrill(inches, tpi);
      out.push({
        standard: 'ansi',
        size,
        series: name,
        pitch: 25.4 / tpi,
        tpi,
        major: inches * 25.4,
        tapDrill: drill.inches * 25.4,
        tapDrillName: drill.name,
      });
    }
  }
  return out;
}

/** Every thread of both tables, ISO first, in table order. */
export const THREADS: readonly ThreadSpec[] = buildTable();

const ofStandard = (s: ThreadStandard) => THREADS.filter((t) => t.standard === s);

/** "ansi" for an inch document, else "iso". */
export function defaultStandard(units: LenUnit): ThreadStandard {
  return units === 'in' ? 'ansi' : 'iso';
}

/** The distinct sizes of a standard, smallest first. */
export function threadSizes(standard: ThreadStandard): string[] {
  return [...new Set(ofStandard(standard).map((t) => t.size))];
}

export function threadsOfSize(standard: ThreadStandard, size: string): ThreadSpec[] {
  return ofStandard(standard).filter((t) => t.size === size);
}

/** "Fine 1.25" for an ISO fine thread, which tells the fine pitches of a size apart; else the series. */
export function seriesKey(t: ThreadSpec): string {
  return t.standard === 'iso' && t.series === 'Fine' ? `Fine ${t.pitch}` : t.series;
}

/** The thread of that size whose series or series key matches, else the size's first thread. */
export function findThread(standard: ThreadStandard, size: string, series?: string): ThreadSpec | undefined {
  const list = threadsOfSize(standard, size);
  return (
    (series !== undefined ? list.find((t) => t.series === series || seriesKey(t) === series) : undefined) ?? list[0]
  );
}

/** Tolerance classes, the usual one first. */
export function threadClasses(standard: ThreadStandard, external: boolean): string[] {
  if (standard === 'ansi') return external ? ['2A', '1A', '3A'] : ['2B', '1B', '3B'];
  return external ? ['6g', '6h', '4h'] : ['6H', '5H', '7H'];
}

/** Rounds to `k` decimals, exact halves away from zero. */
function roundAway(v: number, k: number): number {
  const f = 10 ** k;
  return (Math.sign(v) * Math.round(Math.abs(v) * f)) / f;
}

/** M8x1.25, 1/4-20 UNC, 2-4 1/2 UNC, 1-1/2-8 UN. */
export function threadName(t: ThreadSpec): string {
  if (t.standard === 'iso') return `M${roundAway(t.major, 2)}x${roundAway(t.pitch, 3)}`;
  const tpi = t.tpi ?? 25.4 / t.pitch;
  const whole = Math.trunc(tpi);
  const tpiText = tpi === whole ? String(whole) : `${whole} 1/2`;
  const series = /^\d+UN$/.test(t.series) ? 'UN' : t.series;
  return `${t.size.replace(/^#/, '')}-${tpiText} ${series}`;
}

/** The thread's name followed by "-" and the class when one is given. */
export function designation(t: ThreadSpec, cls?: string): string {
  return cls ? `${threadName(t)}-${cls}` : threadName(t);
}

/**
 * The thread nearest a diameter: shafts (external) by major diameter, holes by tap drill, among
 * the ISO coarse threads or the UNC threads with #0 UNF. A tie keeps the earlier thread.
 */
export function nearestThread(standard: ThreadStandard, diameter: number, external: boolean): ThreadSpec {
  const candidates = ofStandard(standard).filter((t) =>
    standard === 'iso' ? t.series === 'Coarse' : t.series === 'UNC' || t.size === '#0',
  );
  let best = candidates[0];
  let bestGap = Infinity;
  for (const t of candidates) {
    const gap = Math.abs((external ? t.major : t.tapDrill) - diameter);
    if (gap < bestGap) {
      best = t;
      bestGap = gap;
    }
  }
  return best;
}

/** The first thread, ISO first, whose name is the given text ("1/4-20 UNC", "M6x1"). */
export function threadByName(name: string): ThreadSpec | undefined {
  return THREADS.find((t) => threadName(t) === name);
}

/** The tapped-hole record of a thread and class; `kept` carries the length and modelled flag over. */
export function tapData(t: ThreadSpec, cls: string, kept?: { length?: number; modeled?: boolean }): TapData {
  return {
    length: kept?.length ?? 0,
    modeled: kept?.modeled ?? false,
    standard: t.standard,
    size: t.size,
    series: seriesKey(t),
    cls,
    designation: designation(t, cls),
    pitch: t.pitch,
    major: t.major,
  };
}

/** One cosmetic thread helix of the 3D view: origin, drill direction, length and radius. */
export interface TapHelix {
  o: V3;
  d: V3;
  len: number;
  r: number;
}

/**
 * Cosmetic helices of a tapped hole, one per centre. They drill against the normal, or along it
 * when the body's box centre lies on the normal's side; a through hole (depth not above 0) runs
 * to the box corner farthest along the drill direction.
 */
export function tapCosmetics(
  centres: V3[],
  normal: V3,
  radius: number,
  depth: number,
  bbox?: readonly (number | null)[] | null,
): TapHelix[] {
  // a box the rebuild could not compute holds nulls: it is no box, not one at the origin
  const box =
    bbox && bbox.length >= 6 && bbox.slice(0, 6).every((v) => typeof v === 'number' && Number.isFinite(v))
      ? (bbox as number[])
      : null;
  return centres.map((p) => {
    let d = sub([0, 0, 0], normal);
    let length = depth;
    if (box) {
      const mid: V3 = [(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2];
      if (dot(sub(mid, p), normal) > 0) d = [normal[0], normal[1], normal[2]];
      if (!(depth > 0)) {
        length = 0;
        for (const x of [box[0], box[3]])
          for (const y of [box[1], box[4]])
            for (const z of [box[2], box[5]]) length = Math.max(length, dot(sub([x, y, z], p), d));
      }
    }
    return { o: p, d, len: length, r: radius };
  });
}

/**
 * The centres of a hole in space: its clicked positions, or the points of its sketch (centre
 * points when any). Records come from files unchecked, so absent fields are allowed for.
 */
export function holeCenters(
  hole: Pick<HoleFeature, 'sketch' | 'positions' | 'normal'>,
  features: readonly Feature[],
): { points: V3[]; normal: V3 } {
  const normal = hole.normal ?? [0, 0, 1];
  if (!hole.sketch) return { points: hole.positions ?? [], normal };
  const sk = features.find((f): f is SketchFeature => f.id === hole.sketch && f.type === 'sketch');
  if (!sk) return { points: [], normal };
  const pts = (sk.geom ?? []).filter((g) => g.k === 'point' && g.a);
  const centres = pts.filter((g) => g.center);
  const { origin, xDir, normal: n } = sk.plane;
  const yDir = cross(n, xDir);
  const points = (centres.length ? centres : pts).map((g) =>
    add(origin, add(scale(xDir, g.a![0]), scale(yDir, g.a![1]))),
  );
  return { points, normal: [n[0], n[1], n[2]] };
}
