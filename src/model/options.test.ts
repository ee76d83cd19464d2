import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  DEFAULT_OPTIONS,
  DEFAULT_SNAP,
  DEFAULT_VIEW,
  customBackground,
  loadNewUnits,
  readNewUnits,
  saveNewUnits,
  readOptions,
  readView,
} from './options';

describe('readOptions', () => {
  it('gives the defaults for missing, unreadable or null text', () => {
    for (const text of [null, undefined, '', 'not json', 'null', '[1,2]', '42', '"x"']) {
      expect(readOptions(text)).toEqual(DEFAULT_OPTIONS);
    }
  });

  it('overlays snap switch by switch', () => {
    expect(readOptions('{"snap":{"grid":true}}')).toEqual({
      ...DEFAULT_OPTIONS,
      snap: { ...DEFAULT_SNAP, grid: true },
    });
  });

  it.each([
    ['a boolean of the wrong type', '{"invertZoom":"yes","showTriad":0}', {}],
    ['a zoom speed that is no positive number', '{"zoomSpeed":"fast"}', {}],
    ['a negative zoom speed', '{"zoomSpeed":-2}', {}],
    ['an unknown orbit button', '{"orbitButton":"left"}', {}],
    ['an unknown theme', '{"theme":"neon"}', {}],
    ['an unknown paper theme', '{"paperTheme":"pink"}', {}],
    ['a snap that is no record', '{"snap":[true]}', {}],
    ['a snap switch of the wrong type', '{"snap":{"mid":"off"}}', {}],
    [
      'valid values',
      '{"invertZoom":true,"zoomSpeed":2,"orbitButton":"middleShift","theme":"system","paperTheme":"vellum"}',
      { invertZoom: true, zoomSpeed: 2, orbitButton: 'middleShift', theme: 'system', paperTheme: 'vellum' },
    ],
  ])('falls back to the default for %s', (_, text, taken) => {
    expect(readOptions(text)).toEqual({ ...DEFAULT_OPTIONS, ...taken });
  });

  it('keeps well-formed colours only, and carries undeclared fields along', () => {
    const o = readOptions('{"colors":{"bgTop":"#112233","bgBottom":"red","grid":7},"future":{"x":1}}');
    expect(o.colors).toEqual({ bgTop: '#112233' });
    expect((o as unknown as Record<string, unknown>).future).toEqual({ x: 1 });
    expect(readOptions('{"colors":"blue"}').colors).toBeUndefined();
  });
});

describe('readView', () => {
  it('keeps the stored fields but an unknown style', () => {
    expect(readView('{"style":"toon","grid":false,"perspective":true}')).toEqual({
      ...DEFAULT_VIEW,
      grid: false,
      perspective: true,
    });
    expect(readView('{"style":"wireHidden"}').style).toBe('wireHidden');
  });

  it.each([
    ['an unknown background id', '{"background":"plaid"}', {}],
    ['a known background id', '{"background":"midnight"}', { background: 'midnight' }],
    ['a background stored by its former id', '{"background":"charcoal"}', { background: 'graphite' }],
    ['another former id', '{"background":"paper"}', { background: 'whiteout' }],
    ['flags of the wrong type', '{"sketches":"no","quad":1,"workFeatures":false}', { workFeatures: false }],
    ['text that is not JSON', '{style:', {}],
  ])('checks %s', (_, text, taken) => {
    expect(readView(text)).toEqual({ ...DEFAULT_VIEW, ...taken });
  });
});

describe('customBackground', () => {
  it.each([
    [{}, null],
    [{ grid: '#ffffff' }, null],
    [{ bgBottom: '#ffffff' }, { css: '#ffffff', light: true }],
    [
      { bgTop: '#000000', bgBottom: '#ffffff' },
      { css: 'linear-gradient(180deg, #000000 0%, #ffffff 100%)', light: false },
    ],
    [
      { bgTop: '#ffffff', bgBottom: '#ffffff' },
      { css: '#ffffff', light: true },
    ],
    [{ bgTop: '#808080' }, { css: '#808080', light: false }],
  ])('%j → %j', (colors, want) => {
    expect(customBackground(colors)).toEqual(want);
  });
});

describe('the unit of a new design', () => {
  it.each([
    ['in', 'in'],
    ['mm', 'mm'],
    [null, 'mm'],
    ['"in"', 'mm'],
    ['IN', 'mm'],
    ['', 'mm'],
  ])('stored as %j reads as %s', (text, unit) => {
    expect(readNewUnits(text)).toBe(unit);
  });
});

describe('the stored unit of a new design', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('is kept as the bare unit text and read back', () => {
    const items = new Map<string, string>();
    vi.stubGlobal('localStorage', {
      getItem: (k: string) => items.get(k) ?? null,
      setItem: (k: string, v: string) => items.set(k, v),
    });
    saveNewUnits('in');
    expect(items.get('plovex.newUnits')).toBe('in');
    expect(loadNewUnits()).toBe('in');
    saveNewUnits('mm');
    expect(loadNewUnits()).toBe('mm');
  });

  it('is millimetre, and is not written, when storage refuses', () => {
    const refuse = () => {
      throw new Error('closed');
    };
    vi.stubGlobal('localStorage', { getItem: refuse, setItem: refuse });
    expect(() => saveNewUnits('in')).not.toThrow();
    expect(loadNewUnits()).toBe('mm');
  });
});
