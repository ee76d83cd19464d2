// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import type { C3, Sketch3dFeature, V3 } from '../../model/types';
import { click, mount, press, settle, typeInto, unmountAll } from '../../widgets/testing/dom';
import { applySketch3d, CONFLICT_MESSAGE } from './applySketch3d';
import { Sketch3dConstraints } from './Sketch3dConstraints';

function start(points: V3[], constraints: C3[] = [], units: 'mm' | 'in' = 'mm'): HTMLElement {
  const draft: Sketch3dFeature = {
    id: 'f1',
    name: '3DSketch1',
    type: 'sketch3d',
    points,
    constraints,
  } as Sketch3dFeature;
  settle(() => useStore.setState({ units, command: { kind: 'sketch3d', draft, pick: 'edit3d' } }));
  return mount(<Sketch3dConstraints />);
}
const draft = (): Sketch3dFeature => useStore.getState().command!.draft as Sketch3dFeature;
const kinds = (): string[] => (draft().constraints ?? []).map((c) => c.kind);
const title = (host: HTMLElement, t: string, n = 0): HTMLElement =>
  host.querySelectorAll<HTMLElement>(`[title="${t}"]`)[n];
const state = (host: HTMLElement): string => host.querySelector('.sk3-state')?.textContent ?? '';
const lengthField = (host: HTMLElement, seg: number): HTMLInputElement =>
  host.querySelector<HTMLInputElement>(`[data-segment="${seg}"] .sk3-length`)!;
const button = (host: HTMLElement, text: string): HTMLButtonElement =>
  [...host.querySelectorAll('button')].find((b) => b.textContent === text) as HTMLButtonElement;

beforeEach(resetStore);
afterEach(unmountAll);

