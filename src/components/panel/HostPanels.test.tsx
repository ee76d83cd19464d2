// @vitest-environment jsdom
// The appearance browser in jsdom against the real design store.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { BodyInfo } from '../../model/report';
import { useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { APPEARANCES } from '../../appearance/appearances';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { AppearancePanel } from './AppearancePanel';

const st = () => useStore.getState();
const body = (key?: string): BodyInfo => ({
  volume: 1,
  area: 1,
  cog: [0, 0, 0],
  bbox: [0, 0, 0, 1, 1, 1],
  ...(key ? { key } : {}),
});
const withBodies = (...bodies: BodyInfo[]) => useStore.setState({ result: { features: [], bodies, meshes: [] } });
const bodySelect = (host: HTMLElement) => host.querySelector<HTMLSelectElement>('select')!;
const options = (host: HTMLElement) => [...bodySelect(host).options].map((o) => o.textContent);
const marked = (host: HTMLElement) => [...host.querySelectorAll('.pp-swatch.on')].map((b) => b.getAttribute('title'));
const swatch = (host: HTMLElement, name: string) => host.querySelector<HTMLButtonElement>(`[title="${name}"]`)!;
const chooseBody = (host: HTMLElement, index: number) =>
  act(() => {
    bodySelect(host).value = String(index);
    bodySelect(host).dispatchEvent(new Event('change', { bubbles: true }));
  });

beforeEach(resetStore);
afterEach(unmountAll);

describe('AppearancePanel', () => {
  it('asks for a body first, and closes back to the properties only when stand-alone', () => {
    useStore.setState({ panel: 'appearance' });
    const host = mount(<AppearancePanel />);
    expect(host.querySelector('.pp-hint')!.textContent).toBe('Create a body first.');
    expect(host.querySelector('select')).toBeNull();
    act(() => host.querySelector<HTMLButtonElement>('[title="Close"]')!.click());
    expect(st().panel).toBe('props');
    expect(mount(<AppearancePanel embedded />).querySelector('[title="Close"]')).toBeNull();
  });

  it('groups every preset once and marks the chosen body’s appearance', () => {
    withBodies(body('e1'));
    const host = mount(<AppearancePanel />);
    expect([...host.querySelectorAll('.pp-swatch-group h4')].map((h) => h.textContent)).toEqual([
      'Metal',
      'Plastic',
      'Other',
    ]);
    const titles = [...host.querySelectorAll('.pp-swatch')].map((b) => b.getAttribute('title'));
    expect([...titles].sort()).toEqual(APPEARANCES.map((a) => a.name).sort());
    expect(options(host)).toEqual(['Body 1 · Default (grey)']);
    expect(marked(host)).toEqual(['Default (grey)']);
    expect(host.querySelector('.pp-current')!.textContent).toBe('Default (grey)');
  });

  it('with one body, every swatch dresses that body', () => {
    withBodies(body('e1'));
    const host = mount(<AppearancePanel />);
    for (const a of APPEARANCES) {
      act(() => swatch(host, a.name).click());
      expect(st().appearances, a.id).toEqual({ e1: a.id });
      expect(marked(host)).toEqual([a.name]);
      expect(options(host)).toEqual([`Body 1 · ${a.name}`]);
    }
  });

  it('reads a body by key, else by index, and moves an index entry onto the key it dresses', () => {
    withBodies(body('e1'), body('e1#2'), body());
    useStore.setState({ appearances: { e1: 'gold', '1': 'rubber', '2': 'brass' } });
    const host = mount(<AppearancePanel />);
    expect(options(host)).toEqual(['Body 1 · Gold', 'Body 2 · Rubber', 'Body 3 · Brass']);
    chooseBody(host, 1);
    expect(marked(host)).toEqual(['Rubber']);
    act(() => swatch(host, 'Chrome').click());
    expect(st().appearances).toEqual({ e1: 'gold', 'e1#2': 'chrome', '2': 'brass' });
    expect(host.querySelector('.pp-current')!.textContent).toBe('Chrome');
    // a body without a key keeps its index entry
    chooseBody(host, 2);
    act(() => swatch(host, 'Copper').click());
    expect(st().appearances).toEqual({ e1: 'gold', 'e1#2': 'chrome', '2': 'copper' });
  });

  it('falls back to the first body when the chosen one is gone, and starts there when shown anew', () => {
    withBodies(body('e1'), body('e2'));
    useStore.setState({ appearances: { e2: 'glass' } });
    const host = mount(<AppearancePanel />);
    chooseBody(host, 1);
    expect(marked(host)).toEqual(['Glass - clear']);
    act(() => withBodies(body('e1')));
    expect(bodySelect(host).value).toBe('0');
    expect(marked(host)).toEqual(['Default (grey)']);
    act(() => withBodies(body('e1'), body('e2')));
    unmountAll();
    expect(bodySelect(mount(<AppearancePanel />)).value).toBe('0');
  });
});
