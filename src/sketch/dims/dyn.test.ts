// Typed measurement boxes, driven like the editor drives them: keys into the boxes, the cursor
// held to the locked values, and the dimensions the new geometry gets when it is placed.
import { describe, expect, it } from 'vitest';
import type { SketchData, V2 } from '../../model/types';
import { line, pt, sk } from '../fixtures';
import { pointAt } from '../snap/pointAt';
import { addEach } from './add';
import { constrain, dynDims, DynBoxes, dynSpec, evalPrecise, type DynStage } from './dyn';
import { MSG } from './messages';
import { PreciseInput } from './precise';

let n = 0;
const mk = (prefix: string) => `${prefix}${n++}`;

function typeInto(boxes: DynBoxes, stage: DynStage, cursor: V2, keys: string[]): void {
  for (const k of keys) boxes.key(k, false, dynSpec(stage, cursor), {}, 'mm');
}

/** Draws a line from point "a" with typed keys, then Enter: locks, constrained click, dimensions. */
function drawLine(keys: string[], cursor: V2): { sketch: SketchData; line: string; end: string } {
  const start = sk({ a: [10, 5] }, []);
  const stage: DynStage = { kind: 'polar', from: [10, 5] };
  const boxes = new DynBoxes();
  boxes.begin('line:a');
  typeInto(boxes, stage, cursor, keys);
  expect(boxes.lockActive(dynSpec(stage, cursor), {}, 'mm')).toBe(true);
  const p = constrain(stage, cursor, boxes.locks);
  const end = pointAt({ sketch: start, p, tol: 1, newId: mk });
  const id = mk('e');
  const drawn: SketchData = { ...end.sketch, entities: [...end.sketch.entities, line(id, 'a', end.id)] };
  const dims = dynDims(drawn, { kind: 'line', line: id }, boxes.locks, [id], 0.1, mk);
  return { sketch: addEach(drawn, dims).sketch, line: id, end: end.id };
}

describe('typed line measurements', () => {
  it('"40" and Enter makes the line 40 long along the cursor with a distance dimension', () => {
    const { sketch, end } = drawLine(['4', '0'], [13, 9]);
    const e = pt(sketch, end);
    expect(Math.hypot(e[0] - 10, e[1] - 5)).toBeCloseTo(40, 9);
    expect(e[1] - 5).toBeCloseTo(0.8 * 40, 9); // along (3, 4)
    expect(sketch.constraints.map((c) => [c.kind, c.value])).toEqual([['distance', 40]]);
  });

  it('"40", Tab, "90" makes it vertical with a vertical constraint and no angle dimension', () => {
    const { sketch, end } = drawLine(['4', '0', 'Tab', '9', '0'], [13, 9]);
    expect(pt(sketch, end)).toEqual([10, 45]);
    expect(sketch.constraints.map((c) => c.kind).sort()).toEqual(['distance', 'vertical']);
  });

  it.each([
    [['1', '8', '0'], 'horizontal', [-10, 5]],
    [['3', '0'], 'angle', null],
    [['-', '9', '0'], 'vertical', [10, -15]],
  ] as [string[], string, V2 | null][])('a typed angle %j gives %s', (angleKeys, kind, where) => {
    const { sketch, end } = drawLine(['2', '0', 'Tab', ...angleKeys], [13, 9]);
    expect(sketch.constraints.map((c) => c.kind).sort()).toEqual(['distance', kind].sort());
    if (where) expect(pt(sketch, end)).toEqual(where);
    const ang = sketch.constraints.find((c) => c.kind === 'angle');
    if (ang) expect(ang).toMatchObject({ s: 1, value: 30 });
  });

  it('a typed length alone within 3° of an axis goes exactly along it', () => {
    const { sketch, end } = drawLine(['2', '0'], [40, 6]);
    expect(pt(sketch, end)).toEqual([30, 5]);
  });

  it('the dimension sits on the far side of the geometry, clear of it', () => {
    const { sketch } = drawLine(['4', '0'], [13, 9]);
    expect(Math.abs(sketch.constraints[0].off![0])).toBeCloseTo(18 * 0.1, 9);
  });
});

