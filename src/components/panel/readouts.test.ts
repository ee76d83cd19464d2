import { describe, expect, it } from 'vitest';
import type { BodyInfo } from '../../model/report';
import type { MeasurePoint } from '../../model/session';
import { massText, measureStats, physicalStats } from './readouts';

const block = (x: number, y: number, z: number, at = 0): BodyInfo => ({
  volume: x * y * z,
  area: 2 * (x * y + y * z + x * z),
  cog: [at + x / 2, y / 2, z / 2],
  bbox: [at, 0, 0, at + x, y, z],
});
const values = (bodies: BodyInfo[], material: string, u: 'mm' | 'in') =>
  physicalStats(bodies, material, u).map((s) => [s.label, s.value, s.sub]);

describe('physical properties', () => {
  it.each([
    ['no bodies, mm', [], 'mm', ['Mass', '0.0 g', undefined], ['Volume', '0.00', 'cm³'], ['Size', '–', 'mm (X×Y×Z)']],
    [
      'no bodies, inch',
      [],
      'in',
      ['Mass', '0.000 lb', undefined],
      ['Volume', '0.000', 'in³'],
      ['Size', '–', 'in (X×Y×Z)'],
    ],
    [
      'steel block',
      [block(20, 10, 10)],
      'mm',
      ['Mass', '15.7 g', undefined],
      ['Volume', '2.00', 'cm³'],
      ['Size', '20×10×10', 'mm (X×Y×Z)'],
    ],
    [
      'two blocks apart, union of boxes',
      [block(20, 10, 10), block(5, 2.5, 1.25, 30)],
      'mm',
      ['Mass', '15.8 g', undefined],
      ['Volume', '2.02', 'cm³'],
      ['Size', '35×10×10', 'mm (X×Y×Z)'],
    ],
    [
      'inch block',
      [block(25.4, 12.7, 12.7)],
      'in',
      ['Mass', '0.071 lb', undefined],
      ['Volume', '0.250', 'in³'],
      ['Size', '1×0.5×0.5', 'in (X×Y×Z)'],
    ],
    [
      'fractional size',
      [block(12.345, 1, 0.5)],
      'mm',
      ['Mass', '0.0 g', undefined],
      ['Volume', '0.01', 'cm³'],
      ['Size', '12.35×1×0.5', 'mm (X×Y×Z)'],
    ],
  ] as const)('%s', (_name, bodies, u, mass, volume, size) => {
    const got = values([...bodies], 'Steel S235', u);
    expect([got[0], got[1], got[3]]).toEqual([mass, volume, size]);
  });

  it('reads the area in cm² or in², and a body the service could not measure as nothing', () => {
    const unknown: BodyInfo = { volume: null, area: null, cog: [], bbox: [null, null, null, null, null, null] };
    expect(values([block(20, 10, 10), unknown], 'Steel S235', 'mm')[2]).toEqual(['Area', '10.0', 'cm²']);
    expect(values([block(25.4, 12.7, 12.7)], 'Steel S235', 'in')[2]).toEqual(['Area', '2.500', 'in²']);
    expect(values([unknown], 'Steel S235', 'mm').map((r) => r[1])).toEqual(['0.0 g', '0.00', '0.0', '–']);
  });

  it('weighs with the chosen material, an unknown name as the first row', () => {
    expect(values([block(20, 10, 10)], 'Aluminium 6061', 'mm')[0][1]).toBe('5.4 g');
    expect(values([block(20, 10, 10)], 'Unobtainium', 'mm')[0][1]).toBe('15.7 g');
  });

  it.each([
    [1000, 'mm', '1.000 kg'],
    [999.96, 'mm', '1000.0 g'],
    [999.94, 'mm', '999.9 g'],
    [1000, 'in', '2.205 lb'],
    [0, 'mm', '0.0 g'],
  ] as const)('%s g in %s reads %s', (grams, u, text) => {
    expect(massText(grams, u)).toBe(text);
  });
});

const pt = (p: [number, number, number], normal?: [number, number, number]): MeasurePoint => ({
  p,
  label: 'x',
  normal,
});
const table = (a: MeasurePoint, b: MeasurePoint, u: 'mm' | 'in' = 'mm') =>
  Object.fromEntries(measureStats(a, b, u).map((s) => [s.label, s.value]));

describe('measuring two points', () => {
  it('gives the gap of parallel opposite faces and a point distance at least as long', () => {
    const got = table(pt([0, 0, 0], [0, 0, -1]), pt([3, 4, 5], [0, 0, 2]));
    expect(got['Face distance']).toBe('5.000');
    expect(got['Point distance']).toBe('7.071');
    expect([got['Distance'], got['Face angle']]).toEqual([undefined, undefined]);
    expect([got['ΔX'], got['ΔY'], got['ΔZ']]).toEqual(['3.000', '4.000', '5.000']);
  });

  it('gives faces at 120° an angle of 60.00', () => {
    const c = Math.cos((120 * Math.PI) / 180);
    const s = Math.sin((120 * Math.PI) / 180);
    const got = table(pt([0, 0, 0], [1, 0, 0]), pt([1, 1, 0], [c, s, 0]));
    expect(got['Face angle']).toBe('60.00');
    expect(got['Face distance']).toBeUndefined();
    expect(got['Distance']).toBe('1.414');
  });

  it.each([
    ['an edge point', undefined],
    ['a zero-length normal', [0, 0, 0] as [number, number, number]],
    ['a broken normal', [NaN, 0, 1] as [number, number, number]],
  ])('%s next to a face gives neither face distance nor angle, and no NaN', (_name, normal) => {
    const stats = measureStats(pt([0, 0, 0], [0, 0, 1]), pt([0, 0, 5], normal), 'mm');
    expect(stats.map((s) => s.label)).toEqual(['Distance', 'ΔX', 'ΔY', 'ΔZ']);
    expect(stats.some((s) => s.value.includes('NaN'))).toBe(false);
    expect(stats[0].value).toBe('5.000');
  });

  it('reads inches with four decimals', () => {
    expect(table(pt([0, 0, 0]), pt([25.4, 0, 0]), 'in')['Distance']).toBe('1.0000');
  });
});
