import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type V2 } from '../../model/types';
import { EditorCore, ESCAPE_LAST } from './core';
import { finishSketch, startSketch, stepOpenSketch } from './session';

const st = () => useStore.getState();

/** A pointer driver: clicks and keys in sketch coordinates, with snapping on its defaults. */
function driver() {
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  return {
    core,
    click: (...pts: V2[]) => pts.forEach((p) => core.click(p)),
    keys: (...keys: string[]) => keys.forEach((k) => core.key(k, false)),
    drag: (from: V2, ...to: V2[]) => {
      core.down(from, false);
      to.forEach((p) => core.move(p));
      core.up(to[to.length - 1], false);
    },
  };
}

beforeEach(() => {
  resetStore();
  st().setOptions({ snap: { ...st().options.snap, grid: false } });
  startSketch(ORIGIN_PLANES.XY);
});

describe('the sketch editor logic', () => {
  it('closes a triangle on its first point, ends the chain and finishes with one profile', () => {
    const d = driver();
    d.click([0, 0], [30, 0], [15, 25], [0, 0]);
    const s = st().sketch!;
    expect(s.entities).toHaveLength(3);
    expect(d.core.chainLast).toBeNull();
    const name = st().features[0].name;
    finishSketch();
    expect(st().message?.text).toBe(`${name}: 1 closed profile`);
  });

  it('"40", Tab, "90" makes a vertical line of 40 with no angle dimension', () => {
    const d = driver();
    d.click([10, 10]);
    d.core.move([13, 12]);
    d.keys('4', '0', 'Tab', '9', '0', 'Enter');
    const s = st().sketch!;
    const line = s.entities.find((e) => e.kind === 'line')!;
    expect(s.constraints.filter((c) => c.refs.includes(line.id)).map((c) => [c.kind, c.value])).toEqual([
      ['distance', 40],
      ['vertical', undefined],
    ]);
    const end = s.points.find((p) => line.kind === 'line' && p.id === line.p2)!;
    expect([end.x, end.y]).toEqual([10, 50]);
  });

  it.each([
    ['a negative length', ['-', '5', 'Enter'], 'Enter a positive value'],
    ['an angle that is no number', ['4', '0', 'Tab', '(', 'Enter'], 'Enter an angle'],
  ])('refuses %s, keeps the box and changes nothing', (_name, keys, text) => {
    const d = driver();
    d.click([0, 0]);
    const before = st().sketch;
    d.keys(...keys);
    expect(st().message?.text).toBe(text);
    expect(d.core.boxes.error).toBe(text);
    expect(st().sketch).toBe(before);
  });

  it('steps back with Escape, ending in the hint and never leaving the sketch', () => {
    const d = driver();
    d.click([0, 0], [20, 5]);
    d.keys('7');
    d.keys('Escape');
    expect(d.core.boxes.busy).toBe(false);
    expect(d.core.chainLast).not.toBeNull();
    d.keys('Escape');
    expect(d.core.chainLast).toBeNull();
    expect(st().sketchTool).toBe('line');
    d.keys('Escape');
    expect(st().sketchTool).toBe('select');
    d.keys('Escape');
    expect(st().message?.text).toBe(ESCAPE_LAST);
    expect(st().mode).toBe('sketch');
  });

  it('a drag with Select is one undo step and keeps a horizontal line horizontal', () => {
    const d = driver();
    d.click([0, 10], [30, 10.5]);
    d.keys('Escape', 'Escape');
    const steps = st().skPast.length;
    const line = st().sketch!.entities[0];
    expect(st().sketch!.constraints.some((c) => c.kind === 'horizontal')).toBe(true);
    d.drag([30, 10], [30, 14], [30, 18], [31, 20]);
    const s = st().sketch!;
    const ys = s.points.filter((p) => line.kind === 'line' && (p.id === line.p1 || p.id === line.p2)).map((p) => p.y);
    expect(ys[0]).toBeCloseTo(ys[1], 9);
    expect(ys[1]).toBeCloseTo(20, 6);
    expect(st().skPast.length).toBe(steps + 1);
    stepOpenSketch(true);
    expect(st().sketch!.points.find((p) => line.kind === 'line' && p.id === line.p2)!.y).toBeCloseTo(10, 9);
  });

  it('draws a rectangle with typed width and height as dimensions', () => {
    const d = driver();
    st().setSketchTool('rect');
    d.click([0, 0]);
    d.core.move([5, 5]);
    d.keys('2', '0', 'Tab', '1', '0', 'Enter');
    const s = st().sketch!;
    expect(s.entities.filter((e) => e.kind === 'line')).toHaveLength(4);
    expect(s.constraints.filter((c) => c.kind === 'distance').map((c) => c.value)).toEqual([20, 10]);
    const xs = s.points.map((p) => p.x);
    expect(Math.max(...xs)).toBeCloseTo(20, 9);
  });

  it('places a dimension from a typed value and refuses an unknown name', () => {
    const d = driver();
    d.click([0, 0], [30, 0]);
    d.keys('Escape');
    st().setSketchTool('dimension');
    d.click([15, 0], [15, -8]);
    expect(d.core.value).not.toBeNull();
    d.keys('d', '9', 'Enter');
    expect(d.core.value?.error).toBe('Not a valid value or expression (use d0, d1 ... to reference dimensions)');
    d.keys('Backspace', 'Backspace', '4', '0', 'Enter');
    expect(d.core.value).toBeNull();
    const dim = st().sketch!.constraints.find((c) => c.kind === 'distance')!;
    expect([dim.value, dim.name]).toEqual([40, 'd0']);
  });
});
