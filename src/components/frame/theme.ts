// The light and the dark theme: which one is in effect, from the option and, for "system", from
// the desktop's appearance as the page sees it ("prefers-color-scheme"), followed live while the
// frame is mounted. The root element carries the effective theme as its data-theme attribute,
// which selects the stylesheet's token set.
import { useSyncExternalStore } from 'react';
import { themeOf } from '../../model/actions';
import { useStore, type StoreState } from '../../model/store';
import { followSystemTheme, systemPrefersLight } from '../../model/systemTheme';

export type Theme = 'dark' | 'light';
export type ThemeOption = StoreState['options']['theme'];

export { systemPrefersLight };

export function resolveTheme(option: ThemeOption): Theme {
  return themeOf(option, systemPrefersLight());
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
  const prefersLight = useSyncExternalStore(followSystemTheme, systemPrefersLight, () => false);
  const theme = themeOf(option, prefersLight);
  markPage(theme);
  return theme;
}
