import { afterEach, describe, expect, it } from 'vitest';
import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { kernelDoc, refGeomOf, setMeshProvider, type MeshRecord } from './api';
import { ALL_KINDS, FIXTURE_KINDS } from './testdata/allKinds';
import { FEATURE_TYPES, isKind, type Feature } from '../model/types';

const GOLDEN = fileURLToPath(new URL('./testdata/kernel-doc-all-kinds.json', import.meta.url));

/** float32 values that stress the shortest round-trip form: fractions, extremes, subnormals, -0. */
const F32 = new Float32Array([
  0.1,
  1 / 3,
  -2.5,
  1e-8,
  3.4028234663852886e38,
  1.1754943508222875e-38,
  1.401298464324817e-45,
  16777217,
  -0,
  123.456,
]);
const MESH: MeshRecord = { id: 'm1', positions: F32, indices: new Uint32Array([0, 1, 2, 4294967295, 3, 9]) };

afterEach(() => setMeshProvider(() => []));

/** The kernel document as the service gets it: feature records with the kind's keys, as plain values. */
const parse = (text: string) =>
  JSON.parse(text) as {
    features: ({ id: string } & Record<string, unknown>)[];
    meshes: { id: string; positions: number[]; indices: number[] }[];
  };

/** A record as a design file may hold it: the store takes loaded features unchecked. */
const loaded = (record: object) => record as Feature;

describe('kernelDoc', () => {
  it('covers every kind in the golden file the service reader reads', () => {
    expect(FIXTURE_KINDS.slice().sort()).toEqual(FEATURE_TYPES.slice().sort());
    setMeshProvider((ids) => (ids.includes('m1') ? [MESH] : []));
    const text = kernelDoc(ALL_KINDS);
    if (process.env.PLOVEX_UPDATE_GOLDEN) writeFileSync(GOLDEN, text);
    expect(text).toBe(readFileSync(GOLDEN, 'utf8'));
    expect(text.startsWith('{"features":[')).toBe(true);
    expect(text).not.toMatch(/\s(?=(?:[^"]*"[^"]*")*[^"]*$)/); // no blanks between tokens
  });

  it('replaces an editable sketch by the links of its projected entities, or leaves the key out', () => {
    const [s1, s2] = parse(kernelDoc(ALL_KINDS)).features;
    const first = ALL_KINDS[0];
    if (!isKind(first, 'sketch')) throw new Error('the fixture starts with a sketch');
    expect(s1.sketch).toEqual({
      entities: [
        { srcM: { el: 'edge', body: 0, p: [5, 0, 5], d: [1, 0, 0], at: 'mid' } },
        { srcM: { el: 'vertex', body: 0, p: [10, 10, 5] } },
      ],
    });
    expect(Object.keys(s1)).toEqual(Object.keys(first)); // the key keeps its place
    expect(s1.geom).toEqual(first.geom);
    expect('sketch' in s2).toBe(false);
    expect(first.sketch.points).toHaveLength(3); // the caller's record is untouched
  });

  it('passes every other feature unchanged, workbench-only fields included', () => {
    const out = parse(kernelDoc(ALL_KINDS)).features;
    expect(out).toHaveLength(ALL_KINDS.length);
    out.slice(2).forEach((f, i) => expect(f).toEqual(ALL_KINDS[i + 2]));
  });

  it('leaves out flanges without an edge and lofted flanges without both rails', () => {
    const list: Feature[] = [
      { id: 'a', name: 'Flange1', type: 'smFlange', edge: null, angle: 90, length: 20 },
      loaded({ id: 'b', name: 'Flange2', type: 'smFlange', angle: 90, length: 20 }),
      {
        id: 'c',
        name: 'LoftedFlange1',
        type: 'smLoft',
        path: { sketch: 's', geom: [] },
        path2: { sketch: '', geom: [] },
        thickness: 1,
        flip: false,
      },
      loaded({
        id: 'd',
        name: 'LoftedFlange2',
        type: 'smLoft',
        path: { sketch: 's', geom: [] },
        thickness: 1,
        flip: false,
      }),
      { id: 'e', name: 'Flange3', type: 'smFlange', edge: { body: 0, p: [0, 0, 0] }, angle: 90, length: 20 },
    ];
    expect(parse(kernelDoc(list)).features.map((f) => f.id)).toEqual(['e']);
  });

  it('asks the provider for the meshes of unsuppressed mesh solids, in order, repeats kept', () => {
    const asked: string[][] = [];
    setMeshProvider((ids) => {
      asked.push(ids);
      return [MESH];
    });
    const ms = (id: string, mesh: string, suppressed?: boolean): Feature => ({
      id,
      name: id,
      type: 'meshSolid',
      mesh,
      ...(suppressed ? { suppressed } : {}),
    });
    const doc = parse(kernelDoc([ms('a', 'm1'), ms('b', 'm2', true), ms('c', 'm1')]));
    expect(asked).toEqual([['m1', 'm1']]);
    expect(doc.features.map((f) => f.id)).toEqual(['a', 'b', 'c']);
    expect(doc.meshes.map((m) => m.id)).toEqual(['m1']);
    asked.length = 0;
    expect(parse(kernelDoc([ms('b', 'm2', true)])).meshes).toEqual([]);
    expect(asked).toEqual([]); // no mesh solid in force: the provider is not asked
  });

  it('answers no meshes until a provider is installed', () => {
    expect(parse(kernelDoc([{ id: 'a', name: 'a', type: 'meshSolid', mesh: 'm1' }])).meshes).toEqual([]);
  });

  it('writes float32 mesh values that read back bit for bit', () => {
    setMeshProvider(() => [{ id: 'm1', positions: Array.from(F32), indices: Array.from(MESH.indices) }]);
    const [m] = parse(kernelDoc([{ id: 'a', name: 'a', type: 'meshSolid', mesh: 'm1' }])).meshes;
    const back = new Float32Array(m.positions);
    expect(new Uint32Array(back.buffer)).toEqual(new Uint32Array(F32.buffer)); // -0 included
    expect(m.positions.slice(0, 2)).toEqual([0.10000000149011612, 0.3333333432674408]);
    expect(m.indices).toEqual([0, 1, 2, 4294967295, 3, 9]);
  });

  it('writes shortest round-trip numbers, null for non-finite ones, and leaves undefined fields out', () => {
    const f: Feature = {
      id: 'x',
      name: 'Fillet1',
      type: 'fillet',
      radius: 0.1 + 0.2,
      edges: [{ body: 0, p: [NaN, Infinity, -Infinity] }],
      suppressed: undefined,
    };
    const text = kernelDoc([f]);
    expect(text).toBe(
      '{"features":[{"id":"x","name":"Fillet1","type":"fillet","radius":0.30000000000000004,"edges":[{"body":0,"p":[null,null,null]}]}],"meshes":[]}',
    );
    expect(Number(/"radius":([^,]*)/.exec(text)![1])).toBe(0.1 + 0.2);
  });
});

describe('refGeomOf', () => {
  it.each<[unknown, boolean]>([
    [[1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0], true],
    [null, false],
    [[1, 0, 0], false],
    [[1, 0, 0, 0, 1, 0, 0, null, 0, 0, 0, 0, 0, 0], false],
    [[5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, Infinity], false],
    ['1,0,0', false],
  ])('%j usable: %s', (entry, ok) => {
    expect(refGeomOf(entry) !== null).toBe(ok);
  });
});
