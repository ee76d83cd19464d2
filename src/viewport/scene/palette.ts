// The colours of the 3D view: one shared record `C` that every drawing module reads, filled from the
// theme and the user's own grid and sketch colours. Each change bumps a revision, which tells the
// grids, the view cube and the body materials to rebuild.
import type { SceneColors } from './inputs';

export type SceneTheme = 'dark' | 'light';

export interface PaletteColors {
  edge: number;
  hover: number;
  select: number;
  sketch: number;
  sketchDone: number;
  construction: number;
  region: number;
  grid: number;
  gridMajor: number;
  planeXY: number;
  planeXZ: number;
  planeYZ: number;
  work: number;
  measure: number;
}

const SHARED = {
  hover: 0xa497ff,
  select: 0x6e5bf4,
  sketch: 0x4fb3ff,
  construction: 0xff9f0a,
  region: 0x4fb3ff,
  planeXY: 0x4fb3ff,
  planeXZ: 0x34c759,
  planeYZ: 0xff453a,
  work: 0xf5c542,
  measure: 0x34c759,
};

export const THEME_COLORS: Readonly<Record<SceneTheme, PaletteColors>> = {
  dark: { ...SHARED, edge: 0x16161a, sketchDone: 0xf2f2f4, grid: 0x26262b, gridMajor: 0x34343b },
  light: { ...SHARED, edge: 0x1c1c22, sketchDone: 0x23232b, grid: 0xd9dbe1, gridMajor: 0xc3c6ce },
};

/** The palette of the view; drawing modules read it, only `applyPalette` writes it. */
export const C: PaletteColors = { ...THEME_COLORS.dark };

let revision = 0;
let userGrid = false;

/** Bumped by every palette change; grids keyed on it are rebuilt. */
export const paletteRevision = (): number => revision;

/** "#rrggbb" -> 24-bit colour, or null when it is not one. */
export function parseHex(css: string | null | undefined): number | null {
  const m = css ? /^#([0-9a-f]{6})$/i.exec(css.trim()) : null;
  return m ? parseInt(m[1], 16) : null;
}

/** A colour moved a fraction of the way towards black or white, channel by channel. */
export function towards(color: number, target: 'black' | 'white', fraction: number): number {
  const goal = target === 'white' ? 255 : 0;
  let out = 0;
  for (const shift of [16, 8, 0]) {
    const v = (color >> shift) & 0xff;
    out |= Math.round(v + (goal - v) * fraction) << shift;
  }
  return out;
}

/** The palette for a theme and the user's colours: a user grid colour also gives the major lines. */
export function paletteFor(theme: SceneTheme, colors: SceneColors | null | undefined): PaletteColors {
  const p = { ...THEME_COLORS[theme] };
  const grid = parseHex(colors?.grid);
  if (grid !== null) {
    p.grid = grid;
    p.gridMajor = towards(grid, theme === 'light' ? 'black' : 'white', 0.22);
  }
  const sketch = parseHex(colors?.sketch);
  if (sketch !== null) {
    p.sketch = sketch;
    p.region = sketch;
  }
  return p;
}

/** Fills `C` for a theme and the user's colours and bumps the revision. */
export function applyPalette(theme: SceneTheme, colors: SceneColors | null | undefined): void {
  Object.assign(C, paletteFor(theme, colors));
  userGrid = parseHex(colors?.grid) !== null;
  revision++;
}

/** The user's grid colours while they are set. */
export const userGridColors = (): { grid: number; gridMajor: number } | null =>
  userGrid ? { grid: C.grid, gridMajor: C.gridMajor } : null;
