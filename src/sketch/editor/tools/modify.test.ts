// The modify, pattern and corner tools driven through the editor logic as the view drives it:
// clicks, presses and keys in sketch coordinates against the store's open sketch.
import { beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../../model/store';
import { resetStore } from '../../../model/testing/storeFixtures';
import type { SketchTool } from '../../../model/session';
import { ORIGIN_PLANES, type SketchData, type SkEntity, type V2 } from '../../../model/types';
import { MSG } from '../../dims';
import { SketchIndex } from '../../snap/geom';
import { EditorCore } from '../core';
import { startSketch, stepOpenSketch } from '../session';
import { CHAMFER_FAILED, CLICK_CORNER, FILLET_FAILED } from './corner';
import { OFFSET_FAILED } from './offset';
import { COUNT_TOO_LOW, GRID_TOO_SMALL, MIRROR_LINE } from './patterns';
import { NOTHING_SELECTED } from './selectFirst';

const st = () => useStore.getState();
const sketch = (): SketchData => st().sketch!;
const message = () => st().message?.text ?? null;

function driver() {
  const core = new EditorCore();
  core.tol = 1;
  core.wpp = 0.125;
  const d = {
    core,
    /** chooses a tool as the ribbon does (the view resets the tool state on a change) */
    use: (tool: SketchTool) => {
      st().setSketchTool(tool);
      core.reset();
    },
    click: (...pts: V2[]) => pts.forEach((p) => core.click(p)),
    keys: (...keys: string[]) => keys.forEach((k) => core.key(k, false)),
    /** a press, moves and a release far from the press */
    drag: (from: V2, to: V2, shift = false) => {
      const mods = { shift, ctrl: false };
      if (!core.down(from, shift, mods)) throw new Error('press not taken');
      core.move([(from[0] + to[0]) / 2, (from[1] + to[1]) / 2]);
      core.move(to);
      core.up(to, false, mods);
    },
    line: (a: V2, b: V2): string => {
      d.use('line');
      const before = new Set(sketch().entities.map((e) => e.id));
      d.click(a, b);
      core.escape();
      return sketch().entities.find((e) => !before.has(e.id))!.id;
    },
    rect: (a: V2, b: V2): string[] => {
      d.use('rect');
      const before = new Set(sketch().entities.map((e) => e.id));
      d.click(a, b);
      return sketch()
        .entities.filter((e) => !before.has(e.id))
        .map((e) => e.id);
    },
    circle: (c: V2, r: number): string => {
      d.use('circle');
      const before = new Set(sketch().entities.map((e) => e.id));
      d.click(c, [c[0] + r, c[1]]);
      return sketch().entities.find((e) => !before.has(e.id))!.id;
    },
  };
  return d;
}

const entity = (id: string): SkEntity => sketch().entities.find((e) => e.id === id)!;
const pos = (id: string): V2 => new SketchIndex(sketch()).pos(id)!;
const ends = (id: string): [V2, V2] => new SketchIndex(sketch()).line(id)!;
const circles = () => sketch().entities.filter((e) => e.kind === 'circle');
const near = (a: V2, b: V2) => Math.hypot(a[0] - b[0], a[1] - b[1]) < 1e-6;

beforeEach(() => {
  resetStore();
  st().setOptions({ snap: { ...st().options.snap, grid: false, align: false } });
  startSketch(ORIGIN_PLANES.XY);
});

describe('the selection step', () => {
  it('says "Nothing selected" when Enter confirms an empty selection, then confirms a clicked one', () => {
    const d = driver();
    const line = d.line([10, 10], [30, 14]);
    d.use('rotate');
    expect(d.core.prompt()?.step).toBe('Step 1: select what to rotate  ·  click it, or drag a box');
    d.keys('Enter');
    expect(message()).toBe(NOTHING_SELECTED);
    d.click([20, 12]);
    expect(st().sketchSel).toEqual([line]);
    expect(d.core.prompt()?.step).toBe('Step 1: 1 selected  ·  click more, or press OK / Enter to continue');
    d.keys('Enter');
    expect(d.core.prompt()?.step).toBe('Step 2: click the centre of rotation');
  });

  it('starts confirmed when Move / Copy is chosen with an entity selected', () => {
    const d = driver();
    const line = d.line([10, 10], [30, 14]);
    d.use('select');
    st().setSketchSel([line]);
    d.core.op('moveCopy');
    d.core.reset();
    expect(st().sketchTool).toBe('move');
    expect(st().sketchSel).toEqual([line]);
    expect(d.core.prompt()?.step).toBe('Step 2: click the base point  ·  or drag the geometry to its new place');
  });

  it('Escape drops the base point first, then leaves for Select; an unconfirmed selection keeps the tool busy', () => {
    const d = driver();
    const c = d.circle([10, 10], 2);
    d.use('copy');
    expect(d.core.busy).toBe(false);
    d.click([12, 10]);
    expect(d.core.busy).toBe(true);
    d.keys('Enter');
    expect(d.core.busy).toBe(false);
    d.click([40, 40]);
    expect(d.core.busy).toBe(true);
    d.keys('Escape');
    expect(d.core.prompt()?.step).toBe('Step 2: click the base point  ·  or drag the geometry to its new place');
    expect(st().sketchSel).toEqual([c]);
    d.keys('Escape');
    expect(st().sketchTool).toBe('select');
  });

  it('a drag on empty space selects with a box; Shift adds', () => {
    const d = driver();
    const a = d.circle([0, 0], 3);
    const b = d.circle([20, 0], 3);
    d.use('copy');
    d.drag([-5, -5], [5, 5]);
    expect(st().sketchSel).toEqual([a]);
    d.drag([15, -5], [25, 5], true);
    expect(st().sketchSel).toEqual([a, b]);
    d.drag([15, -5], [25, 5]);
    expect(st().sketchSel).toEqual([b]);
  });
});

describe('Move, Copy and Stretch', () => {
  it('moves by base and target as one undo step, then returns to Select', () => {
    const d = driver();
    const line = d.line([10, 10], [30, 14]);
    d.use('move');
    d.click([20, 12]);
    d.keys('Enter');
    const steps = st().skPast.length;
    d.click([10, 10], [15, 40]);
    expect(ends(line)[0]).toEqual([15, 40]);
    expect(ends(line)[1][0]).toBeCloseTo(35, 9);
    expect(st().sketchTool).toBe('select');
    expect(st().skPast.length).toBe(steps + 1);
    stepOpenSketch(true);
    expect(ends(line)[0]).toEqual([10, 10]);
  });

  it('moves by a typed distance and angle from the base point', () => {
    const d = driver();
    const c = d.circle([10, 10], 2);
    d.use('select');
    st().setSketchSel([c]);
    d.use('move');
    d.click([50, 50]);
    d.core.move([52, 53]);
    expect(d.core.prompt()?.step).toBe('Step 3: click the new position  ·  or type the distance, Tab, the angle');
    d.keys('1', '0', 'Tab', '9', '0', 'Enter');
    const centre = pos((entity(c) as { c: string }).c);
    expect(centre[0]).toBeCloseTo(10, 9);
    expect(centre[1]).toBeCloseTo(20, 9);
  });

  it('Copy stays on for more copies, each tied to its source', () => {
    const d = driver();
    d.circle([0, 30], 2);
    d.use('copy');
    d.click([2, 30]);
    d.keys('Enter');
    d.click([40, 0], [50, 0]);
    d.click([40, 0], [60, 0]);
    expect(st().sketchTool).toBe('copy');
    expect(circles().map((e) => pos((e as { c: string }).c)[0])).toEqual([0, 10, 20]);
    expect(sketch().constraints.filter((k) => k.kind === 'equal')).toHaveLength(2);
  });

  it('a press on the geometry dragged away moves it, the pressed line joining the selection', () => {
    const d = driver();
    const line = d.line([10, 10], [30, 14]);
    d.use('move');
    d.drag([20, 12], [20, 32]);
    expect(ends(line)[0][1]).toBeCloseTo(30, 9);
    expect(ends(line)[1][1]).toBeCloseTo(34, 9);
    expect(st().sketchTool).toBe('select');
  });

  it('Stretch selects on the press and moves only the chosen points', () => {
    const d = driver();
    const [bottom, right, top] = d.rect([0, 0], [20, 10]);
    d.use('stretch');
    expect(d.core.down([20, 5], false)).toBe(true);
    d.core.up([20, 5], true);
    expect(st().sketchSel).toEqual([right]);
    d.keys('Enter');
    d.click([40, 40], [50, 40]);
    expect(ends(right).map((p) => p[0])).toEqual([30, 30]);
    expect(ends(bottom)[0]).toEqual([0, 0]);
    expect(ends(top)[1]).toEqual([0, 10]);
    expect(st().sketchTool).toBe('select');
  });
});

describe('Rotate and Scale', () => {
  it('rotates about the clicked centre by the typed angle', () => {
    const d = driver();
    const line = d.line([10, 0.5], [20, 6]);
    d.use('rotate');
    d.click([15, 3.25]);
    d.keys('Enter');
    d.click([0, 0]);
    expect(d.core.prompt()?.step).toBe('Type the angle  ·  Enter applies');
    d.keys('Enter');
    const [a, b] = ends(line);
    expect(a[0]).toBeCloseTo(-0.5, 9);
    expect(a[1]).toBeCloseTo(10, 9);
    expect(b[0]).toBeCloseTo(-6, 9);
    expect(b[1]).toBeCloseTo(20, 9);
  });

  it.each([
    ['90', [-5, 10], ['vertical', 'horizontal', 'vertical', 'horizontal']],
    [
      '30',
      [10 * Math.cos(Math.PI / 6) - 5 * Math.sin(Math.PI / 6), 10 * Math.sin(Math.PI / 6) + 5 * Math.cos(Math.PI / 6)],
      [],
    ],
  ])('turns a rectangle by %s° about a corner, its horizontal and vertical ties following', (angle, far, ties) => {
    const d = driver();
    const sides = d.rect([5, 5], [15, 10]);
    d.use('rotate');
    d.drag([-2, -2], [20, 20]);
    d.keys('Enter');
    d.click([5, 5]);
    d.keys(...angle, 'Enter');
    const at = (p: V2): V2 => [p[0] - 5, p[1] - 5];
    expect(near(at(ends(sides[1])[1]), far as V2)).toBe(true);
    const kinds = sides.map((id) => sketch().constraints.find((k) => k.refs[0] === id)?.kind).filter(Boolean);
    expect(kinds).toEqual(ties);
  });

  it.each([
    ['0', MSG.positive],
    ['-2', MSG.positive],
    ['x', MSG.positive],
  ])('refuses the scale factor %s and keeps the box open', (text, error) => {
    const d = driver();
    const c = d.circle([10, 10], 2);
    d.use('scale');
    d.click([12, 10]);
    d.keys('Enter');
    d.click([0, 0]);
    d.keys(...text, 'Enter');
    expect(message()).toBe(error);
    expect(d.core.form.open).toBe(true);
    expect((entity(c) as { r: number }).r).toBe(2);
  });

  it('scales about the base point by a positive factor', () => {
    const d = driver();
    const c = d.circle([10, 10], 2);
    d.use('scale');
    d.click([12, 10]);
    d.keys('Enter');
    d.click([0, 0]);
    d.keys('3', 'Enter');
    expect((entity(c) as { r: number }).r).toBeCloseTo(6, 9);
    expect(pos((entity(c) as { c: string }).c)).toEqual([30, 30]);
  });
});

describe('patterns and mirror', () => {
  it.each([
    ['4', '360', [90, 180, 270]],
    ['4', '180', [60, 120, 180]],
    ['2', '90', [90]],
  ])('a circular pattern of %s over %s° puts copies at %j', (count, angle, expected) => {
    const d = driver();
    const src = d.circle([10, 0], 1);
    d.use('skPatternCirc');
    d.click([11, 0]);
    d.keys('Enter');
    const steps = st().skPast.length;
    d.click([0, 0]);
    d.keys(...count, 'Tab', ...angle, 'Enter');
    const angles = circles()
      .filter((e) => e.id !== src)
      .map((e) => {
        const [x, y] = pos((e as { c: string }).c);
        return Math.round(((Math.atan2(y, x) * 180) / Math.PI + 360) % 360);
      })
      .sort((a, b) => a - b);
    expect(angles).toEqual(expected);
    expect(st().skPast.length).toBe(steps + 1);
  });

  it('refuses a circular count below 2', () => {
    const d = driver();
    d.circle([10, 0], 1);
    d.use('skPatternCirc');
    d.click([11, 0]);
    d.keys('Enter');
    d.click([0, 0]);
    d.keys('1', 'Enter');
    expect(message()).toBe(COUNT_TOO_LOW);
    expect(circles()).toHaveLength(1);
  });

  it.each([
    ['1', '1', GRID_TOO_SMALL, 0],
    ['-3', '-1', GRID_TOO_SMALL, 0],
    ['0', '4', GRID_TOO_SMALL, 0],
    ['1.6', '1', null, 1],
    ['2', '3', null, 5],
  ])('a rectangular pattern of %s by %s: %s', (cx, cy, error, copies) => {
    const d = driver();
    d.circle([5, 5], 1);
    d.use('skPatternRect');
    d.click([6, 5]);
    d.keys('Enter');
    expect(d.core.form.open).toBe(true);
    expect(d.core.form.texts).toEqual(['3', '20', '1', '20']);
    d.keys(...cx, 'Tab', 'Tab', ...cy, 'Tab', '5', 'Enter');
    expect(message()).toBe(error);
    expect(circles()).toHaveLength(1 + copies);
    if (!error) {
      expect(st().sketchTool).toBe('select');
      const centres = circles().map((e) => pos((e as { c: string }).c));
      expect(centres.some((p) => near(p, [25, 5]))).toBe(true);
      if (copies === 5) expect(centres.some((p) => near(p, [25, 10]))).toBe(true);
    }
  });

  it('offers the spacing and the offset distance in round inches in an inch document', () => {
    useStore.setState({ units: 'in' });
    const d = driver();
    d.circle([5, 5], 1);
    d.use('skPatternRect');
    d.click([6, 5]);
    d.keys('Enter');
    expect(d.core.form.texts).toEqual(['3', '0.8125', '1', '0.8125']);
    d.keys('Tab', 'Tab', '2', 'Enter');
    const centres = circles().map((e) => pos((e as { c: string }).c));
    expect(centres.some((p) => near(p, [5, 5 + 0.8125 * 25.4]))).toBe(true);
    d.use('offset');
    d.click([6, 5]);
    d.keys('Enter');
    expect(d.core.form.texts).toEqual(['0.0625']);
  });

  it('mirrors the selection about the clicked line, leaving the line itself', () => {
    const d = driver();
    const axis = d.line([0, -20], [0, 20]);
    const line = d.line([5, 3], [12, 9]);
    const c = d.circle([8, -6], 2);
    d.use('skMirror');
    d.click([8.5, 6], [10, -6], [0, 10]);
    expect(st().sketchSel).toEqual([line, c, axis]);
    d.keys('Enter');
    d.click([20, 20]);
    expect(message()).toBe(MIRROR_LINE);
    d.click([0, 10]);
    const s = sketch();
    expect(s.entities).toHaveLength(5);
    const copyLine = s.entities.find((e) => e.kind === 'line' && e.id !== axis && e.id !== line)!;
    const [a, b] = ends(copyLine.id);
    expect(near(a, [-5, 3])).toBe(true);
    expect(near(b, [-12, 9])).toBe(true);
    const copyCircle = circles().find((e) => e.id !== c)!;
    expect(near(pos((copyCircle as { c: string }).c), [-8, -6])).toBe(true);
    expect(s.constraints.filter((k) => k.kind === 'symmetric')).toHaveLength(3);
    expect(st().sketchTool).toBe('select');
  });
});

describe('Offset', () => {
  it('takes the whole rectangle with one click and offsets it outwards by the typed distance', () => {
    const d = driver();
    const sides = d.rect([0, 0], [20, 10]);
    d.line([40, 0], [50, 0]);
    d.use('offset');
    expect(d.core.prompt()?.step).toBe(
      'Step 1: select what to offset  ·  click it (a whole loop is taken), or drag a box',
    );
    d.click([10, 0]);
    expect([...st().sketchSel].sort()).toEqual([...sides].sort());
    d.keys('Enter');
    expect(d.core.form.texts).toEqual(['2']);
    d.keys('Enter');
    const xs = sketch().points.map((p) => p.x);
    const ys = sketch().points.map((p) => p.y);
    expect(Math.min(...xs)).toBeCloseTo(-2, 9);
    expect(Math.min(...ys)).toBeCloseTo(-2, 9);
    expect(Math.max(...ys)).toBeCloseTo(12, 9);
    expect(sketch().entities.filter((e) => e.kind === 'line')).toHaveLength(9);
    expect(st().sketchTool).toBe('select');
  });

  it('says so when the offset cannot be made and keeps the box', () => {
    const d = driver();
    d.circle([0, 0], 3);
    d.use('offset');
    d.click([3, 0]);
    d.keys('Enter', '-', '5', 'Enter');
    expect(message()).toBe(OFFSET_FAILED);
    expect(d.core.form.open).toBe(true);
  });
});

describe('Fillet and Chamfer', () => {
  it.each([
    ['empty space', [10, 30] as V2, CLICK_CORNER],
    ['the free end of a line', [40, 0] as V2, FILLET_FAILED],
  ])('a click on %s says what the fillet needs', (_where, at, text) => {
    const d = driver();
    d.rect([5, 5], [25, 15]);
    d.line([30, 0], [40, 0]);
    d.use('sketchFillet');
    d.click(at);
    expect(message()).toBe(text);
    expect(d.core.form.open).toBe(false);
  });

  it('fillets a corner with the radius typed, and offers that radius next', () => {
    const d = driver();
    d.rect([5, 5], [25, 15]);
    d.use('sketchFillet');
    expect(d.core.prompt()).toEqual({ step: 'Click the corner where two lines meet', tip: 'Then type the radius' });
    d.click([25, 15]);
    expect(d.core.form.texts).toEqual(['2']);
    d.keys('3', 'Enter');
    const arc = sketch().entities.find((e) => e.kind === 'arc')!;
    expect(sketch().constraints.find((k) => k.kind === 'radius' && k.refs[0] === arc.id)?.value).toBe(3);
    d.click([5, 5]);
    expect(d.core.form.texts).toEqual(['3']);
    d.keys('2', '0', 'Enter');
    expect(message()).toBe(FILLET_FAILED);
    expect(d.core.form.open).toBe(true);
  });

  it('chamfers with the first distance along the line nearest the click, the second equal when empty', () => {
    const d = driver();
    d.rect([5, 5], [25, 15]);
    d.use('sketchChamfer');
    d.click([24.8, 5.05]);
    expect(d.core.form.labels(0.125).map((l) => l.text)).toEqual(['Distance: 2', 'Distance 2: = equal']);
    d.keys('6', 'Tab', '3', 'Enter');
    const pts = () => sketch().points.map((p) => [p.x, p.y] as V2);
    expect(pts().some((p) => near(p, [19, 5]))).toBe(true);
    expect(pts().some((p) => near(p, [25, 8]))).toBe(true);
    d.click([5, 15]);
    d.keys('Enter');
    expect(pts().some((p) => near(p, [11, 15]))).toBe(true);
    expect(pts().some((p) => near(p, [5, 9]))).toBe(true);
    d.click([5, 5]);
    d.keys('5', '0', 'Enter');
    expect(message()).toBe(CHAMFER_FAILED);
  });
});
