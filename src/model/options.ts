// Settings of the workbench itself, kept across runs in the web view's local storage: the
// application options ("plovex.options"), the 3D view's display settings ("plovex.view") and the
// unit last chosen for a new design ("plovex.newUnits"), with the visual styles, the view
// backgrounds and the render studio's settings. Stored values are checked when read: a value of
// the wrong type, or an id the tables lack, gives its default.
import type { LenUnit } from './types';

export const OPTIONS_KEY = 'plovex.options';
export const VIEW_KEY = 'plovex.view';
/** The unit last chosen for a new design, stored as the bare text "mm" or "in". */
export const NEW_UNITS_KEY = 'plovex.newUnits';

export interface SnapOptions {
  endpoint: boolean;
  mid: boolean;
  int: boolean;
  quad: boolean;
  align: boolean;
  grid: boolean;
  ortho: boolean;
}
export const DEFAULT_SNAP: Readonly<SnapOptions> = {
  endpoint: true,
  mid: true,
  int: true,
  quad: true,
  align: true,
  grid: false,
  ortho: false,
};

/** The drawing area's own colours, each "#rrggbb". */
export interface ViewColors {
  bgTop?: string;
  bgBottom?: string;
  grid?: string;
  sketch?: string;
}

export type PaperTheme = 'auto' | 'white' | 'dark' | 'blueprint' | 'vellum' | 'grey';
const PAPER_THEMES: readonly PaperTheme[] = ['auto', 'white', 'dark', 'blueprint', 'vellum', 'grey'];

export interface AppOptions {
  invertZoom: boolean;
  zoomSpeed: number;
  showTriad: boolean;
  orbitButton: 'middleShift' | 'right';
  restoreViewOnExit: boolean;
  snap: SnapOptions;
  showConstraints: boolean;
  theme: 'dark' | 'light' | 'system';
  colors?: ViewColors;
  paperTheme?: PaperTheme;
}

export const DEFAULT_OPTIONS: Readonly<AppOptions> = {
  invertZoom: false,
  zoomSpeed: 1,
  showTriad: true,
  orbitButton: 'right',
  restoreViewOnExit: true,
  snap: DEFAULT_SNAP,
  showConstraints: true,
  theme: 'dark',
};

export type VisualStyle = 'shaded' | 'shadedHidden' | 'shadedEdges' | 'wireframe' | 'wireHidden' | 'wireVisible';

/** [style, label, the digit pressed with Ctrl to choose it]. */
export const VISUAL_STYLES: readonly (readonly [VisualStyle, string, string])[] = [
  ['shaded', 'Shaded', '4'],
  ['shadedHidden', 'Shaded with Hidden Edges', '5'],
  ['shadedEdges', 'Shaded with Visible Edges Only', '6'],
  ['wireframe', 'Wireframe', '7'],
  ['wireHidden', 'Wireframe with Hidden Edges', '8'],
  ['wireVisible', 'Wireframe with Visible Edges Only', '9'],
];

/**
 * The backgrounds of the 3D view: [id, label, CSS background, light]. "theme" uses the theme's
 * own background and "custom" the user's colours (`customBackground`), so neither has a CSS text
 * here; light means lines and text on it are drawn dark.
 */
export const BACKGROUNDS: readonly (readonly [string, string, string | null, boolean])[] = [
  ['theme', 'Theme (default)', null, false],
  ['graphite', 'Graphite', 'radial-gradient(ellipse at 50% 30%, #6b7079 0%, #3c4048 55%, #24272d 100%)', false],
  ['slateSage', 'Slate Sage', 'linear-gradient(180deg, #3e4a52 0%, #6f7c76 60%, #9aa190 100%)', false],
  ['midnight', 'Midnight', 'linear-gradient(180deg, #05070f 0%, #141c33 70%, #26314f 100%)', false],
  ['whiteout', 'Whiteout', 'linear-gradient(180deg, #ffffff 0%, #eef1f5 100%)', true],
  ['silver', 'Silver', 'linear-gradient(180deg, #b9bec6 0%, #d6d9de 65%, #e6e8eb 100%)', true],
  ['cornflower', 'Cornflower', 'linear-gradient(180deg, #4a6a90 0%, #8eaacb 70%, #c3d4e6 100%)', false],
  ['custom', 'Custom colours', null, false],
];

/** Background ids stored by earlier versions, and the id each is called now. */
const FORMER_BACKGROUND_IDS: Readonly<Record<string, string>> = {
  charcoal: 'graphite',
  slate: 'slateSage',
  paper: 'whiteout',
  lightGrey: 'silver',
  softBlue: 'cornflower',
};

export interface ViewSettings {
  style: VisualStyle;
  perspective: boolean;
  grid: boolean;
  sketches?: boolean;
  workFeatures?: boolean;
  quad?: boolean;
  background?: string;
}

export const DEFAULT_VIEW: Readonly<ViewSettings> = { style: 'shadedEdges', perspective: false, grid: true };

export interface RenderSettings {
  lighting: 'studio' | 'soft' | 'dark' | 'sky';
  ground: boolean;
  raytrace: boolean;
  maxSamples: number;
  scale: number;
}

export const DEFAULT_RENDER: Readonly<RenderSettings> = {
  lighting: 'studio',
  ground: true,
  raytrace: true,
  maxSamples: 400,
  scale: 1,
};

