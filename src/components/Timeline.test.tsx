// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Command } from '../model/session';
import { useStore, type StoreState } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import type { Feature, FeatureType } from '../model/types';
import { Timeline } from './Timeline';
import {
  change,
  click,
  doubleClick,
  fire,
  menuEntries,
  menuItem,
  mount,
  rightClick,
  type Mounted,
} from './testing/browserKit';

const st = () => useStore.getState();
const f = (id: string, type: FeatureType = 'extrude', extra: object = {}): Feature =>
  ({ id, name: id, type, ...extra }) as Feature;
const four = () => [f('S1', 'sketch'), f('E1'), f('P1', 'workPlane'), f('E2')];
const running: Command = { kind: 'fillet', draft: f('d', 'fillet'), pick: 'edge' };

let view: Mounted;
function show(patch: Partial<StoreState> = {}): HTMLElement {
  change(() => useStore.setState(patch));
  view = mount(<Timeline />);
  return view.el;
}
/** The strip written out: feature ids with "|" for the marker handle. */
const strip = () =>
  Array.from(view.el.querySelectorAll('.tl-strip > *'), (el) =>
    el.classList.contains('tl-marker') ? '|' : (el.getAttribute('data-feature') ?? ''),
  ).join(' ');
const item = (id: string) => view.el.querySelector<HTMLElement>(`.tl-item[data-feature="${id}"]`)!;
const handle = () => view.el.querySelector<HTMLElement>('.tl-marker')!;
const step = (label: string) => view.el.querySelector<HTMLButtonElement>(`.tl-step[title="${label}"]`)!;
const rolledBack = () =>
  Array.from(view.el.querySelectorAll('.tl-item.is-rolledBack'), (el) => el.getAttribute('data-feature'));

beforeEach(resetStore);
afterEach(() => {
  view?.unmount();
  vi.restoreAllMocks();
});

describe('the timeline strip', () => {
  it.each<[number | null, string]>([
    [null, 'S1 E1 P1 E2 |'],
    [0, '| S1 E1 P1 E2'],
    [2, 'S1 E1 | P1 E2'],
    [3, 'S1 E1 P1 | E2'],
  ])('with the marker at %s shows %s', (marker, want) => {
    show({ features: four(), marker });
    expect(strip()).toBe(want);
    expect(handle().title).toBe('Drag to roll back the history');
  });

  it('says where features will appear when there are none', () => {
    show();
    expect(view.el.querySelector('.tl-strip')?.textContent).toBe('Timeline · features appear here as you model');
    expect(handle()).toBeNull();
  });

  it('colours icons by kind and draws the row states', () => {
    show({
      features: [...four(), f('F1', 'fillet', { suppressed: true })],
      marker: 3,
      featureSel: 'E1',
      result: { features: [{ id: 'E1', ok: false, error: 'No profile' }], bodies: [], meshes: [] },
    });
    expect(item('S1').className).toContain('tint-info');
    expect(item('P1').className).toContain('tint-warn');
    expect(item('E1').className).toContain('tint-accent');
    expect(item('E1').className).toContain('is-failed');
    expect(item('E1').className).toContain('is-selected');
    expect(item('E1').title).toBe(
      'E1 · Extrusion · No profile · click to select (Delete removes it), double-click to edit',
    );
    expect(rolledBack()).toEqual(['E2', 'F1']);
    expect(item('F1').className).toContain('is-suppressed');
  });

  it('selects on a click and clears on a second', () => {
    show({ features: four() });
    click(item('E1'));
    expect(st().featureSel).toBe('E1');
    click(item('E1'));
    expect(st().featureSel).toBeNull();
  });

  it('asks to edit on a double click, but not a rolled-back feature', () => {
    show({ features: four(), marker: 2 });
    doubleClick(item('P1'));
    expect(st().command).toBeNull();
    doubleClick(item('E1'));
    expect(st().command).toMatchObject({ editId: 'E1' });
  });
});

