import { describe, expect, it } from 'vitest';
import { checkDocument, nameFromPath, readDesignText } from './document';

const sketch = {
  id: 's1',
  name: 'Sketch1',
  type: 'sketch',
  plane: { origin: [0, 0, 0], xDir: [1, 0, 0], normal: [0, 0, 1] },
  sketch: { points: [{ id: 'o', x: 0, y: 0, fixed: true }], entities: [], constraints: [] },
  geom: [],
  regions: [],
};
const doc = (extra: Record<string, unknown> = {}) => ({
  format: 'plovex',
  version: 1,
  name: 'P',
  features: [sketch],
  ...extra,
});

describe('checkDocument', () => {
  it('accepts a well-formed file, and absent or null optional fields', () => {
    expect(checkDocument(doc())).toBeNull();
    expect(checkDocument(doc({ sheet: null, motion: null, material: undefined, name: undefined }))).toBeNull();
    expect(checkDocument(doc({ units: 'cm', version: 7, unknownKey: { any: 'thing' } }))).toBeNull();
  });

  it.each<[string, unknown, string]>([
    ['another format', { ...doc(), format: 'other' }, 'not a Plovex file'],
    ['no object', [doc()], 'not a Plovex file'],
    ['no features', { format: 'plovex' }, 'the file has no feature list'],
    ['features not a list', doc({ features: 'none' }), 'the feature list is not a list'],
    ['a feature that is no record', doc({ features: [sketch, 5] }), 'feature 2: not a record'],
    ['a feature without id', doc({ features: [{ name: 'a', type: 'fillet' }] }), 'feature 1: `id` must be text'],
    ['a numeric name', doc({ features: [{ id: 'a', name: 3, type: 'fillet' }] }), 'feature 1: `name` must be text'],
    [
      'an unknown kind',
      doc({ features: [{ id: 'a', name: 'a', type: 'teleport' }] }),
      'feature 1: unknown type `teleport`',
    ],
    [
      'suppressed as text',
      doc({ features: [{ id: 'a', name: 'a', type: 'fillet', suppressed: 'yes' }] }),
      'feature 1: `suppressed` must be true or false',
    ],
    ['a duplicate id', doc({ features: [sketch, sketch] }), 'feature 2: the id `s1` is used twice'],
    [
      'a sketch without plane',
      doc({ features: [{ ...sketch, plane: [0, 0, 1] }] }),
      'feature 1: `plane` must be a plane',
    ],
    [
      'a sketch without its editable sketch',
      doc({ features: [{ ...sketch, sketch: null }] }),
      'feature 1: `sketch` must hold lists of points, entities and constraints',
    ],
    [
      'a sketch point without coordinates',
      doc({ features: [{ ...sketch, sketch: { ...sketch.sketch, points: [{ id: 'o' }] } }] }),
      'feature 1: `sketch` has a malformed point',
    ],
    [
      'a 3D sketch with bad points',
      doc({ features: [{ id: 'k', name: 'k', type: 'sketch3d', points: [[0, 0]] }] }),
      'feature 1: `points` must be a list of points',
    ],
    ['a numeric name of the document', doc({ name: 5 }), '`name` must be text'],
    [
      'a sheet with text',
      doc({ sheet: { thickness: '2', bendRadius: 2, kFactor: 0.44 } }),
      '`sheet` must hold a thickness, a bend radius and a K-factor',
    ],
    ['hidden bodies as text', doc({ hiddenBodies: ['1'] }), '`hiddenBodies` must be a list of body numbers'],
    ['appearances as a list', doc({ appearances: ['red'] }), '`appearances` must map body keys to appearance ids'],
    [
      'a motion link of an unknown kind',
      doc({ motion: { sketch: 's', links: [{ body: 0, ref: 'l', kind: 'arc' }] } }),
      '`motion` is malformed',
    ],
    ['drawings as a record', doc({ drawings: {} }), '`drawings` must be a list'],
  ])('refuses %s', (_, data, message) => {
    expect(checkDocument(data)).toBe(message);
  });
});

describe('readDesignText', () => {
  it('reads parts, hands assemblies on and explains refusals', () => {
    expect(readDesignText(JSON.stringify(doc()))).toMatchObject({ kind: 'part', data: { name: 'P' } });
    expect(readDesignText('{"format":"plovex-assembly","version":1}', ['plovex-assembly'])).toMatchObject({
      kind: 'other',
      format: 'plovex-assembly',
    });
    // a format no environment opens is read as a part, and refused as one
    expect(readDesignText('{"format":"plovex-assembly","version":1}').kind).toBe('error');
    expect(readDesignText('{"format":"plovex",')).toEqual({ kind: 'error', error: 'the file is not valid JSON' });
    expect(readDesignText('{"format":"plovex"}')).toEqual({ kind: 'error', error: 'the file has no feature list' });
    expect(readDesignText('null')).toEqual({ kind: 'error', error: 'not a Plovex file' });
  });
});

describe('nameFromPath', () => {
  it.each([
    ['/home/u/Bracket.plovex', 'Bracket'],
    ['C:\\x\\Y.PLOVEX', 'Y'],
    ['a/b\\c.plovex.bak', 'c.plovex.bak'],
    ['noext', 'noext'],
  ])('%s → %s', (p, n) => expect(nameFromPath(p)).toBe(n));
});
