import { describe, expect, it } from 'vitest';
import { applyPalette, C, paletteFor, paletteRevision, parseHex, THEME_COLORS, towards } from './palette';

describe('the view palette', () => {
  it('keeps the theme colours without user colours', () => {
    expect(paletteFor('dark', null)).toEqual(THEME_COLORS.dark);
    expect(paletteFor('light', {})).toEqual(THEME_COLORS.light);
  });

  it.each([
    ['light', '#808080', 0x646464],
    ['dark', '#808080', 0x9c9c9c],
    ['dark', '#000000', 0x383838],
    ['light', '#ffffff', 0xc7c7c7],
  ] as const)('a %s grid colour %s gives major lines %s', (theme, grid, major) => {
    const p = paletteFor(theme, { grid });
    expect(p.grid).toBe(parseHex(grid));
    expect(p.gridMajor).toBe(major);
  });

  it('a user sketch colour replaces the sketch and region colours only', () => {
    const p = paletteFor('dark', { sketch: '#123456' });
    expect([p.sketch, p.region]).toEqual([0x123456, 0x123456]);
    expect(p.construction).toBe(THEME_COLORS.dark.construction);
  });

  it('ignores what is not a colour', () => {
    expect(paletteFor('light', { grid: 'red', sketch: '#12345' })).toEqual(THEME_COLORS.light);
    expect(towards(0x204060, 'white', 0)).toBe(0x204060);
  });

  it('fills the shared record and bumps the revision on each change', () => {
    const r = paletteRevision();
    applyPalette('light', { grid: '#102030' });
    expect(C.grid).toBe(0x102030);
    expect(C.edge).toBe(THEME_COLORS.light.edge);
    applyPalette('dark', null);
    expect(C).toEqual(THEME_COLORS.dark);
    expect(paletteRevision()).toBe(r + 2);
  });
});