describe('refused values keep the box open with the message', () => {
  const stage: DynStage = { kind: 'polar', from: [0, 0] };
  const cur: V2 = [5, 5];
  it.each([
    [['0'], 0, MSG.positive],
    [['-', '5'], 0, MSG.positive],
    [['(', '2'], 0, MSG.positive],
    [['1', '0', 'Tab', '(', '+'], 1, MSG.angle],
  ] as [string[], number, string][])('%j', (keys, active, msg) => {
    const b = new DynBoxes();
    typeInto(b, stage, cur, keys);
    typeInto(b, stage, cur, ['Tab']);
    expect(b.error).toBe(msg);
    expect(b.active).toBe(active);
    expect(b.locks[active ? 'ang' : 'len']).toBeUndefined();
    // the point the click would make stays the cursor's own for the refused measure
    if (!active) expect(constrain(stage, cur, b.locks)).toEqual(cur);
  });

  it('expressions may use the dimension names; a comma reads as a point', () => {
    const b = new DynBoxes();
    for (const k of [',', '5', '*', 'd', '0']) b.key(k, false, dynSpec(stage, cur), { d0: 20 }, 'mm');
    expect(b.lockActive(dynSpec(stage, cur), { d0: 20 }, 'mm')).toBe(true);
    expect(b.locks.len).toBe(10);
  });

  it('lengths are in the document unit', () => {
    const b = new DynBoxes();
    typeInto(b, stage, cur, ['2']);
    expect(b.lockActive(dynSpec(stage, cur), {}, 'in')).toBe(true);
    expect(b.locks.len).toBeCloseTo(50.8, 12);
  });

  it('precise X and Y: both must evaluate', () => {
    expect(evalPrecise('10', '2*3', {}, 'mm')).toEqual({ p: [10, 6] });
    expect(evalPrecise('10', 'x', {}, 'mm')).toEqual({ error: 'Type a number (or an expression) for X and Y' });
  });

  it('a new stage drops the typed values, the same stage keeps them', () => {
    const b = new DynBoxes();
    b.begin('s1');
    typeInto(b, stage, cur, ['7', 'Tab']);
    b.begin('s1');
    expect(b.locks.len).toBe(7);
    b.begin('s2');
    expect(b.busy).toBe(false);
  });
});

describe('other stages', () => {
  it.each([
    ['rectangle width and height on the cursor side', { kind: 'rect', a: [0, 0] }, [-3, 4], { w: 10, h: 6 }, [-10, 6]],
    [
      'centre rectangle: half the typed sizes',
      { kind: 'rect', a: [0, 0], center: true },
      [3, -4],
      { w: 10, h: 6 },
      [5, -3],
    ],
    ['circle diameter along the cursor', { kind: 'circle', c: [1, 1] }, [1, 9], { d: 10 }, [1, 6]],
    ['arc radius', { kind: 'arcRadius', c: [0, 0] }, [-8, 0], { r: 3 }, [-3, 0]],
    [
      'slot: half the typed width from the centre line',
      { kind: 'width', a: [0, 0], b: [10, 0], half: true },
      [4, -1],
      { w: 6 },
      [4, -3],
    ],
  ] as [string, DynStage, V2, Record<string, number>, V2][])('%s', (_what, stage, cursor, locks, want) => {
    const p = constrain(stage, cursor, locks);
    expect(p[0]).toBeCloseTo(want[0], 12);
    expect(p[1]).toBeCloseTo(want[1], 12);
  });

  it('arc sweep runs counter-clockwise from the start', () => {
    const p = constrain({ kind: 'arcSweep', c: [0, 0], start: [5, 0] }, [0, -5], { sweep: 90 });
    expect(p[0]).toBeCloseTo(0, 12);
    expect(p[1]).toBeCloseTo(5, 12);
    expect(dynSpec({ kind: 'arcSweep', c: [0, 0], start: [5, 0] }, [0, -5])[0].live).toBeCloseTo(270, 9);
  });
});

describe('precise X and Y input', () => {
  it('a typed digit opens X with it and Y with the cursor y; Tab, Enter click exactly there', () => {
    const pi = new PreciseInput();
    expect(pi.start('a', [3, 7.25], 'mm')).toBe(false);
    expect(pi.start('1', [3, 7.25], 'mm')).toBe(true);
    expect([pi.x, pi.y]).toEqual(['1', '7.25']);
    for (const k of ['2', ',', '5', 'Tab', '4', '*', '2']) pi.key(k);
    expect([pi.x, pi.y]).toEqual(['12.5', '4*2']);
    expect(pi.commit({}, 'mm')).toEqual([12.5, 8]);
    expect(pi.open).toBe(false);
  });

  it('inch documents read inches; a bad box keeps it open with the message', () => {
    const pi = new PreciseInput();
    pi.start('2', [0, 25.4], 'in');
    expect(pi.y).toBe('1.000');
    pi.key('Tab');
    pi.key('(');
    expect(pi.commit({}, 'in')).toBeNull();
    expect(pi.error).toBe('Type a number (or an expression) for X and Y');
    expect(pi.open).toBe(true);
    pi.key('Backspace');
    pi.key('3');
    const p = pi.commit({}, 'in')!;
    expect(p[0]).toBeCloseTo(50.8, 12);
    expect(p[1]).toBeCloseTo(76.2, 12);
  });
});
