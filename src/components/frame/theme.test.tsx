// The theme: the option decides, "system" follows the desktop's appearance while mounted, and the
// page carries the effective theme for the stylesheet.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useStore, type StoreState } from '../../model/store';
import { resetStore } from '../../model/testing/storeFixtures';
import { mount, settle, unmountAll } from '../../widgets/testing/dom';
import { resolveTheme, useTheme } from './theme';

/** A desktop whose appearance the test switches, seen through matchMedia as the page sees it. */
function desktop(light: boolean) {
  const listeners = new Set<() => void>();
  window.matchMedia = (query: string) =>
    ({
      get matches() {
        return query === '(prefers-color-scheme: light)' && light;
      },
      addEventListener: (_type: string, fn: () => void) => listeners.add(fn),
      removeEventListener: (_type: string, fn: () => void) => listeners.delete(fn),
    }) as unknown as MediaQueryList;
  return {
    switchTo(next: 'light' | 'dark') {
      light = next === 'light';
      for (const fn of [...listeners]) fn();
    },
    listening: () => listeners.size,
  };
}

const pageTheme = () => document.documentElement.dataset.theme;
let shown: string[] = [];
function Probe() {
  shown.push(useTheme());
  return null;
}
const setTheme = (theme: StoreState['options']['theme'] | undefined) =>
  settle(() => useStore.setState({ options: { ...useStore.getState().options, theme: theme! } }));

beforeEach(() => {
  resetStore();
  shown = [];
  delete document.documentElement.dataset.theme;
});
afterEach(() => unmountAll());

describe('resolveTheme', () => {
  it.each([
    ['dark', false, 'dark'],
    ['dark', true, 'dark'],
    ['light', false, 'light'],
    ['system', true, 'light'],
    ['system', false, 'dark'],
  ] as const)('%s on a desktop that prefers light: %s → %s', (option, light, theme) => {
    desktop(light);
    expect(resolveTheme(option)).toBe(theme);
  });
});

describe('useTheme', () => {
  it('marks the page with the option’s theme, dark when there is none', () => {
    desktop(true);
    mount(<Probe />);
    expect(pageTheme()).toBe('dark');
    setTheme('light');
    expect(pageTheme()).toBe('light');
    setTheme(undefined);
    expect(pageTheme()).toBe('dark');
    expect(shown.at(-1)).toBe('dark');
  });

  it('follows the desktop at once with "system", and only then', () => {
    const system = desktop(false);
    setTheme('system');
    mount(<Probe />);
    expect(pageTheme()).toBe('dark');
    settle(() => system.switchTo('light'));
    expect(pageTheme()).toBe('light');
    expect(shown.at(-1)).toBe('light');
    setTheme('dark');
    settle(() => system.switchTo('dark'));
    settle(() => system.switchTo('light'));
    expect(pageTheme()).toBe('dark');
  });

  it('stops listening to the desktop when unmounted', () => {
    const system = desktop(false);
    mount(<Probe />);
    expect(system.listening()).toBe(1);
    unmountAll();
    expect(system.listening()).toBe(0);
  });
});
