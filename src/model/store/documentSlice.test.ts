import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, it } from 'vitest';
import { readDesignText } from '../document';
import type { RebuildResult } from '../report';
import type { DocumentData } from '../types';
import { part, resetStore } from '../testing/storeFixtures';
import { DOCUMENT_HISTORY_LIMIT, documentFields, useStore, type StoreState } from './index';

const st = () => useStore.getState();
const ids = () => st().features.map((f) => f.id);

beforeEach(resetStore);

describe('commit, undo and redo of the part', () => {
  it('keeps 100 undo steps after 101 commits', () => {
    for (let i = 1; i <= 101; i++) st().commit([...st().features, part(i)]);
    expect(st().past).toHaveLength(DOCUMENT_HISTORY_LIMIT);
    let steps = 0;
    while (st().past.length) {
      st().undo();
      steps++;
    }
    expect(steps).toBe(100);
    expect(ids()).toEqual(['f1']); // the empty list before the first commit is gone
    expect(st().future).toHaveLength(100);
    st().undo();
    expect(st().features).toHaveLength(1);
  });

  it('empties redo on a commit after an undo, and redo returns what undo took', () => {
    st().commit([part(1)]);
    st().commit([part(1), part(2)]);
    const two = st().features;
    st().undo();
    expect(st().future[0]).toBe(two);
    st().redo();
    expect(st().features).toBe(two);
    st().undo();
    st().commit([part(3)]);
    expect(st().future).toEqual([]);
    st().redo();
    expect(ids()).toEqual(['f3']);
  });
});

describe('which changes are undo steps and mark the document unsaved', () => {
  const result: RebuildResult = {
    features: [],
    bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1], surface: false, key: 'f1' }],
    meshes: [],
  };
  it.each<[string, (s: StoreState) => void, boolean, boolean]>([
    ['commit', (s) => s.commit([part(1)]), true, true],
    ['toggleBody', (s) => s.toggleBody(2), false, true],
    ['showAllBodies', (s) => s.showAllBodies(), false, true],
    ['setMotion', (s) => s.setMotion({ sketch: 's', links: [] }), false, true],
    ['setSheet with equal values', (s) => s.setSheet({ thickness: 2 }), false, true],
    ['setAppearance', (s) => s.setAppearance(0, 'steel'), false, true],
    ['setUnits to another unit', (s) => s.setUnits('in'), false, true],
    ['setUnits to the current unit', (s) => s.setUnits('mm'), false, false],
    ['setMaterial to another', (s) => s.setMaterial('ABS'), false, true],
    ['setMaterial to the current', (s) => s.setMaterial('Steel S235'), false, false],
    ['setMarker', (s) => s.setMarker(0), false, false],
    ['setView', (s) => s.setView({ grid: false }), false, false],
    ['setOptions', (s) => s.setOptions({ invertZoom: true }), false, false],
    ['setRender', (s) => s.setRender({ ground: false }), false, false],
    ['setEnv', (s) => s.setEnv('render'), false, false],
    ['setResult', (s) => s.setResult(result, false), false, false],
    ['requestView', (s) => s.requestView('fit'), false, false],
  ])('%s', (_, act, step, dirty) => {
    useStore.setState({ features: [part(1), part(2)] });
    act(st());
    expect(st().past.length).toBe(step ? 1 : 0);
    expect(st().dirty).toBe(dirty);
  });

  it('clear the flag on load, new and save', () => {
    for (const act of [
      (s: StoreState) => s.markSaved('/tmp/a.plovex'),
      (s: StoreState) => s.newDocument(),
      (s: StoreState) => s.loadDocument({ format: 'plovex', features: [] } as unknown as DocumentData, '/tmp/b.plovex'),
    ]) {
      useStore.setState({ dirty: true });
      act(st());
      expect(st().dirty).toBe(false);
    }
  });
});

describe('the timeline marker', () => {
  it.each<[number | null, number | null]>([
    [null, null],
    [0, 0],
    [2, 2],
    [3, null], // at the end
    [7, null],
    [-3, 0],
  ])('setMarker(%s) with three features sets %s and clears the selection', (m, want) => {
    useStore.setState({ features: [part(1), part(2), part(3)], marker: 1, selection: [{ kind: 'edge', body: 0 }] });
    st().setMarker(m);
    expect([st().marker, st().selection]).toEqual([want, []]);
  });
});

describe('document settings', () => {
  it('toggles hidden bodies and patches the sheet style', () => {
    st().toggleBody(3);
    st().toggleBody(1);
    st().toggleBody(3);
    expect(st().hiddenBodies).toEqual([1]);
    st().setSheet({ kFactor: 0.5 });
    expect(st().sheet).toEqual({ thickness: 2, bendRadius: 2, kFactor: 0.5 });
  });

  it('stores appearances by body key, dropping an index-keyed entry', () => {
    const body = (key?: string) => ({ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 0, 0, 0], key });
    useStore.setState({
      result: { features: [], bodies: [body('f1'), body('f1#2'), body('f1#3'), body()], meshes: [] },
      appearances: { '2': 'old', '1': 'keep' },
    });
    st().setAppearance(2, 'gold');
    st().setAppearance(3, 'red');
    expect(st().appearances).toEqual({ '1': 'keep', 'f1#3': 'gold', '3': 'red' });
  });
});

