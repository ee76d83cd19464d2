import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import {
  docUnit,
  evalLen,
  fmtArea,
  fmtLen,
  fmtLenEdit,
  fmtLenFixed,
  fmtLenU,
  fmtVolume,
  fmtVolumePrecise,
  fromUnit,
  installUnitSource,
  niceLen,
  toUnit,
  unitDraft,
  unitLabel,
  unitName,
} from './units';
import type {
  ExtrudeFeature,
  FilletFeature,
  HoleFeature,
  LenUnit,
  PipeFeature,
  SmFaceFeature,
  ThickenFeature,
  ThreadFeature,
} from './types';

// the document unit as the store would answer it
let storeUnit: LenUnit = 'mm';
beforeEach(() => installUnitSource(() => storeUnit));
afterEach(() => {
  storeUnit = 'mm';
  installUnitSource(() => 'mm');
});

describe('niceLen', () => {
  it.each<[number, LenUnit, number]>([
    [10, 'in', 0.375],
    [2, 'in', 0.0625],
    [1, 'in', 0.0625],
    [20, 'in', 0.8125],
    [50, 'in', 2],
    [100, 'in', 3.875],
    [0.1, 'in', 1 / 32],
    [0, 'in', 1 / 32],
    [25.4 * 4, 'in', 4], // 4 in and up: quarter inches
    [25.4 * 0.99, 'in', 1], // below 1 in: sixteenths
  ])('%s mm in %s → %s in', (mm, u, inches) => {
    expect(niceLen(mm, u)).toBeCloseTo(inches * 25.4, 12);
  });

  it('keeps the value in a millimetre document', () => {
    expect(niceLen(12.345, 'mm')).toBe(12.345);
  });
});

describe('formatting', () => {
  it.each<[string, () => unknown, unknown]>([
    ['fmtLen mm', () => fmtLen(12.5, 'mm'), '12.5'],
    ['fmtLen mm rounds to 3 decimals', () => fmtLen(1.23456, 'mm'), '1.235'],
    ['fmtLen mm halves up', () => fmtLen(-0.0005, 'mm'), '0'],
    ['fmtLen mm negative zero', () => fmtLen(-0.0001, 'mm'), '0'],
    ['fmtLen mm whole', () => fmtLen(40, 'mm'), '40'],
    ['fmtLen in', () => fmtLen(12.5, 'in'), '0.492'],
    ['fmtLen in fixed', () => fmtLen(31.75, 'in'), '1.250'],
    ['fmtLen in negative zero', () => fmtLen(-0.0001, 'in'), '0.000'],
    ['fmtLenU mm', () => fmtLenU(12.5, 'mm'), '12.5 mm'],
    ['fmtLenU in', () => fmtLenU(12.5, 'in'), '0.492 in'],
    ['fmtLenEdit in keeps 3 decimals', () => fmtLenEdit(25.4, 'in'), '1.000'],
    ['fmtLenEdit in up to 5', () => fmtLenEdit(1, 'in'), '0.03937'],
    ['fmtLenEdit in trims zeros', () => fmtLenEdit(25.4 * 1.2345, 'in'), '1.2345'],
    ['fmtLenEdit mm', () => fmtLenEdit(3.14159, 'mm'), '3.142'],
    ['fmtLenFixed mm keeps a minus', () => fmtLenFixed(-0.001, 2, 'mm'), '-0.00'],
    ['fmtLenFixed in drops it', () => fmtLenFixed(-0.001, 2, 'in'), '0.000'],
    ['fmtLenFixed in one more digit', () => fmtLenFixed(25.4, 3, 'in'), '1.0000'],
    ['fmtArea mm', () => fmtArea(1234, 'mm'), ['12.3', 'cm²']],
    ['fmtArea in', () => fmtArea(645.16, 'in'), ['1.000', 'in²']],
    ['fmtVolume mm', () => fmtVolume(1000, 'mm'), ['1.00', 'cm³']],
    ['fmtVolume in', () => fmtVolume(1000, 'in'), ['0.061', 'in³']],
    ['fmtVolumePrecise mm: a small overlap is not 0.00', () => fmtVolumePrecise(4, 'mm'), ['0.004', 'cm³']],
    ['fmtVolumePrecise mm: to the cubic millimetre', () => fmtVolumePrecise(1234.4, 'mm'), ['1.234', 'cm³']],
    ['fmtVolumePrecise in', () => fmtVolumePrecise(16387.064 * 0.0125, 'in'), ['0.013', 'in³']],
  ])('%s', (_, f, want) => {
    expect(f()).toEqual(want);
  });

  it('converts and names units', () => {
    expect(toUnit(25.4, 'in')).toBe(1);
    expect(fromUnit(2, 'in')).toBeCloseTo(50.8, 12);
    expect(unitLabel('in')).toBe('in');
    expect(unitName('mm')).toBe('millimetre (mm)');
    expect(unitName('in')).toBe('inch (in)');
  });

  it('take the document unit when none is given', () => {
    expect(docUnit()).toBe('mm');
    expect(fmtLenU(25.4)).toBe('25.4 mm');
    storeUnit = 'in';
    expect(docUnit()).toBe('in');
    expect(fmtLenU(25.4)).toBe('1.000 in');
    expect(evalLen('2')).toBeCloseTo(50.8, 12);
  });
});

