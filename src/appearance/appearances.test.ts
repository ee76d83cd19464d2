// The appearance library and the reading of a document's appearance map: the preset table, the
// fallback for unknown ids, which entry a body wears, moving index keys onto body keys without
// ever losing one, and the swatch CSS of each kind of preset.
import { describe, expect, it } from 'vitest';
import { APPEARANCES, appearance, bodyLook, migrateLooks, swatchCss, type KeyedBody } from './appearances';

describe('APPEARANCES', () => {
  it('holds 26 presets with unique ids, the default first', () => {
    expect(APPEARANCES).toHaveLength(26);
    expect(new Set(APPEARANCES.map((a) => a.id)).size).toBe(26);
    expect(APPEARANCES[0]).toEqual({
      id: 'default',
      name: 'Default (grey)',
      group: 'Other',
      color: 0x9aa3b5,
      metalness: 0.15,
      roughness: 0.55,
    });
    expect(APPEARANCES[APPEARANCES.length - 1].id).toBe('ceramic');
  });

  it('gives transmission and index of refraction only to the see-through presets', () => {
    const clear = APPEARANCES.filter((a) => a.transmission !== undefined);
    expect(clear.map((a) => [a.id, a.transmission, a.ior])).toEqual([
      ['glass', 1, 1.5],
      ['acrylic', 1, 1.49],
      ['glassSmoke', 0.9, 1.5],
    ]);
    expect(APPEARANCES.filter((a) => a.ior !== undefined)).toEqual(clear);
  });
});

describe('appearance', () => {
  it.each<[string | null | undefined, string]>([
    ['brass', 'Brass'],
    ['glassSmoke', 'Glass - smoked'],
    ['unobtainium', 'Default (grey)'],
    ['', 'Default (grey)'],
    [null, 'Default (grey)'],
    [undefined, 'Default (grey)'],
    ['toString', 'Default (grey)'],
  ])('%s draws as "%s"', (id, name) => {
    expect(appearance(id).name).toBe(name);
  });
});

const keyed = (...keys: (string | undefined)[]): KeyedBody[] => keys.map((key) => (key === undefined ? {} : { key }));

describe('bodyLook', () => {
  it.each<[string, Record<string, string>, KeyedBody[], number, string | undefined]>([
    ['the entry under the key', { e2: 'brass' }, keyed('e1', 'e2'), 1, 'brass'],
    ['the key over the index', { e2: 'brass', '1': 'glass' }, keyed('e1', 'e2'), 1, 'brass'],
    ['the index when the key has no entry', { '1': 'glass' }, keyed('e1', 'e2'), 1, 'glass'],
    ['the index of a body without a key', { '0': 'glass' }, keyed(undefined), 0, 'glass'],
    ['nothing for a body without an entry', { e1: 'brass' }, keyed('e1', 'e2'), 1, undefined],
    ['nothing for an index past the bodies', { e1: 'brass' }, keyed('e1'), 4, undefined],
  ])('%s', (_, looks, bodies, index, id) => {
    expect(bodyLook(looks, bodies, index)).toBe(id);
  });
});

describe('migrateLooks', () => {
  it.each<[string, Record<string, string>, KeyedBody[], Record<string, string> | null]>([
    [
      'moves an older file onto body keys',
      { '0': 'brass', '1': 'glass' },
      keyed('e1', 'e2'),
      { e1: 'brass', e2: 'glass' },
    ],
    ['keeps entries with keys', { e9: 'gold', '1': 'glass' }, keyed('e1', 'e2'), { e9: 'gold', e2: 'glass' }],
    ['lets an entry under the body key win', { e2: 'gold', '1': 'glass' }, keyed('e1', 'e2'), { e2: 'gold' }],
    [
      'reads index keys as numbers',
      { '10': 'rubber' },
      keyed(...Array.from({ length: 11 }, (_, i) => `b${i}`)),
      { b10: 'rubber' },
    ],
    ['answers nothing without index keys', { e1: 'brass' }, keyed('e1'), null],
    ['answers nothing for an empty map', {}, keyed('e1'), null],
    ['moves nothing when some body has no key', { '0': 'brass', '1': 'glass' }, keyed('e1', undefined), null],
    ['moves nothing when another body has no key', { '0': 'brass' }, keyed('e1', undefined), null],
    // a feature failed after opening: body 2 is missing from this result but comes back later
    ['moves nothing while an index has no body', { '0': 'brass', '2': 'glass' }, keyed('e1', 'e2'), null],
    ['moves nothing on a result without bodies', { '0': 'brass' }, [], null],
  ])('%s', (_, looks, bodies, moved) => {
    const before = { ...looks };
    expect(migrateLooks(looks, bodies)).toEqual(moved);
    expect(looks).toEqual(before);
  });

  it('keeps every appearance once the missing body is back', () => {
    const looks = { '0': 'brass', '2': 'glass' };
    expect(migrateLooks(looks, keyed('e1', 'e2'))).toBeNull();
    expect(migrateLooks(looks, keyed('e1', 'e2', 'e3'))).toEqual({ e1: 'brass', e3: 'glass' });
  });

  it('moves a map once: the moved map has nothing left to move', () => {
    const bodies = keyed('e1', 'e2');
    const moved = migrateLooks({ '0': 'brass', '1': 'glass' }, bodies);
    expect(moved).not.toBeNull();
    expect(migrateLooks(moved ?? {}, bodies)).toBeNull();
  });
});

describe('swatchCss', () => {
  it.each<[string, string]>([
    ['acrylic', 'linear-gradient(135deg, #cfe2ff55, #ffffff22)'],
    ['brass', 'radial-gradient(circle at 30% 25%, #ffffff, #e0b45c 45%, #00000088 120%)'],
    ['aluBlue', 'radial-gradient(circle at 30% 25%, #ffffff, #1f4fa8 45%, #00000088 120%)'],
    ['rubber', 'radial-gradient(circle at 30% 25%, #ffffffaa, #1a1a1a 40%, #1a1a1a)'],
    ['default', 'radial-gradient(circle at 30% 25%, #ffffffaa, #9aa3b5 40%, #9aa3b5)'],
  ])('%s', (id, css) => {
    expect(swatchCss(appearance(id))).toBe(css);
  });

  it('pads dark colours to six digits', () => {
    expect(swatchCss({ ...appearance('rubber'), color: 0x00000f })).toContain('#00000f 40%');
  });
});
