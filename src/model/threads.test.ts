import { describe, expect, it } from 'vitest';
import {
  THREADS,
  computedTapDrill,
  defaultStandard,
  designation,
  findThread,
  holeCenters,
  nearestThread,
  seriesKey,
  tapCosmetics,
  tapData,
  threadByName,
  threadClasses,
  threadName,
  threadSizes,
  threadsOfSize,
} from './threads';
import type { HoleFeature, SketchFeature } from './types';
import { emptySketch } from './types';

const iso = THREADS.filter((t) => t.standard === 'iso');
const ansi = THREADS.filter((t) => t.standard === 'ansi');
const ansiOf = (name: string) => ansi.find((t) => threadName(t) === name)!;

describe('thread tables', () => {
  it('hold 52 ISO and 74 ANSI threads with unique names', () => {
    expect(iso).toHaveLength(52);
    expect(ansi).toHaveLength(74);
    expect(new Set(THREADS.map(threadName)).size).toBe(126);
    expect(threadSizes('iso')).toHaveLength(23);
    expect(threadSizes('ansi')).toHaveLength(26);
  });

  it('order a size coarse first, then fine pitches as listed, with drill = major - pitch', () => {
    expect(threadsOfSize('iso', 'M8').map((t) => [t.series, t.pitch, t.tapDrill])).toEqual([
      ['Coarse', 1.25, 6.8],
      ['Fine', 1, 7],
      ['Fine', 0.75, 7.25],
    ]);
    expect(threadsOfSize('iso', 'M1.6').map((t) => t.tapDrill)).toEqual([1.25, 1.4]);
    expect(threadsOfSize('iso', 'M2.5')[1].tapDrill).toBe(2.15);
  });

  it('give ANSI sizes in UNC, UNF, UNEF then UN order, pitch 25.4/tpi', () => {
    expect(threadsOfSize('ansi', '1-3/4').map((t) => t.series)).toEqual(['UNC', '8UN', '12UN', '16UN']);
    expect(threadsOfSize('ansi', '#12').map((t) => t.series)).toEqual(['UNC', 'UNF', 'UNEF']);
    const t = ansiOf('1/4-20 UNC');
    expect(t.pitch).toBe(25.4 / 20);
    expect(t.major).toBe(0.25 * 25.4);
    expect([t.tapDrillName, t.tapDrill]).toEqual(['#7', 0.201 * 25.4]);
    expect(ansiOf('2-4 1/2 UNC').tapDrillName).toBe('1-25/32');
  });

  it.each([
    ['1-1/8-8 UN', '1', 1],
    ['1-1/4-8 UN', '1-1/8', 1.125],
    ['1-3/8-8 UN', '1-1/4', 1.25],
    ['1-1/2-8 UN', '1-3/8', 1.375],
    ['1-3/4-8 UN', '1-5/8', 1.625],
    ['1-3/4-12 UN', '1-43/64', 1.671875],
    ['1-3/4-16 UN', '1-11/16', 1.6875],
    ['2-8 UN', '1-7/8', 1.875],
    ['2-12 UN', '1-59/64', 1.921875],
    ['2-16 UN', '1-15/16', 1.9375],
  ])('computes the tap drill of %s outside the chart: %s', (name, drill, inches) => {
    const t = ansiOf(name);
    expect(t.tapDrillName).toBe(drill);
    expect(t.tapDrill).toBeCloseTo(inches * 25.4, 12);
  });

  it('names a drill below one inch by its fraction alone', () => {
    expect(computedTapDrill(0.5, 13)).toEqual({ name: '27/64', inches: 27 / 64 });
  });
});

