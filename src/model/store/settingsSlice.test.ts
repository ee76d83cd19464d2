// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { resetStore } from '../testing/storeFixtures';
import { installPersistence, useStore } from './index';

const st = () => useStore.getState();
const stored = (key: string) => JSON.parse(localStorage.getItem(key) ?? 'null');
let removePersistence: () => void = () => {};

beforeEach(() => {
  resetStore();
  localStorage.clear();
  removePersistence = installPersistence(useStore);
});
afterEach(() => removePersistence());

describe('options and view settings', () => {
  it('stores them whole on every change; a field patched to nothing disappears', () => {
    st().setOptions({ snap: { ...st().options.snap, grid: true }, paperTheme: 'grey' });
    expect(stored('plovex.options')).toMatchObject({ snap: { grid: true }, paperTheme: 'grey', theme: 'dark' });
    st().setOptions({ paperTheme: undefined });
    expect('paperTheme' in st().options).toBe(false);
    expect('paperTheme' in stored('plovex.options')).toBe(false);
    st().setView({ background: 'whiteout' });
    expect(stored('plovex.view')).toEqual({ ...st().view, background: 'whiteout' });
  });

  it('are written by the subscriber, not by the actions, and render settings never', () => {
    removePersistence();
    st().setOptions({ invertZoom: true });
    st().setView({ grid: false });
    expect([localStorage.getItem('plovex.options'), localStorage.getItem('plovex.view')]).toEqual([null, null]);
    expect([st().options.invertZoom, st().view.grid]).toEqual([true, false]);
    removePersistence = installPersistence(useStore);
    st().setRender({ ground: false });
    expect(localStorage.length).toBe(0);
  });

  it('a storage that refuses to write leaves the change in force', () => {
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    st().setOptions({ theme: 'light' });
    expect(st().options.theme).toBe('light');
    setItem.mockRestore();
  });

  it('are read, checked, from storage when the store is made', async () => {
    localStorage.setItem('plovex.options', '{"snap":{"grid":true},"theme":42}');
    localStorage.setItem('plovex.view', '{"style":"bogus","grid":false}');
    vi.resetModules();
    const fresh = (await import('./index')).useStore.getState();
    expect(fresh.options.snap.grid).toBe(true);
    expect(fresh.options.theme).toBe('dark');
    expect(fresh.view).toMatchObject({ style: 'shadedEdges', grid: false });
  });
});