describe('evalLen', () => {
  it.each<[string, LenUnit, number | null]>([
    ['2', 'in', 50.8],
    ['25.4 mm', 'in', 25.4],
    ['1 1/4', 'in', 31.75],
    ['10', 'mm', 10],
    ['1 in', 'mm', 25.4],
    ['d1 * 2', 'in', 10 * 25.4],
    ['oops', 'in', null],
  ])('%s in %s → %s mm', (text, u, want) => {
    const got = evalLen(text, { d1: 5 }, u);
    if (want === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(want, 10);
  });
});

describe('unitDraft', () => {
  const extrude: ExtrudeFeature = {
    id: 'f',
    name: 'Extrusion1',
    type: 'extrude',
    sketch: 's1',
    regions: [0],
    distance: 10,
    distance2: 10,
    direction: 'one',
    through: false,
    reverse: false,
    operation: 'new',
    taper: 5,
  };

  it('leaves millimetre drafts and sheet-metal kinds alone', () => {
    expect(unitDraft(extrude, 'mm')).toBe(extrude);
    const face: SmFaceFeature = {
      id: 'f',
      name: 'Face1',
      type: 'smFace',
      sketch: 's1',
      regions: [0],
      thickness: 1.5,
      bendRadius: 1.5,
      kFactor: 0.44,
      reverse: false,
    };
    expect(unitDraft(face, 'in')).toBe(face);
  });

  it('rounds positive length fields to inch values and leaves the rest', () => {
    const d = unitDraft(extrude, 'in');
    expect(d.distance).toBeCloseTo(9.525, 12);
    expect(d.distance2).toBeCloseTo(9.525, 12);
    expect(d.taper).toBe(5); // an angle
    expect(extrude.distance).toBe(10); // a new record
    const pipe = unitDraft<PipeFeature>(
      {
        id: 'f',
        name: 'Pipe1',
        type: 'pipe',
        path: { sketch: 'k1', geom: [] },
        diameter: 20,
        thickness: 0,
        operation: 'new',
      },
      'in',
    );
    expect(pipe.diameter).toBeCloseTo(20.6375, 12);
    expect(pipe.thickness).toBe(0);
    const offset = unitDraft<ThickenFeature>(
      { id: 'f', name: 'Thicken/Offset1', type: 'thicken', faces: [], body: 0, distance: -1, mode: 'body' },
      'in',
    );
    expect(offset.distance).toBe(-1);
    expect(
      unitDraft<FilletFeature>({ id: 'f', name: 'Fillet1', type: 'fillet', edges: [], radius: 2 }, 'in').radius,
    ).toBeCloseTo(1.5875, 12);
  });

  it('gives threads 20 threads per inch and holes the 1/4 in cap screw', () => {
    const t = unitDraft<ThreadFeature>(
      {
        id: 'f',
        name: 'Thread1',
        type: 'thread',
        body: 0,
        origin: [0, 0, 0],
        axis: [0, 0, 1],
        radius: 0,
        pitch: 1,
        length: 10,
        external: true,
        modeled: false,
        designation: '',
        standard: 'iso',
      },
      'in',
    );
    expect(t.standard).toBe('ansi');
    expect(t.pitch).toBeCloseTo(1.27, 12);
    expect(t.length).toBeCloseTo(9.525, 12);
    const h = unitDraft<HoleFeature>(
      {
        id: 'f',
        name: 'Hole1',
        type: 'hole',
        body: 0,
        positions: [],
        normal: [0, 0, 1],
        diameter: 6.6,
        depth: 10,
        through: false,
        holeType: 'simple',
        cbDiameter: 11,
        cbDepth: 6.4,
        csDiameter: 13,
        csAngle: 90,
        drillPoint: true,
      },
      'in',
    );
    const want = {
      diameter: 6.7564,
      depth: 12.7,
      cbDiameter: 11.1252,
      cbDepth: 6.35,
      csDiameter: 13.4874,
      csAngle: 82,
    };
    for (const [k, v] of Object.entries(want)) expect(h[k as keyof typeof want]).toBeCloseTo(v, 10);
  });
});