type Rec = Record<string, unknown>;
const isRec = (v: unknown): v is Rec => typeof v === 'object' && v !== null && !Array.isArray(v);
const isColor = (v: unknown): v is string => typeof v === 'string' && /^#[0-9a-fA-F]{6}$/.test(v);
const oneOf = <T>(list: readonly T[], v: unknown): v is T => list.includes(v as T);

/** Parses stored JSON; anything unreadable, or not an object, is an empty record. */
function parseStored(text: string | null | undefined): Rec {
  if (text == null) return {};
  try {
    const v: unknown = JSON.parse(text);
    return isRec(v) ? v : {};
  } catch {
    return {};
  }
}

/** A stored field when it passes its check; otherwise absent, so the default stands. */
function keep(out: Rec, stored: Rec, key: string, ok: (v: unknown) => boolean): void {
  if (Object.prototype.hasOwnProperty.call(stored, key) && ok(stored[key])) out[key] = stored[key];
}

const isBool = (v: unknown) => typeof v === 'boolean';

/** The options from their stored text: defaults overlaid with every stored field that checks out. */
export function readOptions(text: string | null | undefined): AppOptions {
  const stored = parseStored(text);
  // fields that the options do not declare are carried along, so a newer version's settings survive
  const out: Rec = { ...stored };
  for (const k of [
    'invertZoom',
    'zoomSpeed',
    'showTriad',
    'orbitButton',
    'restoreViewOnExit',
    'snap',
    'showConstraints',
    'theme',
    'colors',
    'paperTheme',
  ])
    delete out[k];
  Object.assign(out, DEFAULT_OPTIONS);
  keep(out, stored, 'invertZoom', isBool);
  keep(out, stored, 'zoomSpeed', (v) => typeof v === 'number' && Number.isFinite(v) && v > 0);
  keep(out, stored, 'showTriad', isBool);
  keep(out, stored, 'orbitButton', (v) => oneOf(['middleShift', 'right'], v));
  keep(out, stored, 'restoreViewOnExit', isBool);
  keep(out, stored, 'showConstraints', isBool);
  keep(out, stored, 'theme', (v) => oneOf(['dark', 'light', 'system'], v));
  keep(out, stored, 'paperTheme', (v) => oneOf(PAPER_THEMES, v));
  const snap: Rec = { ...DEFAULT_SNAP };
  if (isRec(stored.snap)) for (const k of Object.keys(DEFAULT_SNAP)) keep(snap, stored.snap, k, isBool);
  out.snap = snap;
  if (isRec(stored.colors)) {
    const colors: Rec = {};
    for (const k of ['bgTop', 'bgBottom', 'grid', 'sketch']) keep(colors, stored.colors, k, isColor);
    out.colors = colors;
  }
  return out as unknown as AppOptions;
}

/** The view settings from their stored text, checked field by field over the defaults. */
export function readView(text: string | null | undefined): ViewSettings {
  const stored = parseStored(text);
  const out: Rec = { ...DEFAULT_VIEW };
  keep(out, stored, 'style', (v) => VISUAL_STYLES.some((s) => s[0] === v));
  keep(out, stored, 'perspective', isBool);
  keep(out, stored, 'grid', isBool);
  keep(out, stored, 'sketches', isBool);
  keep(out, stored, 'workFeatures', isBool);
  keep(out, stored, 'quad', isBool);
  const background = typeof stored.background === 'string' ? FORMER_BACKGROUND_IDS[stored.background] : undefined;
  keep(out, background ? { ...stored, background } : stored, 'background', (v) => BACKGROUNDS.some((b) => b[0] === v));
  return out as unknown as ViewSettings;
}

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

/** The stored text under a key, or null when storage cannot be read. */
export function loadStored(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Writes a text under a key; a storage that refuses is ignored. */
function saveText(key: string, text: string): void {
  try {
    storage()?.setItem(key, text);
  } catch {
    // private mode or a full store: the change still holds for this run
  }
}

/** Writes a record as JSON under a key; a storage that refuses is ignored. */
export function saveStored(key: string, value: unknown): void {
  saveText(key, JSON.stringify(value));
}

/** The unit for a new design from its stored text: "in" is inch, anything else millimetre. */
export function readNewUnits(text: string | null | undefined): LenUnit {
  return text === 'in' ? 'in' : 'mm';
}

/** The unit last chosen for a new design; millimetre when none was stored or storage is closed. */
export function loadNewUnits(): LenUnit {
  return readNewUnits(loadStored(NEW_UNITS_KEY));
}

/** Remembers the unit chosen for a new design; a storage that refuses is ignored. */
export function saveNewUnits(unit: LenUnit): void {
  saveText(NEW_UNITS_KEY, unit);
}

/** Relative luminance of "#rrggbb" without gamma decoding, 0 to 1. */
function luminance(hex: string): number {
  const n = parseInt(hex.slice(1, 7), 16);
  const r = (n >> 16) & 255;
  const g = (n >> 8) & 255;
  const b = n & 255;
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
}

/** The CSS background of the user's colours, and whether it is light; null when none is set. */
export function customBackground(colors?: ViewColors | null): { css: string; light: boolean } | null {
  if (!colors || (!colors.bgTop && !colors.bgBottom)) return null;
  const top = colors.bgTop || colors.bgBottom!;
  const bottom = colors.bgBottom || top;
  const css = top === bottom ? top : `linear-gradient(180deg, ${top} 0%, ${bottom} 100%)`;
  return { css, light: (luminance(top) + luminance(bottom)) / 2 > 0.6 };
}
