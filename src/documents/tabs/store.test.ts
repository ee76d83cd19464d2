// The document tabs on the real design store: names of new documents, which tab takes over when
// one closes, the park and restore of a whole document by reference, the other stores' shares
// and the order they move in, and the active tab following the design store.
// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DOCUMENT_KEYS, useStore, type DocumentFields } from '../../model/store';
import { part, resetStore } from '../../model/testing/storeFixtures';
import {
  closeTab,
  followActiveDocument,
  installDocumentParts,
  newTab,
  suggestName,
  switchTab,
  unsavedDocuments,
  useDocs,
  type DocumentPart,
} from '.';

const initialDocs = useDocs.getState();
const st = () => useStore.getState();
const docs = () => useDocs.getState();
const names = () => docs().tabs.map((t) => t.name);
const activeName = () => docs().tabs.find((t) => t.id === docs().active)?.name;

let unfollow = () => {};
beforeEach(() => {
  resetStore();
  useDocs.setState(initialDocs, true);
  unfollow = followActiveDocument();
});
afterEach(() => {
  unfollow();
  installDocumentParts([])();
});

describe('new tabs', () => {
  it('names a new part with the smallest number no open tab has', () => {
    newTab('part', 'Part3');
    expect(names()).toEqual(['Part1', 'Part3']);
    expect(suggestName('part')).toBe('Part2');
    newTab();
    expect(names()).toEqual(['Part1', 'Part3', 'Part2']);
    expect(suggestName('sheet')).toBe('SheetMetal1');
  });

  it.each([
    ['  Bracket  ', 'Bracket'],
    ['', 'Part2'],
    ['   ', 'Part2'],
    [undefined, 'Part2'],
  ])('takes the typed name %j as %j', (typed, name) => {
    newTab('part', typed);
    expect(activeName()).toBe(name);
    expect(st().docName).toBe(name);
  });

  it('gives every new tab an id never used before, starting a fresh document in it', () => {
    useStore.setState({ features: [part(1)], dirty: true });
    const seen = new Set(docs().tabs.map((t) => t.id));
    for (let i = 0; i < 3; i++) {
      const id = newTab('part');
      expect(seen.has(id!)).toBe(false);
      seen.add(id!);
      expect(id).toMatch(/^doc\d+$/);
    }
    expect(st()).toMatchObject({ features: [], dirty: false, path: null });
  });

  it('starts a new inch document saved, and sheet and mesh documents in their environment', () => {
    newTab('part', 'Plate', 'in');
    expect(st()).toMatchObject({ units: 'in', dirty: false, env: 'model' });
    newTab('sheet');
    expect(st()).toMatchObject({ docName: 'SheetMetal1', env: 'sheet', units: 'mm' });
    newTab('mesh');
    expect(st()).toMatchObject({ docName: 'Scan1', env: 'mesh' });
  });

  it('makes no tab for a drawing, which is of the open document, nor for an assembly without its store', () => {
    useStore.setState({ features: [part(1)] });
    useDocs.setState({ newDialog: true });
    expect(newTab('drawing')).toBeNull();
    expect(st().env).toBe('drawing');
    expect(newTab('drawing')).toBeNull(); // already there, it stays
    expect(st().env).toBe('drawing');
    expect(docs()).toMatchObject({ tabs: [{ id: 'doc1' }], newDialog: false });
    expect(newTab('assembly')).toBeNull();
    expect(docs().tabs).toHaveLength(1);
    expect(st().features).toEqual([part(1)]);
  });
});

describe('closing tabs', () => {
  /** Three tabs A, B, C holding one feature each, C active. */
  function threeTabs(): string[] {
    useStore.setState({ docName: 'A', features: [part(1)] });
    const b = newTab('part', 'B')!;
    useStore.setState({ features: [part(2)] });
    const c = newTab('part', 'C')!;
    useStore.setState({ features: [part(3)] });
    return ['doc1', b, c];
  }

  it('activates the tab that moves into the place of the closed active second of three', async () => {
    const [, b, c] = threeTabs();
    switchTab(b);
    await closeTab(b);
    expect(names()).toEqual(['A', 'C']);
    expect(docs().active).toBe(c);
    expect(st().features).toEqual([part(3)]);
    expect(docs().tabs.find((t) => t.id === c)?.snap).toBeNull();
  });

  it('activates the new last tab when the active last of three closes', async () => {
    const [, b, c] = threeTabs();
    await closeTab(c);
    expect(names()).toEqual(['A', 'B']);
    expect(docs().active).toBe(b);
    expect(st()).toMatchObject({ docName: 'B', features: [part(2)] });
  });

  it('drops a parked tab without touching the active document', async () => {
    const [a] = threeTabs();
    const features = st().features;
    await closeTab(a);
    expect(names()).toEqual(['B', 'C']);
    expect(st().features).toBe(features);
  });

  it('leaves one empty "Part1" with a new id when the only tab closes', async () => {
    useStore.setState({ docName: 'Bracket', features: [part(1)], dirty: true, path: '/p/Bracket.plovex' });
    await closeTab('doc1');
    expect(docs().tabs).toHaveLength(1);
    expect(docs().tabs[0]).toMatchObject({ name: 'Part1', dirty: false, snap: null });
    expect(docs().active).not.toBe('doc1');
    expect(st()).toMatchObject({ docName: 'Part1', features: [], dirty: false, path: null });
  });

  it('closes an unsaved tab without a question in a plain browser, and ignores an unknown id', async () => {
    useStore.setState({ dirty: true });
    newTab();
    await closeTab('doc404');
    expect(docs().tabs).toHaveLength(2);
    await closeTab('doc1');
    expect(docs().tabs).toHaveLength(1);
  });
});

