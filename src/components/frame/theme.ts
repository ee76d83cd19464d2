// The light and the dark theme: which one is in effect, from the option and, for "system", from
// the desktop's appearance as the page sees it ("prefers-color-scheme"), followed live while the
// frame is mounted. The root element carries the effective theme as its data-theme attribute,
// which selects the stylesheet's token set.
import { useSyncExternalStore } from 'react';
import { themeOf } from '../../model/actions';
import { useStore, type StoreState } from '../../model/store';

export type Theme = 'dark' | 'light';
export type ThemeOption = StoreState['options']['theme'];

const LIGHT_QUERY = '(prefers-color-scheme: light)';

/** True when the system asks for a light appearance. */
export function systemPrefersLight(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia(LIGHT_QUERY).matches
    : false;
}

export function resolveTheme(option: ThemeOption): Theme {
  return themeOf(option, systemPrefersLight());
}

function followSystem(changed: () => void): () => void {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return () => {};
  const query = window.matchMedia(LIGHT_QUERY);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}

const selectThemeOption = (s: StoreState) => s.options.theme;

/** Marks the page with a theme, for the stylesheet and for whatever draws in the same pass. */
function markPage(theme: Theme): void {
  if (typeof document !== 'undefined' && document.documentElement.dataset.theme !== theme)
    document.documentElement.dataset.theme = theme;
}

/**
 * The effective theme. It marks the root element while rendering rather than after, so that
 * components drawn in the same pass (drawing sheets, the 3D view's colours) already see it.
 */
export function useTheme(): Theme {
  const option = useStore(selectThemeOption);
  const prefersLight = useSyncExternalStore(followSystem, systemPrefersLight, () => false);
  const theme = themeOf(option, prefersLight);
  markPage(theme);
  return theme;
}
