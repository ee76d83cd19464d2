// Editing dimensions from their labels, through the editor core: a click, a double click or a
// right click then Edit Dimension on a label opens its value box holding the value; a new value
// resizes the sketch as one undo step; dimensioning what already has a dimension opens that one;
// and a new dimension's box offers what it measures.
import { describe, expect, it } from 'vitest';
import type { V2 } from '../../model/types';
import { dimLabelAnchor } from '../dims';
import { drive, st } from '../testing/toolDriver';
import { stepOpenSketch } from './session';

/** An 80 × 50 rectangle typed from the origin, with the label of its 80 and the line it measures. */
function plate() {
  const d = drive('rect');
  d.click([0, 0]);
  d.core.move([5, 5]);
  d.keys('8', '0', 'Tab', '5', '0', 'Enter');
  d.use('select');
  const s = d.sketch();
  const width = s.constraints.find((c) => c.kind === 'distance' && c.value === 80)!;
  const label = dimLabelAnchor(s, width, d.core.wpp)!;
  return { ...d, width, label, widthOf: () => spanX(d.sketch()) };
}

const spanX = (s: ReturnType<typeof st>['sketch']): number => {
  const xs = s!.points.filter((p) => p.id !== 'o').map((p) => p.x);
  return Math.max(...xs) - Math.min(...xs);
};

describe('dimension labels in the open sketch', () => {
  it('a click on a label with Select opens its value box with the value; 100 resizes, one undo step', () => {
    const d = plate();
    const past = st().skPast.length;
    d.click(d.label);
    expect(d.core.value).toMatchObject({ text: '80', edit: true, c: { id: d.width.id } });
    expect(st().sketchSel).toEqual([d.width.id]);
    d.keys('1', '0', '0', 'Enter');
    expect(d.core.value).toBeNull();
    expect(d.widthOf()).toBeCloseTo(100, 6);
    expect(st().skPast.length).toBe(past + 1);
    stepOpenSketch(true);
    expect(d.widthOf()).toBeCloseTo(80, 6);
  });

  it('a double click on a label opens it; a right click selects it for Edit Dimension', () => {
    const d = plate();
    d.core.down(d.label, false);
    d.core.up(d.label, true);
    d.core.down(d.label, false);
    d.core.up(d.label, true);
    d.core.doubleClick(d.label);
    expect(d.core.value).toMatchObject({ text: '80', edit: true });
    d.keys('Escape');
    st().setSketchSel([]);
    expect(d.core.contextAt(d.label)).toEqual({ busy: false, hasSel: true, dim: d.width.id });
    d.core.op('editDimension');
    expect(d.core.value).toMatchObject({ text: '80', edit: true, c: { id: d.width.id } });
  });

  it('Shift+click adds the dimension to the selection without opening it', () => {
    const d = plate();
    const line = d.width.refs[0];
    st().setSketchSel([line]);
    d.core.down(d.label, true);
    d.core.up(d.label, true, { shift: true, ctrl: false });
    expect(st().sketchSel).toEqual([line, d.width.id]);
    expect(d.core.value).toBeNull();
  });

  it('the Dimension tool opens the dimension a line already has, from the line or from the label', () => {
    const d = plate();
    d.use('dimension');
    const line = d.of('line').find((e) => e.id === d.width.refs[0])!;
    const [a, b] = [d.at(line.p1), d.at(line.p2)];
    const mid: V2 = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
    const count = d.sketch().constraints.length;
    d.click(mid, [mid[0], mid[1] - 12]);
    expect(d.core.value).toMatchObject({ text: '80', edit: true, c: { id: d.width.id } });
    d.keys('Escape');
    d.click(d.label);
    expect(d.core.value).toMatchObject({ edit: true, c: { id: d.width.id } });
    d.keys('9', '0', 'Enter');
    expect(d.sketch().constraints).toHaveLength(count);
    expect(d.widthOf()).toBeCloseTo(90, 6);
  });

  it.each<[string, V2[], V2[], string, string]>([
    [
      'a line offers its length',
      [
        [0, 0],
        [30, 0],
      ],
      [
        [15, 0],
        [15, -6],
      ],
      'distance',
      '30',
    ],
    [
      'a circle, placed by a second click, offers its diameter',
      [],
      [
        [20, 0],
        [30, 12],
      ],
      'diameter',
      '24',
    ],
  ])("%s as the new dimension's value", (_what, linePts, clicks, kind, text) => {
    const d = drive('line');
    if (linePts.length) {
      d.click(...linePts);
      d.keys('Escape');
    } else {
      d.use('circle');
      d.click([8, 0], [20, 0]);
    }
    d.use('dimension');
    d.click(...clicks);
    expect(d.core.value).toMatchObject({ text, c: { kind } });
    expect(d.core.value?.edit).toBeUndefined();
    // Enter takes the offered value; a typed key replaces it
    d.keys('Enter');
    expect(d.sketch().constraints.find((c) => c.kind === kind)?.value).toBeCloseTo(Number(text), 9);
  });

  it('drawing tools click through labels onto the sketch', () => {
    const d = plate();
    d.use('line');
    d.click(d.label);
    expect(d.core.chainLast).not.toBeNull();
    expect(d.core.value).toBeNull();
  });
});