/** A value for every document field that no fresh document has, each its own object. */
function distinctDocument(): DocumentFields {
  return {
    docName: 'Lid',
    path: '/parts/Lid.plovex',
    dirty: true,
    features: [part(1), part(2)],
    past: [[part(1)]],
    future: [[]],
    marker: 1,
    appearances: { f2: 'red' },
    hiddenBodies: [1],
    sheet: { thickness: 1.5, bendRadius: 2, kFactor: 0.4 },
    motion: { sketch: 's1', links: [] },
    material: 'ABS',
    units: 'in',
    env: 'sheet',
    showFlat: true,
    result: { features: [], bodies: [], meshes: [] },
    meshes: [],
    baseMeshes: [],
  };
}

describe('parking and restoring', () => {
  it('parks exactly the document fields and brings each back as the same value', () => {
    expect([...DOCUMENT_KEYS].sort()).toEqual(
      [
        'docName',
        'path',
        'dirty',
        'features',
        'past',
        'future',
        'marker',
        'appearances',
        'hiddenBodies',
        'sheet',
        'motion',
        'material',
        'env',
        'result',
        'meshes',
        'baseMeshes',
        'showFlat',
        'units',
      ].sort(),
    );
    const lid = distinctDocument();
    useStore.setState({ ...lid, selection: [{ kind: 'face', body: 0, index: 2 }], featureSel: 'f1' });
    newTab('part', 'Other');
    const snap = docs().tabs[0].snap!;
    for (const k of DOCUMENT_KEYS) expect(snap.store[k], k).toBe(lid[k]);
    expect(docs().tabs[0]).toMatchObject({ name: 'Lid', dirty: true });
    switchTab('doc1');
    for (const k of DOCUMENT_KEYS) expect(st()[k], k).toBe(lid[k]);
    // the working state does not travel: it is at rest
    expect(st()).toMatchObject({ selection: [], mode: 'model', command: null, featureSel: null });
  });

  it('switches only to a parked tab', () => {
    useStore.setState({ features: [part(1)] });
    const before = st();
    switchTab('doc1');
    switchTab('doc404');
    expect(st()).toBe(before);
  });

  it('moves the other stores\u2019 shares with the document, the assembly before the part', () => {
    const log: string[] = [];
    const share = (name: string, first = false): DocumentPart & { now: unknown } => {
      const p = {
        name,
        first,
        now: `${name} of doc1` as unknown,
        park() {
          log.push(`park ${name} (part ${st().docName})`);
          return p.now;
        },
        restore(s: unknown) {
          log.push(`restore ${name} (part ${st().docName})`);
          p.now = s;
        },
      };
      return p;
    };
    const asm = share('asm', true);
    const drawing = share('drawing');
    installDocumentParts([drawing, asm]);
    useStore.setState({ docName: 'A' });
    newTab('part', 'B');
    expect(log).toEqual([
      'park asm (part A)',
      'park drawing (part A)',
      'restore asm (part A)',
      'restore drawing (part B)',
    ]);
    expect([asm.now, drawing.now]).toEqual([null, null]);
    drawing.now = 'drawing of B';
    log.length = 0;
    switchTab('doc1');
    expect(log).toEqual([
      'park asm (part B)',
      'park drawing (part B)',
      'restore asm (part B)',
      'restore drawing (part A)',
    ]);
    expect([asm.now, drawing.now]).toEqual(['asm of doc1', 'drawing of doc1']);
    expect(docs().tabs[1].snap?.parts).toEqual({ asm: null, drawing: 'drawing of B' });
  });
});

describe('the active tab follows the design store', () => {
  it('takes the document name and the unsaved mark, and lists every unsaved tab', () => {
    st().commit([part(1)]);
    expect(docs().tabs[0]).toMatchObject({ name: 'Part1', dirty: true });
    newTab('part', 'Lid');
    st().markSaved('/parts/Cover.plovex');
    expect(docs().tabs[1]).toMatchObject({ name: 'Cover', dirty: false });
    expect(unsavedDocuments()).toEqual(['Part1']);
    st().commit([part(2)]);
    expect(unsavedDocuments()).toEqual(['Part1', 'Cover']);
  });
});
