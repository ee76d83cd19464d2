import { readFileSync } from 'node:fs';
import { parse } from 'opentype.js';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import type { V2 } from '../types';
import { signedArea } from './sampling';
import { fontReady, installFont, textContours } from './text';

const bytes = (): ArrayBuffer => {
  const b = readFileSync(new URL('../../../public/fonts/DejaVuSans.ttf', import.meta.url));
  return b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength) as ArrayBuffer;
};
const xs = (cs: V2[][]): number[] => cs.flat().map((p) => p[0]);
const ys = (cs: V2[][]): number[] => cs.flat().map((p) => p[1]);

describe('text before the font has loaded', () => {
  it('has no outline', () => {
    expect(fontReady()).toBe(false);
    expect(textContours('A', 10, [0, 0])).toEqual([]);
  });
});

describe('a font file that cannot be read', () => {
  it('leaves text without an outline and warns once, instead of failing the drawing that needs it', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    try {
      await installFont(new Uint8Array([0, 1, 0, 0, 0, 9, 9, 9]).buffer);
      expect(textContours('A', 10, [0, 0])).toEqual([]);
      expect(textContours('B', 10, [0, 0])).toEqual([]);
      expect(warn).toHaveBeenCalledTimes(1);
      expect(fontReady()).toBe(false);
    } finally {
      warn.mockRestore();
    }
  });
});

describe('text outlines', () => {
  beforeAll(() => installFont(bytes()));

  it('"AV" is narrower than "A" and "V" side by side, by their kerning', () => {
    const font = parse(bytes());
    const size = 10;
    const k = size / 0.73 / font.unitsPerEm;
    const a = font.charToGlyph('A');
    const kern = font.kerningPairs[`${a.index},${font.charToGlyph('V').index}`];
    expect(kern).toBeLessThan(0);
    const av = textContours('AV', size, [0, 0]);
    const aOnly = textContours('A', size, [0, 0]);
    const vOnly = textContours('V', size, [0, 0]);
    const sideBySide = a.advanceWidth! * k + Math.max(...xs(vOnly)) - Math.min(...xs(aOnly));
    const width = Math.max(...xs(av)) - Math.min(...xs(av));
    expect(width).toBeCloseTo(sideBySide + kern * k, 9);
  });

  it('"o" gives its outline and its counter, one inside the other', () => {
    const cs = textContours('o', 10, [0, 0]);
    expect(cs).toHaveLength(2);
    const [outer, inner] = Math.abs(signedArea(cs[0])) > Math.abs(signedArea(cs[1])) ? cs : [cs[1], cs[0]];
    expect(Math.min(...inner.map((p) => p[0]))).toBeGreaterThan(Math.min(...outer.map((p) => p[0])));
    expect(Math.max(...inner.map((p) => p[1]))).toBeLessThan(Math.max(...outer.map((p) => p[1])));
    for (const c of cs) {
      // cleaned: no repeated points, and not closed back onto the first
      for (let i = 1; i < c.length; i++)
        expect(Math.hypot(c[i][0] - c[i - 1][0], c[i][1] - c[i - 1][1])).toBeGreaterThanOrEqual(1e-4);
      expect(Math.hypot(c[0][0] - c[c.length - 1][0], c[0][1] - c[c.length - 1][1])).toBeGreaterThanOrEqual(1e-4);
    }
  });

  it('stands on its baseline with the cap height asked for, at its anchor', () => {
    const at: V2 = [120, -35];
    const h = textContours('H', 8, at);
    expect(Math.min(...ys(h))).toBeCloseTo(at[1], 9);
    expect(Math.max(...ys(h)) - at[1]).toBeCloseTo(8, 1);
    const base = textContours('Hg', 8, [0, 0]).flat();
    textContours('Hg', 8, at)
      .flat()
      .forEach((p, i) => {
        expect(p[0]).toBeCloseTo(base[i][0] + at[0], 9);
        expect(p[1]).toBeCloseTo(base[i][1] + at[1], 9);
      });
  });

  it('an empty text has no outline', () => {
    expect(textContours('', 10, [0, 0])).toEqual([]);
  });
});
