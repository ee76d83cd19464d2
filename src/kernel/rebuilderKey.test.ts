// The request keys: what they leave out, checked against a plain walk over every value, on the
// fast path (names only on the records themselves) and on the slow one (names deeper down).
import { describe, expect, it } from 'vitest';
import type { Feature } from '../model/types';
import { ALL_KINDS } from './testdata/allKinds';
import { baseRequestKey, requestKey } from './rebuilderKey';

/** Every feature's own name left out, then a walk over every value. */
const walk = (drop: (key: string, value: unknown) => boolean) => (list: readonly Feature[]) =>
  JSON.stringify(
    list.map((f) => Object.fromEntries(Object.entries(f).filter(([k]) => k !== 'name'))),
    (k, v: unknown) => (drop(k, v) ? undefined : v),
  );
const plainPartKey = walk((k, v) => k === 'hidden' || (k === 'sketch' && v !== null && typeof v === 'object'));
const plainBaseKey = walk((k) => k === 'hidden');

/** A record as a design file may hold it: the store takes loaded features unchecked. */
const loaded = (record: object) => record as Feature;

const lists: [string, Feature[]][] = [
  ['every kind', ALL_KINDS],
  ['hidden flags', ALL_KINDS.map((f) => loaded({ ...f, hidden: true }))],
  ['a hidden flag deeper down', [loaded({ id: 'a', name: 'a', type: 'loft', sections: [{ sketch: 's', hidden: 1 }] })]],
  ['sketch data deeper down', [loaded({ id: 'a', name: 'a', type: 'loft', sections: [{ sketch: { points: [] } }] })]],
  ['a sketch that is a list', [loaded({ id: 'a', name: 'a', type: 'sketch', sketch: [1, 2] })]],
  ['the names inside texts', [loaded({ id: 'a', name: '"hidden":"sketch":{', type: 'import', path: 'x' })]],
];

describe('request keys', () => {
  it.each(lists)('leave out what a walk over every value leaves out: %s', (_, list) => {
    expect(requestKey(list)).toBe(plainPartKey(list));
    expect(baseRequestKey(list)).toBe(plainBaseKey(list));
  });

  it("leave out the features' names but not a name deeper down", () => {
    const renamed = ALL_KINDS.map((f) => ({ ...f, name: `${f.name} renamed` }));
    expect(requestKey(renamed)).toBe(requestKey(ALL_KINDS));
    expect(baseRequestKey(renamed)).toBe(baseRequestKey(ALL_KINDS));
    const deeper = [loaded({ id: 'a', name: 'a', type: 'loft', sections: [{ name: 'kept', hidden: 1 }] })];
    expect(requestKey(deeper)).toContain('"name":"kept"');
  });

  it('tell a sketch id from editable sketch data', () => {
    const key = requestKey(ALL_KINDS);
    expect(key).toContain('"sketch":"');
    expect(key).not.toMatch(/"sketch":[{[]/);
    expect(baseRequestKey(ALL_KINDS)).toMatch(/"sketch":\{/);
  });
});
