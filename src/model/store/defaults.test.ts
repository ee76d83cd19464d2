import { beforeEach, describe, expect, it } from 'vitest';
import type { BodyMesh, RebuildResult } from '../report';
import type { DocumentData } from '../types';
import { part, resetStore } from '../testing/storeFixtures';
import {
  DOCUMENT_KEYS,
  freshDocument,
  installSketchHooks,
  parkDocument,
  restingWork,
  restoreDocument,
  useStore,
  type DocumentFields,
  type StoreState,
} from './index';

const st = () => useStore.getState();
beforeEach(resetStore);

const WORKING_KEYS = Object.keys(restingWork()) as (keyof StoreState)[];
/** Fields of no document: the session's and the workbench's own, which a document change keeps. */
const KEPT_KEYS: (keyof StoreState)[] = [
  'rebuilding',
  'message',
  'messageSeq',
  'viewRequest',
  'render',
  'view',
  'options',
  'dialog',
  'panel',
  'navMode',
  'analysis',
  'sectionOffset',
  'rendererInfo',
  'bodyPoses',
];
/** Counters of the document changes themselves: each change counts one on. */
const COUNTER_KEYS: (keyof StoreState)[] = ['docGen'];

/** A value no reset gives: any field still holding it after new, open or restore was left behind. */
const stale = (key: string) => ({ stale: key });

/** Every field but the actions set to a stale value; gives what was set. */
function dirtyEverything(): Record<string, unknown> {
  const patch: Record<string, unknown> = {};
  for (const key of [...DOCUMENT_KEYS, ...WORKING_KEYS, ...KEPT_KEYS]) patch[key] = stale(key);
  useStore.setState(patch as Partial<StoreState>);
  return patch;
}

const bracket = {
  format: 'plovex',
  version: 1,
  name: 'Bracket',
  units: 'in',
  material: 'ABS',
  features: [part(1)],
  appearances: { f1: 'gold' },
  hiddenBodies: [0],
  sheet: { thickness: 1, bendRadius: 3, kFactor: 0.3 },
  motion: { sketch: 's', links: [] },
} as unknown as DocumentData;

const mesh: BodyMesh = {
  positions: new Float32Array(9),
  normals: new Float32Array(9),
  indices: new Uint32Array([0, 1, 2]),
  triFace: new Uint32Array(1),
  faces: [],
  edges: [],
};

/** A document that differs from an empty part in every field. */
const parked: DocumentFields = {
  docName: 'Lid',
  path: '/parts/Lid.plovex',
  dirty: true,
  features: [part(1), part(2)],
  past: [[part(1)]],
  future: [[]],
  marker: 1,
  appearances: { f2: 'red' },
  hiddenBodies: [1],
  sheet: { thickness: 3, bendRadius: 1, kFactor: 0.5 },
  motion: { sketch: 's', links: [] },
  material: 'Brass',
  units: 'in',
  env: 'sheet',
  showFlat: true,
  result: { features: [], bodies: [], meshes: [mesh] },
  meshes: [mesh],
  baseMeshes: [],
};

describe('a document change leaves nothing of the previous document behind', () => {
  it('classifies every field of the store as document, working state, or kept', () => {
    const fields = Object.keys(st()).filter((k) => typeof st()[k as keyof StoreState] !== 'function');
    const classes = [...DOCUMENT_KEYS, ...WORKING_KEYS, ...KEPT_KEYS, ...COUNTER_KEYS];
    expect(new Set(fields)).toEqual(new Set(classes));
    expect(fields).toHaveLength(classes.length);
  });

  it.each<[string, () => void, (before: Record<string, unknown>) => Partial<DocumentFields>]>([
    // a new part keeps the sheet-metal style, so one sheet part after another starts alike
    ['newDocument', () => st().newDocument(), (before) => ({ sheet: before.sheet as DocumentFields['sheet'] })],
    [
      'loadDocument',
      () => expect(st().loadDocument(bracket, '/parts/Bracket.plovex')).toBe(true),
      () => ({
        docName: 'Bracket',
        path: '/parts/Bracket.plovex',
        features: [part(1)],
        appearances: { f1: 'gold' },
        hiddenBodies: [0],
        sheet: { thickness: 1, bendRadius: 3, kFactor: 0.3 },
        motion: { sketch: 's', links: [] },
        units: 'in',
        material: 'ABS',
      }),
    ],
    ['restoreDocument', () => restoreDocument(parked), () => parked],
  ])('%s', (_, act, fromDocument) => {
    const before = dirtyEverything();
    const counted = COUNTER_KEYS.map((key) => st()[key] as number);
    act();
    expect(COUNTER_KEYS.map((key) => st()[key])).toEqual(counted.map((n) => n + 1));
    const want: Record<string, unknown> = { ...freshDocument(), ...restingWork(), ...fromDocument(before) };
    for (const key of [...DOCUMENT_KEYS, ...WORKING_KEYS]) expect(st()[key], key).toEqual(want[key]);
    for (const key of KEPT_KEYS) expect(st()[key], key).toBe(before[key]);
  });

  it('parks exactly the document fields', () => {
    useStore.setState({ ...parked, selection: [{ kind: 'face' }] });
    const fields = parkDocument();
    expect(Object.keys(fields)).toEqual(DOCUMENT_KEYS);
    for (const key of DOCUMENT_KEYS) expect(fields[key], key).toBe(parked[key]);
  });

  it('finishes an open sketch before parking, so its work is kept', () => {
    installSketchHooks({ finish: () => useStore.setState({ mode: 'model', features: [part(7)], dirty: true }) });
    useStore.setState({ mode: 'sketch' });
    expect(parkDocument().features).toEqual([part(7)]);
    installSketchHooks({});
  });
});

describe('appearances after opening another file', () => {
  const result = (key: string): RebuildResult => ({
    features: [],
    bodies: [{ volume: 1, area: 1, cog: [0, 0, 0], bbox: [0, 0, 0, 1, 1, 1], key }],
    meshes: [],
  });

  it.each<[string, () => void]>([
    ['open', () => st().loadDocument({ ...bracket, appearances: {} }, '/parts/Other.plovex')],
    ['new', () => st().newDocument()],
    ['restore', () => restoreDocument({ ...parked, result: null, appearances: {} })],
  ])('are keyed by body index until the new document is rebuilt (%s)', (_, act) => {
    st().setResult(result('old#2'), false);
    act();
    st().setAppearance(0, 'gold');
    expect(st().appearances).toEqual({ '0': 'gold' });
  });
});
