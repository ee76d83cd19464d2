import { describe, expect, it } from 'vitest';
import { evalExpr, exprRefs, resolveUnits } from './expr';

const IN = 25.4;

describe('evalExpr', () => {
  it.each<[string, number | null, number?]>([
    ['1 1/4"', 31.75],
    ['3/8"', 9.525],
    ['2,5 cm', 25],
    ['25 mm', 25],
    ['1/4 in', 6.35],
    ['1/4 IN', 6.35],
    ['1 inch', 25.4],
    ['10 deg', 10],
    ['45°', 45],
    ['max(1, 2)', 2],
    ['max(1,2)', 1.2],
    ['1,2,3', 3], // 1.2 then a comma then 3
    ['2^3^2', 512],
    ['-2^2', null],
    ['-(2^2)', -4],
    ['(-2)^2', 4],
    ['2^-2', 0.25],
    ['2^-2^2', null],
    ['2--3', null],
    ['2++3', null],
    ['--3', null],
    ['2- -3', 5],
    ['2-+3', -1],
    ['1-1/4', 0.75], // a hyphen never joins a mixed number
    ['05', null],
    ['007', null],
    ['00.5', null],
    ['0.5', 0.5],
    ['.5', 0.5],
    ['5.', 5],
    ['.', null],
    ['1.2.3', null],
    ['1e3', null],
    ['3, 4', 4],
    ['(3, 4) * 2', 8],
    ['round(2.5)', 3],
    ['round(-2.5)', -2],
    ['2pi', null],
    ['2(3)', null],
    ['2 3', null],
    ['pi()', null],
    ['2 inches', null],
    ['1/0', null],
    ['sqrt(-1)', null],
    ['sqrt', null],
    ['max()', null],
    ['min(3, 1, 2)', 1],
    ['abs(-3) + floor(2.7) + ceil(2.1)', 8],
    ['', null],
    ['   ', null],
    ['2 + 3 * 4', 14],
    ['(2 + 3) * 4', 20],
    ['10 / 4 / 5', 0.5],
    ['10 - 4 - 5', 1],
    ['2 # 3', null],
    ['2;3', null],
    ['alert(1)', null],
    ['constructor', null],
    ['__proto__', null],
    ['(1', null],
    ['1)', null],
    ['max(1,)', null],
    // an inch result: plain numbers are inches, units convert
    ['2', 2, IN],
    ['25.4 mm', 1, IN],
    ['2+3 mm', 2 + 3 / 25.4, IN],
    ['(2+3) mm', 5 / 25.4, IN],
    ['1 1/4', 1.25, IN],
    ['1"', 1, IN],
  ])('%s → %s', (text, want, unitMm = 1) => {
    const got = evalExpr(text, {}, unitMm);
    if (want === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(want, 12);
  });

  it.each<[string, number]>([
    ['sin(30)', 0.5],
    ['cos(60)', 0.5],
    ['tan(45)', 1],
    ['atan(1)', 45],
    ['asin(0.5)', 30],
    ['acos(0)', 90],
    ['pi', Math.PI],
  ])('%s in degrees', (text, want) => {
    expect(evalExpr(text)).toBeCloseTo(want, 12);
  });

  it('looks parameters up in lower case; a parameter shadows a function', () => {
    const vars = { d1: 5, d2: -3, sin: 2 };
    expect(evalExpr('D1*2', vars)).toBe(10);
    expect(evalExpr('d1 + d2', vars)).toBe(2);
    expect(evalExpr('d2^2', vars)).toBe(9);
    expect(evalExpr('-d1^2', vars)).toBeNull();
    expect(evalExpr('2-d2', vars)).toBe(5);
    expect(evalExpr('sin * 3', vars)).toBe(6);
    expect(evalExpr('sin(30)', vars)).toBeNull();
    expect(evalExpr('d3 + 1', vars)).toBeNull();
    expect(evalExpr('d4 + 1', { d4: null } as unknown as Record<string, number>)).toBeNull();
    expect(evalExpr('d1 mm', vars, 25.4)).toBeCloseTo(5 / 25.4, 12); // the unit follows the digit of d1
    expect(evalExpr('(d1) mm', vars, 25.4)).toBeCloseTo(5 / 25.4, 12);
  });

  it('refuses nesting too deep to evaluate, without throwing', () => {
    expect(evalExpr('('.repeat(5000) + '1' + ')'.repeat(5000))).toBeNull();
    expect(evalExpr('-'.repeat(2) + ' -'.repeat(5000) + '1')).toBeNull();
    expect(evalExpr('((1))')).toBe(1);
  });

  it('never throws and answers a finite number or null for random text', () => {
    let seed = 12345;
    const rnd = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    const pieces = [
      '0',
      '1',
      '2',
      '5',
      '.',
      ',',
      ' ',
      '+',
      '-',
      '*',
      '/',
      '^',
      '(',
      ')',
      '"',
      '°',
      'in',
      'mm',
      'cm',
      'deg',
      'pi',
      'sqrt',
      'max',
      'min',
      'round',
      'sin',
      'd1',
      'x',
      'e',
      '_',
      '1 1/4',
      '#',
      '\t',
      'é',
      '\\',
      '\u0000',
    ];
    for (let n = 0; n < 20000; n++) {
      let s = '';
      const len = Math.floor(rnd() * 16);
      for (let i = 0; i < len; i++) s += pieces[Math.floor(rnd() * pieces.length)];
      const v = evalExpr(s, { d1: 3 }, rnd() < 0.5 ? 1 : 25.4);
      if (v !== null && !Number.isFinite(v)) throw new Error(`non-finite for ${JSON.stringify(s)}`);
    }
  });
});

describe('resolveUnits', () => {
  it.each([
    ['1 1/4"', 1, '(1+1/4)*(25.4/1)'],
    ['12 mm', 25.4, '12*(1/25.4)'],
    ['12 in', 25.4, '12'],
    ['1,2,3', 1, '1.2,3'],
    ['a 1/2', 1, 'a 1/2'], // no mixed number after a letter
    ['30 DEG ', 1, '30'],
    ['x°', 1, 'x'],
  ])('%s for %s mm', (text, unitMm, want) => {
    expect(resolveUnits(text, unitMm)).toBe(want);
  });
});

describe('exprRefs', () => {
  it.each<[string, string[]]>([
    ['d1 + D2*2 - d1', ['d1', 'd2', 'd1']],
    ['sqrt(d0) + pi + max(a_1, 2)', ['d0', 'a_1']],
    ['2 in + 3 mm + 1 inch + 4 cm', []],
    ['2 inches', ['inches']],
    ['10 deg', []],
  ])('%s', (text, want) => {
    expect(exprRefs(text)).toEqual(want);
  });
});
