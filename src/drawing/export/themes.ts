// The paper colours of the on-screen sheet; exports and prints always use white paper.
import type { PaperTheme } from '../../model/options';

export interface PaperLook {
  name: string;
  bg: string;
  ink: string;
  hidden: string;
  dim: string;
  hatch: string;
  cut: string;
}

export type PaperKey = Exclude<PaperTheme, 'auto'>;

export const PAPER_THEMES: Readonly<Record<PaperKey, PaperLook>> = {
  white: {
    name: 'White paper',
    bg: '#ffffff',
    ink: '#111111',
    hidden: '#8a8a92',
    dim: '#1b6fc0',
    hatch: '#8e8e95',
    cut: '#c08b00',
  },
  dark: {
    name: 'Dark',
    bg: '#16161a',
    ink: '#e6e6ea',
    hidden: '#9a9aa4',
    dim: '#4fb3ff',
    hatch: '#8e8e95',
    cut: '#f5c542',
  },
  blueprint: {
    name: 'Blueprint',
    bg: '#123a6e',
    ink: '#eaf3ff',
    hidden: '#9dbbe0',
    dim: '#ffd166',
    hatch: '#7fa3d1',
    cut: '#ffb347',
  },
  vellum: {
    name: 'Drafting vellum',
    bg: '#f3ecd9',
    ink: '#2b2418',
    hidden: '#8f846d',
    dim: '#a0412d',
    hatch: '#a89a7c',
    cut: '#b07a00',
  },
  grey: {
    name: 'Grey',
    bg: '#3a3d44',
    ink: '#f2f2f4',
    hidden: '#b4b6bd',
    dim: '#7fd0ff',
    hatch: '#9a9ca3',
    cut: '#f5c542',
  },
};

/** "auto" follows the workbench theme: white paper in the light theme, dark otherwise. */
export function paperKey(theme: PaperTheme): PaperKey {
  if (theme !== 'auto') return theme;
  const light = typeof document !== 'undefined' && document.documentElement.getAttribute('data-theme') === 'light';
  return light ? 'white' : 'dark';
}

export const paperLook = (theme: PaperTheme): PaperLook => PAPER_THEMES[paperKey(theme)];
