// The card an open sketch shows in the property panel: its counts, its status in words and colour
// as the solver left it, and the tip on typed values in the document's unit; nothing outside a sketch.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { SketchData } from '../../model/types';
import { mount, settle, unmountAll } from '../../widgets/testing/dom';
import { constructionTip, SketchStatusCard } from './SketchStatusCard';

/** A triangle of three lines, two of them held horizontal and vertical. */
const triangle: SketchData = {
  points: [
    { id: 'o', x: 0, y: 0, fixed: true },
    { id: 'a', x: 10, y: 0 },
    { id: 'b', x: 0, y: 10 },
  ],
  entities: [
    { id: 'l1', kind: 'line', p1: 'o', p2: 'a' },
    { id: 'l2', kind: 'line', p1: 'a', p2: 'b' },
    { id: 'l3', kind: 'line', p1: 'b', p2: 'o' },
  ],
  constraints: [
    { id: 'c1', kind: 'horizontal', refs: ['l1'] },
    { id: 'c2', kind: 'vertical', refs: ['l3'] },
  ],
};

/** The card's rows as "term: value", its status row's colour class and its typed-value tip. */
function shown(host: HTMLElement) {
  const rows = [...host.querySelectorAll('dl > div')];
  return {
    rows: rows.map((r) => `${r.querySelector('dt')!.textContent}: ${r.querySelector('dd')!.textContent}`),
    status: rows[2].className,
    units: [...host.querySelectorAll('.sk-tips code')].map((c) => c.textContent).slice(3),
  };
}

beforeEach(() => resetStore());
afterEach(() => unmountAll());

describe('the sketch status card', () => {
  it.each([
    [true, 0, 'Fully constrained', 'ok'],
    [true, 3, '3 DOF free to move', 'free'],
    [false, 0, 'Conflict over-constrained', 'bad'],
    [false, 2, 'Conflict over-constrained', 'bad'],
  ] as const)('solved %s with %d free shows "%s" in the %s colour', (solveOk, dof, status, colour) => {
    useStore.setState({ mode: 'sketch', sketch: triangle, solveOk, dof });
    const card = shown(mount(<SketchStatusCard />));
    expect(card.rows).toEqual(['Entities: 3', 'Constraints: 2', `Status: ${status}`]);
    expect(card.status).toBe(colour);
  });

  it('follows the sketch as it changes', () => {
    useStore.setState({ mode: 'sketch', sketch: triangle, solveOk: true, dof: 3 });
    const host = mount(<SketchStatusCard />);
    settle(() =>
      useStore.setState({
        sketch: {
          ...triangle,
          constraints: [...triangle.constraints, { id: 'c3', kind: 'distance', refs: ['o', 'a'], value: 10 }],
        },
        dof: 0,
      }),
    );
    expect(shown(host).rows).toEqual(['Entities: 3', 'Constraints: 3', 'Status: Fully constrained']);
  });

  it.each([
    ['mm', ['1/4 in', '2"']],
    ['in', ['3/8', '1 1/4', '12 mm']],
  ] as const)('offers the units a value may be typed in beside a %s document', (units, examples) => {
    useStore.setState({ mode: 'sketch', sketch: triangle, units });
    expect(shown(mount(<SketchStatusCard />)).units).toEqual(examples);
  });

  it('shows nothing outside a sketch', () => {
    useStore.setState({ mode: 'model', sketch: triangle });
    expect(mount(<SketchStatusCard />).childElementCount).toBe(0);
  });
});

describe('the construction tip', () => {
  it('names the sketch tab button and no key that does something else (X is Trim)', () => {
    const tip = constructionTip();
    expect(tip).toBe(
      'Select lines and press Construction on the Format panel (or right-click) for revolve axes and helper lines.',
    );
  });
});