describe('the document as a file', () => {
  const file = (extra: Record<string, unknown> = {}) =>
    ({ format: 'plovex', version: 1, name: 'Bracket', features: [part(1)], ...extra }) as unknown as DocumentData;

  it('writes optional keys only when set, in file order', () => {
    expect(Object.keys(st().documentData())).toEqual([
      'format',
      'version',
      'name',
      'units',
      'material',
      'features',
      'appearances',
      'sheet',
    ]);
    useStore.setState({ hiddenBodies: [2], motion: { sketch: 's', links: [] } });
    expect(Object.keys(st().documentData())).toEqual([
      'format',
      'version',
      'name',
      'units',
      'material',
      'features',
      'appearances',
      'hiddenBodies',
      'sheet',
      'motion',
    ]);
  });

  it('opens with defaults: "cm" as mm, no material as Steel S235, no sheet as 2, 2, 0.44', () => {
    useStore.setState({
      command: { kind: 'extrude', draft: part(9), pick: 'region' },
      env: 'render',
      marker: 3,
      past: [[]],
    });
    expect(st().loadDocument(file({ units: 'cm' }), '/home/u/Bracket.plovex')).toBe(true);
    const s = st();
    expect([s.units, s.material, s.sheet]).toEqual([
      'mm',
      'Steel S235',
      { thickness: 2, bendRadius: 2, kFactor: 0.44 },
    ]);
    expect([s.command, s.env, s.marker, s.past, s.path, s.mode]).toEqual([
      null,
      'model',
      null,
      [],
      '/home/u/Bracket.plovex',
      'model',
    ]);
    expect(s.features).toEqual([part(1)]);
    st().loadDocument(
      file({ units: 'in', material: 'ABS', sheet: { thickness: 1, bendRadius: 3, kFactor: 0.3 } }),
      null,
    );
    expect([st().units, st().material, st().sheet.thickness, st().docName]).toEqual(['in', 'ABS', 1, 'Bracket']);
  });

  it('keeps the name a first save gave the document when it is opened again', () => {
    expect(st().docName).toBe('Part1');
    const written = JSON.parse(JSON.stringify(st().documentData('/home/u/Bracket.plovex')));
    st().markSaved('/home/u/Bracket.plovex');
    expect(written.name).toBe('Bracket');
    expect(st().docName).toBe('Bracket');
    st().newDocument();
    st().loadDocument(written, '/home/u/Bracket.plovex');
    expect(st().docName).toBe('Bracket');
    // a file written with the old name inside opens under its file name too
    st().loadDocument({ ...written, name: 'Part1' }, '/home/u/Bracket.plovex');
    expect(st().docName).toBe('Bracket');
  });

  it.each([
    ['/a/b/Bracket.plovex', 'Bracket'],
    ['C:\\parts\\Lid.PLOVEX', 'Lid'],
    ['/a/b/old.plovex.bak', 'old.plovex.bak'],
    ['plate.Plovex', 'plate'],
  ])('markSaved(%s) names the document %s', (path, name) => {
    st().markSaved(path);
    expect([st().docName, st().path]).toEqual([name, path]);
  });

  it('refuses a malformed file with "Open failed" and leaves the document as it was', () => {
    st().commit([part(1)]);
    const before = st().features;
    expect(st().loadDocument(file({ features: { 0: part(2) } }), '/x.plovex')).toBe(false);
    expect(st().message).toEqual({ text: 'Open failed: the feature list is not a list', level: 'error' });
    expect(st().features).toBe(before);
    expect(st().docName).toBe('Part1');
  });

  it('starts a new document that keeps the sheet style', () => {
    st().setSheet({ thickness: 1.5 });
    st().loadDocument(file({ motion: { sketch: 's', links: [] }, hiddenBodies: [1] }), '/p.plovex');
    st().setSheet({ thickness: 1.5 });
    st().newDocument();
    const s = st();
    expect([s.docName, s.path, s.features, s.motion, s.hiddenBodies, s.sheet.thickness]).toEqual([
      'Part1',
      null,
      [],
      null,
      [],
      1.5,
    ]);
  });
});

describe('design file versions', () => {
  const open = (version: number) => {
    const text = readFileSync(new URL(`../testdata/part-v${version}.plovex`, import.meta.url), 'utf8');
    const read = readDesignText(text);
    if (read.kind !== 'part') throw new Error(`part-v${version} does not read as a part`);
    expect(st().loadDocument(read.data, '/parts/Bracket.plovex')).toBe(true);
    return documentFields(st());
  };

  it('opens a version-2 file exactly like a version-1 file, and saves it as version 1', () => {
    const v1 = open(1);
    expect([v1.units, v1.material, v1.features.length, v1.sheet.thickness, v1.appearances, v1.hiddenBodies]).toEqual([
      'in',
      'ABS',
      2,
      1.5,
      { f1: 'gold' },
      [0],
    ]);
    resetStore();
    expect(open(2)).toEqual(v1);
    expect(st().documentData().version).toBe(1);
  });
});