describe('lookups and designations', () => {
  it.each([
    ['iso', 'M8', 'Fine 0.75', 'M8x0.75', 7.25],
    ['iso', 'M8', 'Fine', 'M8x1', 7],
    ['iso', 'M8', undefined, 'M8x1.25', 6.8],
    ['iso', 'M8', 'Nonsense', 'M8x1.25', 6.8],
    ['ansi', '#0', undefined, '0-80 UNF', 0.0469 * 25.4],
    ['ansi', '2', '12UN', '2-12 UN', 1.921875 * 25.4],
  ] as const)('findThread %s %s %s → %s', (std, size, series, name, drill) => {
    const t = findThread(std, size, series)!;
    expect(threadName(t)).toBe(name);
    expect(t.tapDrill).toBeCloseTo(drill, 12);
  });

  it('finds nothing for a size not in the table', () => {
    expect(findThread('iso', 'M7')).toBeUndefined();
  });

  it.each([
    ['iso', 6.1, true, 'M6x1'],
    ['iso', 6.8, false, 'M8x1.25'],
    ['iso', 100, true, 'M48x5'],
    ['iso', 0, false, 'M1.6x0.35'],
    ['ansi', 0.06 * 25.4, true, '0-80 UNF'],
    ['ansi', 0.25 * 25.4, true, '1/4-20 UNC'],
    ['ansi', 0.201 * 25.4, false, '1/4-20 UNC'],
    ['ansi', 60, true, '2-4 1/2 UNC'],
    ['iso', 13, false, 'M14x2'], // halfway between the drills of M14 (12) and M16 (14): the earlier wins
  ] as const)('nearestThread %s %s external=%s → %s', (std, d, ext, name) => {
    expect(threadName(nearestThread(std, d, ext))).toBe(name);
  });

  it.each([
    [findThread('iso', 'M8')!, '6H', 'M8x1.25-6H'],
    [findThread('iso', 'M1.6')!, undefined, 'M1.6x0.35'],
    [findThread('ansi', '2', 'UNC')!, '2A', '2-4 1/2 UNC-2A'],
    [findThread('ansi', '1/4')!, '2B', '1/4-20 UNC-2B'],
    [findThread('ansi', '#10')!, undefined, '10-24 UNC'],
    [findThread('ansi', '1-1/2', '8UN')!, undefined, '1-1/2-8 UN'],
  ])('designation %#: %s', (t, cls, want) => {
    expect(designation(t, cls)).toBe(want);
  });

  it('finds threads by name, ISO first, and tells fine pitches apart by series key', () => {
    expect(threadByName('M6x1')!.series).toBe('Coarse');
    expect(threadByName('M10x1.25')!.series).toBe('Fine');
    expect(seriesKey(threadByName('M10x1.25')!)).toBe('Fine 1.25');
    expect(seriesKey(threadByName('1/4-20 UNC')!)).toBe('UNC');
    expect(threadByName('1/4-21 UNC')).toBeUndefined();
  });

  it('gives classes, the usual first, and the standard of a unit', () => {
    expect(threadClasses('ansi', true)).toEqual(['2A', '1A', '3A']);
    expect(threadClasses('iso', false)).toEqual(['6H', '5H', '7H']);
    expect(defaultStandard('in')).toBe('ansi');
    expect(defaultStandard('mm')).toBe('iso');
  });

  it('builds the tapped-hole record, keeping length and the modelled flag', () => {
    const t = findThread('iso', 'M10', 'Fine 1')!;
    expect(tapData(t, '6H', { length: 12, modeled: true })).toEqual({
      length: 12,
      modeled: true,
      standard: 'iso',
      size: 'M10',
      series: 'Fine 1',
      cls: '6H',
      designation: 'M10x1-6H',
      pitch: 1,
      major: 10,
    });
    expect(tapData(t, '6H')).toMatchObject({ length: 0, modeled: false });
  });
});

describe('tapCosmetics', () => {
  it('drills against the normal by the depth without a box', () => {
    expect(tapCosmetics([[1, 2, 3]], [0, 0, 1], 2.5, 8)).toEqual([{ o: [1, 2, 3], d: [0, 0, -1], len: 8, r: 2.5 }]);
  });

  it('drills into the body and, through, to the farthest corner', () => {
    // face at z = 0 with its normal +z, the body lies below it: the box centre is behind the face
    const box = [-10, -10, -30, 10, 10, 0];
    const [h] = tapCosmetics([[0, 0, 0]], [0, 0, 1], 3, 0, box);
    expect(h.d).toEqual([0, 0, -1]);
    expect(h.len).toBe(30);
    const [blind] = tapCosmetics([[0, 0, 0]], [0, 0, -1], 3, 5, box);
    expect(blind.d).toEqual([0, 0, -1]); // box centre on the normal's side: along the normal
    expect(blind.len).toBe(5);
  });

  it('takes a box holding nulls as no box', () => {
    const [h] = tapCosmetics([[0, 0, 0]], [0, 0, 1], 3, 0, [null, -10, -30, 10, 10, 0]);
    expect(h).toEqual({ o: [0, 0, 0], d: [0, 0, -1], len: 0, r: 3 });
  });
});

describe('holeCenters', () => {
  type HolePlaces = Pick<HoleFeature, 'sketch' | 'positions' | 'normal'>;
  const sketch: SketchFeature = {
    id: 's1',
    name: 'Sketch1',
    type: 'sketch',
    plane: { origin: [0, 0, 5], xDir: [1, 0, 0], normal: [0, 0, 1] },
    sketch: emptySketch(),
    geom: [
      { id: 'a', k: 'point', a: [1, 2] },
      { id: 'b', k: 'point', a: [3, 4], center: true },
      { id: 'c', k: 'line', a: [0, 0], b: [1, 1] },
    ],
    regions: [],
  };

  it('takes clicked positions without a sketch, nothing for a missing sketch', () => {
    const hole: HolePlaces = { positions: [[1, 1, 1]], normal: [0, 1, 0] };
    expect(holeCenters(hole, [])).toEqual({ points: [[1, 1, 1]], normal: [0, 1, 0] });
    expect(holeCenters({ ...hole, sketch: 'gone' }, [sketch])).toEqual({ points: [], normal: [0, 1, 0] });
  });

  it('maps the centre points of the sketch into space, or all points when none is a centre', () => {
    const hole: HolePlaces = { sketch: 's1', positions: [], normal: [0, 0, 1] };
    expect(holeCenters(hole, [sketch]).points).toEqual([[3, 4, 5]]);
    const plain = {
      ...sketch,
      plane: { origin: [0, 0, 0], xDir: [0, 0, -1], normal: [1, 0, 0] },
      geom: sketch.geom.map((g) => ({ ...g, center: false })),
    } as SketchFeature;
    const r = holeCenters(hole, [plain]);
    expect(r.points).toEqual([
      [0, 2, -1],
      [0, 4, -3],
    ]);
    expect(r.normal).toEqual([1, 0, 0]);
  });
});
