import { describe, expect, it } from 'vitest';
import { COLOR_FIELDS, changeColors, resetAllColors, shownColor } from './DialogsColors';

const fieldOf = (key: string) => COLOR_FIELDS.find((f) => f.key === key)!;

describe('changeColors', () => {
  it.each([
    ['setting only the top background', undefined, { bgTop: '#102030' }, { bgTop: '#102030' }, 'custom'],
    [
      'setting the bottom over a set grid',
      { grid: '#333333' },
      { bgBottom: '#ffffff' },
      { grid: '#333333', bgBottom: '#ffffff' },
      'custom',
    ],
    [
      'resetting the last background colour',
      { bgTop: '#102030', grid: '#333333' },
      { bgTop: undefined },
      { grid: '#333333' },
      'theme',
    ],
    [
      'resetting one of two background colours',
      { bgTop: '#102030', bgBottom: '#000000' },
      { bgTop: undefined },
      { bgBottom: '#000000' },
      'custom',
    ],
    ['clearing the top background with empty text', { bgTop: '#102030' }, { bgTop: '' }, undefined, 'theme'],
    [
      'resetting the grid alone',
      { grid: '#333333', bgTop: '#102030' },
      { grid: undefined },
      { bgTop: '#102030' },
      undefined,
    ],
    ['resetting the only colour', { sketch: '#ff0000' }, { sketch: undefined }, undefined, undefined],
    ['setting the sketch colour', undefined, { sketch: '#00ff00' }, { sketch: '#00ff00' }, undefined],
  ])('%s', (_, colors, patch, stored, background) => {
    const change = changeColors(colors, patch);
    expect(change.colors).toEqual(stored);
    expect(change.background).toBe(background);
  });

  it('leaves the colours it was given untouched', () => {
    const colors = { bgTop: '#102030', grid: '#333333' };
    changeColors(colors, { grid: undefined });
    expect(colors).toEqual({ bgTop: '#102030', grid: '#333333' });
  });
});

describe('resetAllColors', () => {
  it.each([
    ['the user colours', 'custom', 'theme'],
    ['a built-in gradient', 'midnight', undefined],
    ['the theme', 'theme', undefined],
    ['no background setting', undefined, undefined],
  ])('with %s as the background unsets every colour and leaves background %s', (_, background, after) => {
    expect(resetAllColors(background)).toEqual(
      after ? { colors: undefined, background: after } : { colors: undefined },
    );
  });
});

describe('shownColor', () => {
  it.each([
    ['bgTop', undefined, 'dark', '#1c1c22'],
    ['bgTop', undefined, 'light', '#f4f5f8'],
    ['bgBottom', undefined, 'dark', '#111115'],
    ['bgBottom', undefined, 'light', '#e6e8eb'],
    ['bgBottom', { bgTop: '#abcdef' }, 'light', '#abcdef'],
    ['bgBottom', { bgTop: '#abcdef', bgBottom: '#010101' }, 'dark', '#010101'],
    ['grid', undefined, 'dark', '#26262b'],
    ['grid', { bgTop: '#abcdef' }, 'light', '#d9dbe1'],
    ['sketch', undefined, 'light', '#4fb3ff'],
    ['sketch', { sketch: '#123456' }, 'dark', '#123456'],
  ] as const)('%s with %j in the %s theme shows %s', (key, colors, theme, shown) => {
    expect(shownColor(fieldOf(key), colors, theme)).toBe(shown);
  });
});
