// The drawing-area colours of the options dialog: the fields with their theme fallbacks, and what
// setting or resetting colours changes. A background colour shows at once, so touching either
// background field also switches the view's background between the user's colours ("custom")
// and the theme's.
import type { ViewColors } from '../model/options';

export type ColorKey = keyof ViewColors;
export type Theme = 'dark' | 'light';

export interface ColorField {
  key: ColorKey;
  label: string;
  /** shown while the colour is unset, per theme */
  fallback: Readonly<Record<Theme, string>>;
}

export const COLOR_FIELDS: readonly ColorField[] = [
  { key: 'bgTop', label: 'Background (top)', fallback: { dark: '#1c1c22', light: '#f4f5f8' } },
  { key: 'bgBottom', label: 'Background (bottom)', fallback: { dark: '#111115', light: '#e6e8eb' } },
  { key: 'grid', label: 'Grid', fallback: { dark: '#26262b', light: '#d9dbe1' } },
  { key: 'sketch', label: 'Sketch lines', fallback: { dark: '#4fb3ff', light: '#4fb3ff' } },
];

/** The colour a field shows: the set one, else (for the bottom) the set top, else the theme's. */
export function shownColor(field: ColorField, colors: ViewColors | undefined, theme: Theme): string {
  const set = colors?.[field.key];
  if (set) return set;
  if (field.key === 'bgBottom' && colors?.bgTop) return colors.bgTop;
  return field.fallback[theme];
}

/** What to store: the options' colours (undefined when none is left) and, when it changes, the view's background. */
export interface ColorChange {
  colors: ViewColors | undefined;
  background?: string;
}

/** One patch of colours; a field patched to nothing or to empty text is unset. */
export function changeColors(colors: ViewColors | undefined, patch: Partial<Record<ColorKey, string>>): ColorChange {
  const next: ViewColors = { ...colors, ...patch };
  for (const key of Object.keys(next) as ColorKey[]) if (!next[key]) delete next[key];
  const change: ColorChange = { colors: Object.keys(next).length > 0 ? next : undefined };
  const touchesBackground = 'bgTop' in patch || 'bgBottom' in patch;
  if (touchesBackground) change.background = next.bgTop || next.bgBottom ? 'custom' : 'theme';
  return change;
}

/** Every colour unset; only the user's own background goes back to the theme's, a built-in one stays. */
export function resetAllColors(background: string | undefined): ColorChange {
  return background === 'custom' ? { colors: undefined, background: 'theme' } : { colors: undefined };
}
