// @vitest-environment jsdom
// The render studio's settings card in jsdom against the real design store.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_RENDER, type RenderSettings } from '../../model/options';
import { installFileOperations, useStore } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { mount, unmountAll } from '../../widgets/testing/dom';
import { StudioPanel } from './StudioPanel';

const st = () => useStore.getState();
const button = (host: HTMLElement, text: string) =>
  [...host.querySelectorAll('button')].find((b) => b.textContent?.trim() === text)!;

beforeEach(resetStore);
afterEach(unmountAll);

describe('StudioPanel', () => {
  const row = (host: HTMLElement, label: string) => host.querySelector<HTMLElement>(`[aria-label="${label}"]`)!;
  const on = (host: HTMLElement, label: string) =>
    [...row(host, label).querySelectorAll('button.on')].map((b) => b.textContent);

  it('opens on the document’s settings', () => {
    const host = mount(<StudioPanel />);
    expect(host.querySelector('h3')!.textContent).toBe('Render Studio');
    expect(host.querySelector('.pp-aside')!.textContent).toBe('path traced');
    expect(st().render).toEqual(DEFAULT_RENDER);
    expect(['Lighting style', 'Mode', 'Quality (samples)', 'Resolution'].map((l) => [l, on(host, l)])).toEqual([
      ['Lighting style', ['Studio']],
      ['Mode', ['Ray traced']],
      ['Quality (samples)', ['Good']],
      ['Resolution', ['1×']],
    ]);
    expect(host.querySelector('[role="switch"]')!.getAttribute('aria-checked')).toBe('true');
  });

  it.each<[string, string, Partial<RenderSettings>]>([
    ['Lighting style', 'Studio', { lighting: 'studio' }],
    ['Lighting style', 'Soft', { lighting: 'soft' }],
    ['Lighting style', 'Dark', { lighting: 'dark' }],
    ['Lighting style', 'Outdoor', { lighting: 'sky' }],
    ['Mode', 'Realtime', { raytrace: false }],
    ['Mode', 'Ray traced', { raytrace: true }],
    ['Quality (samples)', 'Draft', { maxSamples: 100 }],
    ['Quality (samples)', 'Good', { maxSamples: 400 }],
    ['Quality (samples)', 'High', { maxSamples: 1500 }],
    ['Quality (samples)', 'Final', { maxSamples: 4000 }],
    ['Resolution', '½', { scale: 0.5 }],
    ['Resolution', '1×', { scale: 1 }],
    ['Resolution', '2×', { scale: 2 }],
  ])('%s "%s" writes %o', (label, text, patch) => {
    const before = st().render;
    const host = mount(<StudioPanel />);
    act(() => button(row(host, label), text).click());
    expect(st().render).toEqual({ ...before, ...patch });
    expect(on(host, label)).toEqual([text]);
  });

  it('marks no quality or resolution that is not listed, and switches the ground', () => {
    useStore.setState({ render: { ...DEFAULT_RENDER, maxSamples: 250, scale: 3 } });
    const host = mount(<StudioPanel />);
    expect(on(host, 'Quality (samples)')).toEqual([]);
    expect(on(host, 'Resolution')).toEqual([]);
    const ground = host.querySelector<HTMLButtonElement>('[role="switch"]')!;
    expect(ground.textContent).toBe('Ground plane & shadows');
    act(() => ground.click());
    expect(st().render.ground).toBe(false);
    expect(ground.getAttribute('aria-checked')).toBe('false');
  });

  it('Finish returns to the part environment; Save Image saves the render', () => {
    useStore.setState({ env: 'render' });
    const saved: string[] = [];
    installFileOperations({
      newDesign() {},
      async open() {},
      async save() {},
      saveRender: async () => void saved.push('render'),
    });
    try {
      const host = mount(<StudioPanel />);
      act(() => button(host, 'Save Image').click());
      expect(saved).toEqual(['render']);
      act(() => button(host, 'Finish').click());
      expect(st().env).toBe('model');
    } finally {
      installFileOperations();
    }
  });
});