describe('the 3D sketch constraint panel', () => {
  it('an axisZ segment puts its second point straight above the first and shows 4 DOF', () => {
    const host = start([
      [0, 0, 0],
      [3, 4, 10],
    ]);
    expect(state(host)).toBe('6 DOF');
    click(title(host, 'Parallel to Z axis'));
    const [a, b] = draft().points;
    expect(b[0]).toBeCloseTo(a[0], 9);
    expect(b[1]).toBeCloseTo(a[1], 9);
    expect(state(host)).toBe('4 DOF');
    expect(title(host, 'Parallel to Z axis').getAttribute('aria-pressed')).toBe('true');
    expect(title(host, 'Parallel to Z axis').style.color).toBe('rgb(79, 179, 255)');
    // one step of the draft history
    expect(useStore.getState().command!.hist).toHaveLength(1);
  });

  it('choosing another axis replaces the first, choosing the active one removes it', () => {
    // the point was moved in the view after the axis was set: it stays put until the next change
    const host = start(
      [
        [0, 0, 0],
        [8, 6, 0],
      ],
      [{ id: 'c3y', kind: 'axisY', a: 0 }],
    );
    click(title(host, 'Parallel to X axis'));
    expect(kinds()).toEqual(['axisX']);
    click(title(host, 'Parallel to X axis'));
    expect(kinds()).toEqual([]);
  });

  it('a fixed point with every segment given an axis and a length is fully constrained', () => {
    const host = start([
      [0, 0, 0],
      [9, 1, 0],
      [9, 6, 1],
    ]);
    click(title(host, 'Fix point'));
    click(title(host, 'Parallel to X axis', 0));
    click(title(host, 'Parallel to Y axis', 1));
    for (const [seg, text] of [
      [0, '10'],
      [1, '5'],
    ] as const) {
      typeInto(lengthField(host, seg), text);
      press(lengthField(host, seg), 'Enter');
    }
    expect(state(host)).toBe('Fully constrained');
    expect(draft().points[2]).toEqual([expect.closeTo(10, 9), expect.closeTo(5, 9), expect.closeTo(0, 9)]);
    expect(host.querySelector('[data-point="2"] .sk3-coords')!.textContent).toBe('10.00, 5.00, 0.00');
  });

  it('a conflicting relation is refused with its message and changes nothing', () => {
    const host = start(
      [
        [10, 0, 0],
        [0, 0, 0],
        [0, 10, 0],
      ],
      [
        { id: 'c3a', kind: 'axisX', a: 0 },
        { id: 'c3b', kind: 'axisY', a: 1 },
      ],
    );
    const before = draft();
    expect(button(host, 'Add').disabled).toBe(false);
    click(button(host, 'Add'));
    expect(useStore.getState().message).toEqual({ text: CONFLICT_MESSAGE, level: 'error' });
    expect(draft()).toBe(before);
  });

  it('parallel on segments at 90° about a fixed middle point turns the free segment and lists the relation', () => {
    const host = start(
      [
        [10, 0, 0],
        [0, 0, 0],
        [0, 10, 0],
      ],
      [{ id: 'c3f', kind: 'fix', a: 1 }],
    );
    click(button(host, 'Add'));
    expect(kinds()).toEqual(['fix', 'parallel']);
    expect(host.querySelector('.sk3-relation')!.textContent).toBe('Parallel S1 · S2');
    click(title(host, 'Remove relation'));
    expect(kinds()).toEqual(['fix']);
  });

  it('Add is disabled for one segment twice', () => {
    const host = start([
      [0, 0, 0],
      [1, 0, 0],
      [1, 1, 0],
    ]);
    const second = host.querySelector<HTMLSelectElement>('[aria-label="Second segment"]')!;
    settle(() => {
      second.value = '0';
      second.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(button(host, 'Add').disabled).toBe(true);
  });

  it('a typed length dimensions the segment, a wrong one is refused, clearing removes it', () => {
    const host = start(
      [
        [0, 0, 0],
        [25.4, 0, 0],
      ],
      [],
      'in',
    );
    expect(lengthField(host, 0).value).toBe('1.000');
    typeInto(lengthField(host, 0), '-2');
    press(lengthField(host, 0), 'Enter');
    expect(useStore.getState().message).toEqual({ text: 'Enter a positive length', level: 'error' });
    expect(kinds()).toEqual([]);
    typeInto(lengthField(host, 0), '2');
    press(lengthField(host, 0), 'Enter');
    expect(draft().constraints).toEqual([expect.objectContaining({ kind: 'length', a: 0, value: 50.8 })]);
    const [p, q] = draft().points;
    expect(Math.hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2])).toBeCloseTo(50.8, 9);
    expect(title(host, 'Remove length')).toBeTruthy();
    typeInto(lengthField(host, 0), '');
    press(lengthField(host, 0), 'Enter');
    expect(kinds()).toEqual([]);
    expect(title(host, 'Remove length')).toBeUndefined();
  });

  it('Auto Constrain snaps a segment 2° off the Y axis and leaves one 4° off', () => {
    const t2 = (2 * Math.PI) / 180;
    const t4 = (4 * Math.PI) / 180;
    const host = start([
      [0, 0, 0],
      [10 * Math.sin(t2), 10 * Math.cos(t2), 0],
      [10 * Math.sin(t2) + 10 * Math.sin(t4), 10 * Math.cos(t2) + 10 * Math.cos(t4), 0],
    ]);
    click(button(host, 'Auto Constrain (snap to axes)'));
    expect(draft().constraints).toEqual([expect.objectContaining({ kind: 'axisY', a: 0 })]);
  });

  it('shows nothing without a running 3D sketch', () => {
    const host = mount(<Sketch3dConstraints />);
    expect(host.innerHTML).toBe('');
  });

  it('a point moved in the view is solved with it held', () => {
    start(
      [
        [0, 0, 0],
        [10, 0, 0],
        [10, 10, 0],
      ],
      [
        { id: 'c3f', kind: 'fix', a: 0 },
        { id: 'c3x', kind: 'axisX', a: 0 },
        { id: 'c3y', kind: 'axisY', a: 1 },
      ],
    );
    const moved: V3[] = [
      [0, 0, 0],
      [10, 0, 0],
      [14, 12, 0],
    ];
    settle(() => expect(applySketch3d(draft().constraints!, moved, [2])).toBe(true));
    expect(draft().points[2]).toEqual([14, 12, 0]);
    draft().points[1].forEach((v, k) => expect(v).toBeCloseTo([14, 0, 0][k], 9));
    expect(useStore.getState().command!.hist).toHaveLength(1);
  });
});
