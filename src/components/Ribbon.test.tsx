// The ribbon on the design store: the selected tab follows the environment and the sketch mode
// and otherwise stays where the user put it, and buttons run their registry actions and show their
// state.
// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMesh } from '../mesh/store';
import { useStore } from '../model/store';
import { resetStore } from '../model/testing/storeFixtures';
import { emptySketch, type Feature } from '../model/types';
import { click, mount, unmountAll } from '../widgets/testing/dom';
import { withEnvironments } from '../model/testing/environments';
import { formEnvironment } from '../form/environment';
import { meshEnvironment } from '../mesh/install';
import { partEnvironment, sheetEnvironment } from '../part/environment';
import { sketchEnvironment } from '../sketch/editor/environment';
import { Ribbon } from './Ribbon';

const sketchFeature: Feature = {
  id: 's1',
  name: 'Sketch1',
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: emptySketch(),
  geom: [],
  regions: [{ loops: [] }],
};

let host: HTMLElement;
const st = () => useStore.getState();
const selected = () => host.querySelector('.rb-tab.selected')!.textContent;
const tab = (label: string) => [...host.querySelectorAll<HTMLElement>('.rb-tab')].find((t) => t.textContent === label)!;
const button = (label: string) =>
  [...host.querySelectorAll<HTMLButtonElement>('.rb-btn')].find((b) => b.textContent === label)!;
const set = (patch: Partial<ReturnType<typeof useStore.getState>>) => act(() => useStore.setState(patch));

// the part's tabs with sheet metal's and the sketch's; the form's way in sits on the 3D Model
// tab; the mesh environment brings the Mesh tab
let stop = () => {};
beforeEach(() => {
  resetStore();
  stop = withEnvironments(sketchEnvironment, meshEnvironment, formEnvironment, sheetEnvironment, partEnvironment);
});
afterEach(() => {
  unmountAll();
  stop();
});

describe('Ribbon', () => {
  beforeEach(() => {
    host = mount(<Ribbon />);
  });

  it("selects the environment's tab, the sketch while one is open, and keeps the user's choice", () => {
    expect(selected()).toBe('3D Model');
    click(tab('View'));
    expect(selected()).toBe('View');
    set({ command: null });
    expect(selected()).toBe('View');
    set({ env: 'sheet' });
    expect(selected()).toBe('Sheet Metal');
    set({ mode: 'sketch' });
    expect(selected()).toBe('Sketch');
    set({ mode: 'model' });
    expect(selected()).toBe('Sheet Metal');
    set({ env: 'model' });
    expect(selected()).toBe('3D Model');
  });

  it('a View button shows its setting and toggles it', () => {
    click(tab('View'));
    const grid = () => button('Grid');
    const was = grid().classList.contains('active');
    click(grid());
    expect(grid().classList.contains('active')).toBe(!was);
    expect(st().view.grid).toBe(!was);
  });

  it('the surface tab starts surfaces and never draws a running command as its own', () => {
    set({ features: [sketchFeature] });
    click(tab('Surface'));
    click(button('Patch'));
    expect(st().command?.kind).toBe('patch');
    expect(button('Patch').classList.contains('active')).toBe(false);
    click(tab('3D Model'));
    click(button('Extrude'));
    expect(button('Extrude').classList.contains('active')).toBe(true);
  });

  it('the theme button offers the other theme, the system\'s under "system"', () => {
    click(tab('View'));
    set({ options: { ...st().options, theme: 'dark' } });
    expect(button('Light Mode')).toBeDefined();
    vi.stubGlobal('matchMedia', (q: string) => ({ matches: q === '(prefers-color-scheme: light)' }));
    set({ options: { ...st().options, theme: 'system' } });
    click(button('Dark Mode'));
    expect(st().options.theme).toBe('dark');
    vi.unstubAllGlobals();
  });

  it('Convert to Sheet Metal enters sheet metal, and again leaves it', () => {
    click(button('Convert to Sheet Metal'));
    expect(st().env).toBe('sheet');
    click(tab('3D Model'));
    expect(button('Convert to Sheet Metal').classList.contains('active')).toBe(true);
    click(button('Convert to Sheet Metal'));
    expect(st().env).toBe('model');
  });

  it('the mesh tab works only with a mesh selected, but for importing and leaving', () => {
    set({ env: 'mesh' });
    const enabled = () =>
      ['Import Mesh', 'Repair', 'Mesh to Solid', 'Finish Mesh'].map((label) => !button(label).disabled);
    expect(enabled()).toEqual([true, false, false, true]);
    act(() => useMesh.setState({ selected: 'm1' }));
    expect(enabled()).toEqual([true, true, true, true]);
    act(() => useMesh.setState({ selected: null }));
  });

  it('Hem with no body says so and starts nothing', () => {
    set({ env: 'sheet' });
    click(button('Hem'));
    expect(st().message?.text).toBe('Create a solid body first');
    expect(st().command).toBeNull();
  });

  it('Material shows the properties and draws the eye to the material list', () => {
    vi.useFakeTimers();
    const select = document.createElement('select');
    select.id = 'material-select';
    document.body.append(select);
    click(tab('Tools'));
    click(button('Material'));
    expect(st().panel).toBe('props');
    act(() => vi.advanceTimersByTime(50));
    expect(document.activeElement).toBe(select);
    expect(select.classList.contains('pulse')).toBe(true);
    act(() => vi.advanceTimersByTime(1200));
    expect(select.classList.contains('pulse')).toBe(false);
    select.remove();
    vi.useRealTimers();
  });
});
