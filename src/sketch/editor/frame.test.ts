import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { ORIGIN_PLANES, type SketchData, type V2 } from '../../model/types';
import { EditorCore } from './core';
import { setSketch, startSketch, stepOpenSketch } from './session';
import { TRACK_TIP } from './track';

const st = () => useStore.getState();

function editor() {
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  const keys = (...ks: string[]) => ks.forEach((k) => core.key(k, false));
  return { core, keys, click: (...ps: V2[]) => ps.forEach((p) => core.click(p)) };
}

const circleOf = (s: SketchData) => s.entities.find((e) => e.kind === 'circle')!;
const radius = (s: SketchData) => {
  const c = circleOf(s);
  return c.kind === 'circle' ? c.r : NaN;
};

beforeEach(() => {
  resetStore();
  st().setOptions({ snap: { ...st().options.snap, grid: false } });
  startSketch(ORIGIN_PLANES.XY);
});

describe('the sketch editor frame', () => {
  it('recomputes the hover on every move: the nearest item, then nothing', () => {
    const e = editor();
    e.click([0, 10], [30, 10]);
    e.keys('Escape', 'Escape');
    const line = st().sketch!.entities[0];
    e.core.move([15, 10.4]);
    expect(e.core.hovered).toBe(line.id);
    e.core.move([30.2, 10]);
    expect(e.core.hovered).toBe(st().sketch!.points.find((p) => p.x === 30)!.id);
    e.core.move([15, 40]);
    expect(e.core.hovered).toBeNull();
  });

  it("a press on a circle's edge drags its radius, held at 1e-3, as one undo step", () => {
    const e = editor();
    st().setSketchTool('circle');
    e.click([20, 20], [30, 20]);
    st().setSketchTool('select');
    const centre = st().sketch!.points.find((p) => p.x === 20 && p.y === 20)!;
    const steps = st().skPast.length;
    expect(e.core.down([30, 20], false)).toBe(true);
    e.core.move([20, 35]);
    expect(radius(st().sketch!)).toBeCloseTo(15, 6);
    e.core.move([20, 20]);
    expect(radius(st().sketch!)).toBeCloseTo(1e-3, 9);
    e.core.up([20, 20], false);
    const c = st().sketch!.points.find((p) => p.id === centre.id)!;
    expect([c.x, c.y]).toEqual([20, 20]);
    expect(st().skPast.length).toBe(steps + 1);
    stepOpenSketch(true);
    expect(radius(st().sketch!)).toBeCloseTo(10, 9);
  });

  it('a fully fixed point does not move when dragged', () => {
    const e = editor();
    // with Select: a press-drag-release with the line tool draws a line
    st().setSketchTool('select');
    st().setSketchTool('select');
    const before = st().sketch;
    expect(e.core.down([0, 0], false)).toBe(true);
    e.core.move([5, 5]);
    e.core.up([5, 5], false);
    expect(st().sketch!.points.find((p) => p.id === 'o')).toMatchObject({ x: 0, y: 0 });
    expect(st().sketch!.points).toEqual(before!.points);
  });

  it('a point on a circle dragged off it runs around the circle', () => {
    const e = editor();
    setSketch({
      points: [
        { id: 'o', x: 0, y: 0, fixed: true },
        { id: 'q', x: 10, y: 0 },
      ],
      entities: [{ id: 'ci', kind: 'circle', c: 'o', r: 10 }],
      constraints: [
        { id: 'k', kind: 'pointOnCircle', refs: ['q', 'ci'] },
        { id: 'r', kind: 'radius', refs: ['ci'], value: 10 },
      ],
    });
    st().setSketchTool('select');
    expect(e.core.down([10, 0], false)).toBe(true);
    e.core.move([10, 10]);
    e.core.up([10, 10], false);
    const q = st().sketch!.points.find((p) => p.id === 'q')!;
    expect(Math.hypot(q.x, q.y)).toBeCloseTo(10, 6);
    expect(q.y).toBeGreaterThan(1);
  });

  it('typing a number while a point is awaited opens X and Y; Enter clicks exactly there', () => {
    const e = editor();
    st().setSketchTool('point');
    e.core.move([3, 4]);
    e.keys('1', '2', '.', '5', 'Tab', '7', 'Enter');
    expect(e.core.precise.open).toBe(false);
    const made = st().sketch!.points.filter((p) => p.id !== 'o');
    expect(made.map((p) => [p.x, p.y])).toEqual([[12.5, 7]]);
  });

  it('refuses an X and Y that do not evaluate and keeps the boxes open', () => {
    const e = editor();
    st().setSketchTool('line');
    e.keys('(', 'Enter');
    expect(e.core.precise.open).toBe(true);
    expect(st().message?.text).toBe('Type a number (or an expression) for X and Y');
    e.keys('Escape');
    expect(e.core.precise.open).toBe(false);
  });

  it('tracks from the last circle: a typed distance places the next centre and dimensions it', () => {
    const e = editor();
    st().setSketchTool('circle');
    e.click([0, 20], [5, 20]);
    e.core.move([60, 21]);
    expect(e.core.stage()).toEqual({ kind: 'track', ref: [0, 20] });
    expect(e.core.prompt()?.tip).toBe(TRACK_TIP);
    e.keys('8', '0', 'Enter');
    e.click([85, 20]);
    const s = st().sketch!;
    const circles = s.entities.filter((x) => x.kind === 'circle');
    expect(circles).toHaveLength(2);
    const second = circles[1].kind === 'circle' ? s.points.find((p) => p.id === circles[1].c)! : null;
    expect([second!.x, second!.y]).toEqual([80, 20]);
    const dim = s.constraints.find((c) => c.kind === 'distance' && c.value === 80);
    expect(dim?.refs).toEqual([circles[0].kind === 'circle' ? circles[0].c : '', second!.id]);
    expect(s.constraints.some((c) => c.kind === 'horizontal' && c.refs.length === 2)).toBe(true);
  });

  it('a new tool drops the tracking reference', () => {
    const e = editor();
    st().setSketchTool('point');
    e.click([5, 5]);
    expect(e.core.stage()?.kind).toBe('track');
    e.core.tracking.drop();
    expect(e.core.stage()).toBeNull();
  });

  it('OK ends a running chain, then returns to Select; Cancel drops the dimension being placed', () => {
    const e = editor();
    e.click([0, 0], [20, 0]);
    expect(e.core.busy).toBe(true);
    e.core.ok();
    expect([e.core.chainLast, st().sketchTool]).toEqual([null, 'line']);
    e.core.ok();
    expect(st().sketchTool).toBe('select');
    st().setSketchTool('dimension');
    e.click([10, 0], [10, -6]);
    expect(e.core.value).not.toBeNull();
    e.core.cancel();
    expect([e.core.value, st().sketchTool]).toEqual([null, 'select']);
  });

  it('OK places typed values like Enter', () => {
    const e = editor();
    e.click([0, 0]);
    e.core.move([10, 1]);
    e.keys('2', '5');
    e.core.ok();
    const line = st().sketch!.entities.find((x) => x.kind === 'line');
    expect(line).toBeDefined();
    expect(st().sketch!.constraints.find((c) => c.kind === 'distance')?.value).toBe(25);
  });
});