describe('the step buttons', () => {
  it.each<[string, number | null, number | null]>([
    ['Beginning', null, 0],
    ['Step back', null, 3],
    ['Step back', 0, 0],
    ['Step forward', 2, 3],
    ['Step forward', 3, null], // one past the last active feature is the end
    ['End', 1, null],
  ])('%s from %s sets the marker to %s', (label, from, to) => {
    show({ features: four(), marker: from });
    click(step(label));
    expect(st().marker).toBe(to);
  });

  it.each<[string, Partial<StoreState>]>([
    ['a command runs', { command: running }],
    ['a sketch is open', { mode: 'sketch' }],
  ])('are disabled while %s', (_name, patch) => {
    show({ features: four(), ...patch });
    for (const label of ['Beginning', 'Step back', 'Step forward', 'End']) expect(step(label).disabled).toBe(true);
  });
});

describe('the timeline menu', () => {
  it('opens 150 px above the pointer with its entries', () => {
    show({ features: four() });
    rightClick(item('E1'), 300, 800);
    const menu = document.querySelector<HTMLElement>('.ctx-menu')!;
    expect([menu.style.left, menu.style.top]).toEqual(['300px', '650px']);
    expect(menuEntries()).toEqual(['Edit Feature', 'Roll History Marker Here', 'Suppress', '-', 'Delete']);
  });

  it('rolls the history back to the feature and suppresses it', () => {
    show({ features: four() });
    rightClick(item('P1'));
    click(menuItem('Roll History Marker Here'));
    expect(st().marker).toBe(2);
    expect(strip()).toBe('S1 E1 | P1 E2');
    rightClick(item('E1'));
    click(menuItem('Suppress'));
    expect(st().features[1].suppressed).toBe(true);
    rightClick(item('E1'));
    expect(menuEntries()).toContain('Unsuppress');
  });

  it('cannot roll the marker while a command runs, and a click on the timeline closes the menu', () => {
    show({ features: four(), command: running });
    rightClick(item('P1'));
    expect(menuEntries()).toContain('Roll History Marker Here (off)');
    click(view.el.querySelector('.tl-strip')!);
    expect(menuEntries()).toEqual([]);
  });
});

describe('dragging the marker', () => {
  // items 30 px wide, 40 px apart from x = 100: middles at 115, 155, 195, 235
  function laidOut() {
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
      const items = Array.from(this.parentElement?.querySelectorAll('.tl-item') ?? []);
      const i = items.indexOf(this);
      return { left: 100 + 40 * Math.max(0, i), width: 30, top: 0, height: 30 } as DOMRect;
    });
  }

  it('shows the rollback while dragging and sets the marker where released', () => {
    show({ features: four() });
    laidOut();
    fire(handle(), 'pointerdown', { clientX: 260 });
    fire(window, 'pointermove', { clientX: 150 });
    expect(strip()).toBe('S1 | E1 P1 E2');
    expect(rolledBack()).toEqual(['E1', 'P1', 'E2']);
    expect(st().marker).toBeNull(); // nothing moves until the release
    fire(window, 'pointermove', { clientX: 200 });
    fire(window, 'pointerup', { clientX: 200 });
    expect(st().marker).toBe(3);
    expect(strip()).toBe('S1 E1 P1 | E2');
    // later moves of the pointer drag nothing
    fire(window, 'pointermove', { clientX: 50 });
    expect(strip()).toBe('S1 E1 P1 | E2');
  });

  it.each<[number, number | null]>([
    [50, 0],
    [400, null], // past the last item: no rollback
  ])('released at x = %s sets the marker to %s', (x, want) => {
    show({ features: four(), marker: 2 });
    laidOut();
    fire(handle(), 'pointerdown', { clientX: 140 });
    fire(window, 'pointerup', { clientX: x });
    expect(st().marker).toBe(want);
  });

  it('ignores a drag while a command runs', () => {
    show({ features: four(), marker: 2, command: running });
    laidOut();
    fire(handle(), 'pointerdown', { clientX: 140 });
    fire(window, 'pointermove', { clientX: 400 });
    fire(window, 'pointerup', { clientX: 400 });
    expect(st().marker).toBe(2);
    expect(strip()).toBe('S1 E1 | P1 E2');
  });
});
